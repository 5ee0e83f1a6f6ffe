#!/usr/bin/env bash
# Generates the program's wave files: the numbered signal tones and "NewRx.wav" with sox, the
# spelled characters of the sound folder and of its "Talk" subfolder with espeak-ng.
#   make-sounds.sh --list    the files it makes, relative to the data folder, one a line
#   make-sounds.sh DATADIR   makes them below DATADIR ("Sound/...")
# SOX and ESPEAK may name the programs; both are required.
set -euo pipefail

rate=22050
tones=(
    # file            segments: wave:frequency(Hz, or a sweep "a-b"; 0 = pause):seconds
    "PrgUp.wav        sine:523:0.09 sine:659:0.09 sine:784:0.16"
    "PrgDown.wav      sine:784:0.09 sine:659:0.09 sine:523:0.16"
    "PrgError.wav     square:220:0.35"
    "prnewrx.wav      sine:1200:0.07 sine:0:0.05 sine:1200:0.07"
    "prnewdx.wav      sine:1500:0.06 sine:0:0.04 sine:1500:0.06 sine:0:0.04 sine:1500:0.06"
    "PrCon.wav        sine:660:0.12 sine:880:0.18"
    "PrFail.wav       square:330:0.15 square:247:0.25"
    "PrDisc.wav       sine:880:0.12 sine:660:0.18"
    "HfAmtorCon.wav   sine:587:0.1 sine:740:0.1 sine:880:0.18"
    "HfDovrixCon.wav  sine:523:0.1 sine:784:0.1 sine:1047:0.18"
    "HfDisc.wav       sine:1047:0.1 sine:784:0.1 sine:523:0.18"
    "GpsNewRx.wav     triangle:1800:0.06 sine:0:0.03 triangle:2200:0.06"
    "success.wav      sine:523:0.08 sine:659:0.08 sine:784:0.08 sine:1047:0.25"
    "ScanOn.wav       sine:400-1200:0.35"
    "ScanOff.wav      sine:1200-400:0.35"
    "AutoIniMyl2.wav  sine:700:0.1 sine:0:0.06 sine:700:0.1"
    "AutoIniMyl3.wav  sine:700:0.1 sine:0:0.06 sine:700:0.1 sine:0:0.06 sine:700:0.1"
    "CmdError.wav     square:180:0.28"
    "CmdBad.wav       square:180:0.1 square:0:0.06 square:180:0.1"
    "LogOn.wav        sine:1000:0.07 sine:1300:0.1"
    "LogOff.wav       sine:1300:0.07 sine:1000:0.1"
    "TimeOut.wav      triangle:440-330:0.45"
    "MsgCon.wav       sine:880:0.15"
    "MsgTo.wav        sine:990:0.15"
    "MsgIn.wav        sine:1100:0.15"
    "MsgDovrix.wav    sine:660:0.08 sine:1320:0.1"
    "MsgAmtor.wav     sine:740:0.08 sine:1480:0.1"
    "MsgPr.wav        sine:830:0.08 sine:1660:0.1"
    "DxAlert.wav      sine:1760:0.07 sine:1320:0.07 sine:1760:0.07 sine:1320:0.07 sine:1760:0.07"
    "ConAlert.wav     square:1000:0.15 square:0:0.1 square:1000:0.15"
    "NewRx.wav        sine:1200:0.06 sine:1600:0.09"
)

# Spelled characters: file name, then what is spoken ("" for the 100 ms pause). Letters are
# spoken as letter names, not as words.
spoken() {
    local c
    for c in {A..Z} {0..9}; do
        echo "$c.wav|$c"
    done
    echo ",.wav|comma"
    echo "..wav|point"
    echo "100ms.wav|"
}
sound_spoken() {
    spoken
    echo "Strich.wav|stroke"
}
talk_spoken() {
    spoken
    echo "STROKE.wav|stroke"
}

list() {
    local t
    for t in "${tones[@]}"; do
        echo "Sound/${t%% *}"
    done
    sound_spoken | while IFS='|' read -r f _; do echo "Sound/$f"; done
    talk_spoken | while IFS='|' read -r f _; do echo "Sound/Talk/$f"; done
}

if [ $# -ne 1 ]; then
    echo "usage: $0 --list | DATADIR" >&2
    exit 2
fi
if [ "$1" = "--list" ]; then
    list
    exit 0
fi

sox=${SOX:-sox}
espeak=${ESPEAK:-espeak-ng}
for p in "$sox" "$espeak"; do
    if ! command -v "$p" >/dev/null 2>&1; then
        echo "make-sounds: '$p' is required to generate the wave files but was not found" >&2
        exit 1
    fi
done

out=$1/Sound
mkdir -p "$out/Talk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tone: each segment rendered with short fades against clicks, then joined.
for t in "${tones[@]}"; do
    read -r file segs <<<"$t"
    parts=()
    n=0
    for seg in $segs; do
        IFS=: read -r wave freq secs <<<"$seg"
        part="$work/seg$n.wav"
        if [ "$freq" = 0 ]; then
            "$sox" -D -n -r $rate -c 1 -b 16 "$part" trim 0 "$secs"
        else
            "$sox" -n -r $rate -c 1 -b 16 "$part" synth "$secs" "$wave" "$freq" \
                vol 0.5 fade q 0.005 "$secs" 0.01
        fi
        parts+=("$part")
        n=$((n + 1))
    done
    if [ ${#parts[@]} -eq 1 ]; then
        "$sox" "${parts[0]}" "$out/$file"
    else
        "$sox" "${parts[@]}" "$out/$file"
    fi
done

# A spoken character: espeak-ng (English voice), silence cut at both ends, the common format.
speak() {
    local text=$1 dest=$2
    if [ -z "$text" ]; then
        "$sox" -D -n -r $rate -c 1 -b 16 "$dest" trim 0 0.1
        return
    fi
    local markup=$text
    if [ ${#text} -eq 1 ]; then
        markup="<say-as interpret-as=\"characters\">$text</say-as>"
    fi
    "$espeak" -v en -s 175 -m -w "$work/raw.wav" "$markup"
    "$sox" "$work/raw.wav" -r $rate -c 1 -b 16 "$dest" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
}
sound_spoken | while IFS='|' read -r f text; do speak "$text" "$out/$f"; done
# The "Talk" folder speaks the same characters; only its stroke has a name of its own.
talk_spoken | while IFS='|' read -r f _; do
    if [ -f "$out/$f" ]; then
        cp "$out/$f" "$out/Talk/$f"
    else
        cp "$out/Strich.wav" "$out/Talk/$f"
    fi
done
