#pragma once
// The program-message catalogue entries that the controller link shows, with their default
// (German) texts. The language files replace the texts in the catalogue; callers that have a
// host read them with GetMsg(entry, default), KtrMsg gives the default.

#include <QString>

struct TKtrMsgEntry {
    const char* strEntry;   // catalogue entry name
    const char* strDefault; // default text, UTF-8
};

inline constexpr TKtrMsgEntry kMsgWordUnknown{"lblWordUnknown", "unbekannt"};
inline constexpr TKtrMsgEntry kMsgErrNoL3Support{
    "lblErrNoL3Support", "Der Kontroller bietet keine DOVRIX Level III Unterstützung!"};

// The current text of a catalogue entry.
inline QString KtrMsg(const TKtrMsgEntry& recEntry) {
    return QString::fromUtf8(recEntry.strDefault);
}
