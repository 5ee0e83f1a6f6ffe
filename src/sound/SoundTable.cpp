/*
 * Maps sound numbers, texts and prompt codes to wave-file paths relative to the data folder;
 * nothing here checks that a file exists.
 */
#include "sound/SoundTable.h"

#include <array>

namespace {
const QString kSoundFolder = QStringLiteral("Sound/");
const QString kTalkFolder = QStringLiteral("Sound/Talk/");
const QString kPause = QStringLiteral("100ms.wav");

constexpr std::array<const char*, 30> kSoundFiles{
    "PrgUp.wav",       "PrgDown.wav",     "PrgError.wav", "prnewrx.wav",    "prnewdx.wav",
    "PrCon.wav",       "PrFail.wav",      "PrDisc.wav",   "HfAmtorCon.wav", "HfDovrixCon.wav",
    "HfDisc.wav",      "GpsNewRx.wav",    "success.wav",  "ScanOn.wav",     "ScanOff.wav",
    "AutoIniMyl2.wav", "AutoIniMyl3.wav", "CmdError.wav", "CmdBad.wav",     "LogOn.wav",
    "LogOff.wav",      "TimeOut.wav",     "MsgCon.wav",   "MsgTo.wav",      "MsgIn.wav",
    "MsgDovrix.wav",   "MsgAmtor.wav",    "MsgPr.wav",    "DxAlert.wav",    "ConAlert.wav"};
} // namespace

QString SoundFile(int intSound) {
    // Numbers are 1-based: 1 gives Sound/PrgUp.wav, 30 gives Sound/ConAlert.wav, and 0 or 31 give
    // an empty string.
    if (intSound < 1 || intSound > int(kSoundFiles.size())) {
        return {};
    }
    return kSoundFolder + QLatin1String(kSoundFiles[std::size_t(intSound - 1)]);
}

QString NewRxSoundFile() {
    return kSoundFolder + QStringLiteral("NewRx.wav");
}

QStringList SpellAsSoundFiles(const QString& strText, bool bolWait, TSpelling enuSpelling) {
    const bool bolTalk = enuSpelling == TSpelling::TalkFolder;
    const QString& strFolder = bolTalk ? kTalkFolder : kSoundFolder;
    const QChar chrStroke = bolTalk ? QLatin1Char('-') : QLatin1Char('/');
    const QString strStroke = bolTalk ? QStringLiteral("STROKE.wav") : QStringLiteral("Strich.wav");
    QStringList lisFiles;
    // Example with TalkFolder and no wait: "dl-1" gives D.wav, L.wav, STROKE.wav and 1.wav under
    // Sound/Talk/; in SoundFolder mode the "-" gives no file at all.
    for (const QChar chr : strText.toUpper()) {
        const char16_t c = chr.unicode();
        if (c == u',' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) {
            lisFiles << strFolder + chr + QStringLiteral(".wav");
        } else if (c == u' ') {
            lisFiles << strFolder + kPause;
        } else if (chr == chrStroke) {
            lisFiles << strFolder + strStroke;
        }
        // The pause follows every character, even one that produced no file, so a blank yields two
        // pauses.
        if (bolWait) {
            lisFiles << strFolder + kPause;
        }
    }
    return lisFiles;
}

QList<int> ConnectSounds(int intPrompt) {
    switch (intPrompt) {
    // Traced through SoundFile, prompt 1 queues HfDovrixCon, MsgCon, MsgIn, MsgDovrix and MsgTo.
    case 1:
        return {10, 23, 25, 26, 24};
    case 2:
        return {9, 23, 25, 27};
    case 10:
        return {6, 23, 25, 28, 24};
    default:
        return {};
    }
}

bool ConnectSpellsCall(int intPrompt) {
    // Only the Dovrix and packet-radio announcements end with the spelled call; the AMTOR one does
    // not.
    return intPrompt == 1 || intPrompt == 10;
}
