#pragma once
// The numbered sounds, spelled texts and connect announcements as files of the sound folder,
// relative to the data folder ("Sound/PrgUp.wav").

#include <QList>
#include <QString>
#include <QStringList>

// Which spoken characters a text is spelled with: those of the sound folder itself (the main
// window; "/" is "Strich"), or those of its "Talk" subfolder (the APRS window; "-" is
// "STROKE").
enum class TSpelling { SoundFolder, TalkFolder };

// The file of a sound number 1..30; empty for other numbers.
QString SoundFile(int intSound);
// The new-reception sound of the APRS window.
QString NewRxSoundFile();
// The files that spell strText: upper-cased; letters, digits, "," and "." by their own files, a
// blank by the 100 ms pause, the stroke by its word; other characters by nothing. With
// bolWait the pause follows every character.
QStringList SpellAsSoundFiles(const QString& strText, bool bolWait, TSpelling enuSpelling);
// The sound numbers of the connect announcement for a prompt code (1 Dovrix, 2 AMTOR,
// 10 packet radio; others none), and whether the call is spelled after them.
QList<int> ConnectSounds(int intPrompt);
bool ConnectSpellsCall(int intPrompt);
