#pragma once
// Reading and checking a language file (".spk"): the whole file is scrambled under the
// language-file key; the plain form is 64 filler bytes and Windows-1252 text whose first line
// is the header record and whose further lines are language records. No dialog here: the
// result says which error box the caller shows.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TFillerGenerator;

struct TSpeakFileRec {
    // 0 valid for this program version, 1 another version, 255 no usable language file.
    quint16 intResult = 255;
    // The error box to show ("Fehler"); empty when none is due.
    QString strError;
    // The header marker was right: the information texts below are valid.
    bool bolHeaderOk = false;
    QString strSpkAutor; // header fields 2 and 3: "author, call"
    QString strSpkVer;   // header fields 4 and 5 without separator
    // The language records (header removed), as in the file.
    QStringList strlRecords;
};

namespace SpeakFile {

inline constexpr char kHeaderMarker[] = "###VESKA-SPK-HEADER###";
inline constexpr int kFillerSize = 64;
// Larger files are not read (no language file comes near it).
inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The program version against which files are checked.
QString ProgramVersion();

// A version cut after the character that follows its first "." (without "." after its first
// character): "4.0.7" -> "4.0", "4" -> "4".
QString CutVersion(const QString& strVersion);

// Splits the text into lines at CR LF, a lone CR or a lone LF.
QStringList SplitLines(const QString& strText);

// Checks and reads a file. strFileName is a plain file name; strPath is where it was found
// (empty: not found); strFolder is the folder named in the error texts (with trailing "/").
TSpeakFileRec ReadSpeakFile(const QString& strFileName, const QString& strPath,
                            const QString& strFolder);

// The checks of ReadSpeakFile on bytes already read.
TSpeakFileRec ParseSpeakBytes(const QByteArray& bytScrambled, const QString& strFileName,
                              const QString& strFolder);

// A language file's stored form: filler bytes, then the text in Windows-1252 with CR LF line
// ends, all scrambled under the language-file key. strlLines holds the header line first.
QByteArray BuildSpeakFile(const QStringList& strlLines, TFillerGenerator& filler);

// The class names a language record may carry (upper case, TFORM included).
const QStringList& KnownClasses();
bool IsKnownClass(const QString& strClass);

// The header line of a file.
QString HeaderLine(const QString& strDate, const QString& strAutor, const QString& strCall,
                   const QString& strVersion, const QString& strRevision);

} // namespace SpeakFile
