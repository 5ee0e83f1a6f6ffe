/*
 * Reads, checks and writes language files, and names the control classes their records may carry.
 * ReadSpeakFile checks the name, path and size, reads the bytes and hands them to ParseSpeakBytes.
 * ParseSpeakBytes unscrambles them, drops the filler, decodes Windows-1252, splits the lines and
 * compares the header version with ProgramVersion. BuildSpeakFile assembles the same layout in
 * reverse: filler, Windows-1252 text, then scrambling. Every failure is reported in the returned
 * TSpeakFileRec through intResult and strError, so the caller decides which box to show.
 */
#include "support/TSpeakFile.h"

#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/FileScrambler.h"
#include "support/SafeFormat.h"
#include "support/ScrambleKeys.h"
#include "support/TFillerGenerator.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

// Warnings about unreadable language files go to this category, so they can be filtered apart from
// other logging.
Q_LOGGING_CATEGORY(lcSpeak, "veska.speak")

namespace {

// The two %s placeholders are filled in order, first the file name and then the folder.
QString DestroyedText(const QString& strFileName, const QString& strFolder) {
    return SafeFormat::Format(
        QStringLiteral("The SPEAK file \"%s\" is destroyed!\n\rPlease delete this file from "
                       "\"%s\" !"),
        {strFileName, strFolder});
}

} // namespace

namespace SpeakFile {

QString ProgramVersion() {
    return QStringLiteral(VESKA_VERSION);
}

// Keeps everything up to one character past the first dot: "4.0.7" gives "4.0" and "10.2.1" gives
// "10.2". Without a dot only the first character is kept, so "12" gives "1" and "" gives "".
QString CutVersion(const QString& strVersion) {
    const qsizetype intDot = strVersion.indexOf(QLatin1Char('.'));
    return strVersion.left(intDot < 0 ? 1 : intDot + 2);
}

// Trace: "a\r\nb\n" gives ["a","b"] and "a\n\nb" gives ["a","","b"]. An empty text gives an empty
// list.
QStringList SplitLines(const QString& strText) {
    QStringList strlLines;
    qsizetype intStart = 0;
    const qsizetype intSize = strText.size();
    for (qsizetype n = 0; n < intSize; ++n) {
        const QChar chrChar = strText.at(n);
        if (chrChar == QLatin1Char('\r') || chrChar == QLatin1Char('\n')) {
            strlLines << strText.mid(intStart, n - intStart);
            // A CR directly followed by LF counts as one break, so CR LF files do not produce an
            // empty line between records.
            if (chrChar == QLatin1Char('\r') && n + 1 < intSize &&
                strText.at(n + 1) == QLatin1Char('\n')) {
                ++n;
            }
            intStart = n + 1;
        }
    }
    // Text after the last break is still a line, but a break at the very end adds no empty line.
    if (intStart < intSize) {
        strlLines << strText.mid(intStart);
    }
    return strlLines;
}

TSpeakFileRec ReadSpeakFile(const QString& strFileName, const QString& strPath,
                            const QString& strFolder) {
    TSpeakFileRec recFile;
    // A plain file name only: the setting and the folder listing are outside input.
    if (strFileName.isEmpty() || strFileName.contains(QLatin1Char('/')) ||
        strFileName.contains(QLatin1Char('\\')) || strPath.isEmpty() ||
        !QFileInfo(strPath).isFile()) {
        // A missing or rejected file leaves intResult at 255 with an empty strError, so no error
        // box is due for it.
        return recFile;
    }
    // The suffix is compared in upper case, so "de.spk" and "DE.SPK" both pass; a name with no dot
    // is rejected.
    if (QFileInfo(strFileName).suffix().toUpper() != QLatin1String("SPK") ||
        !strFileName.contains(QLatin1Char('.'))) {
        return recFile;
    }
    QFile fileSpk(strPath);
    // The size is checked before opening. A file that is too large or cannot be opened is reported
    // as destroyed, with intResult still 255.
    if (fileSpk.size() > kMaxFileSize || !fileSpk.open(QIODevice::ReadOnly)) {
        qCWarning(lcSpeak) << "language file not readable:" << strPath << fileSpk.errorString();
        recFile.strError = DestroyedText(strFileName, strFolder);
        return recFile;
    }
    // Reading one byte past the limit catches a file that grew after the size check: such a read
    // returns more than kMaxFileSize bytes and is refused.
    const QByteArray bytFile = fileSpk.read(kMaxFileSize + 1);
    if (fileSpk.error() != QFileDevice::NoError || bytFile.size() > kMaxFileSize) {
        recFile.strError = DestroyedText(strFileName, strFolder);
        return recFile;
    }
    return ParseSpeakBytes(bytFile, strFileName, strFolder);
}

TSpeakFileRec ParseSpeakBytes(const QByteArray& bytScrambled, const QString& strFileName,
                              const QString& strFolder) {
    TSpeakFileRec recFile;
    const QByteArray bytPlain =
        FileScrambler::UnscrambleBytes(bytScrambled, ScrambleKeys::LanguageFileKey());
    // The first kFillerSize (64) plain bytes are filler and are dropped before decoding. Input
    // shorter than that leaves no text and so no lines.
    QStringList strlLines = SplitLines(CodePage::Cp1252ToUnicode(bytPlain.mid(kFillerSize)));
    // A missing header marker gives intResult 255 with no error text and bolHeaderOk false, the
    // same result as a missing file.
    if (strlLines.isEmpty() ||
        CsvCtrl::GetField(0, strlLines.constFirst()) != QLatin1String(kHeaderMarker)) {
        return recFile;
    }
    const QStringList strlHeader = CsvCtrl::GetFields(strlLines.constFirst());
    // Header fields past the end of a short header read as empty strings instead of failing.
    const auto fnHeader = [&strlHeader](int intIndex) {
        return intIndex < strlHeader.size() ? strlHeader.at(intIndex) : QString();
    };
    recFile.bolHeaderOk = true;
    // The field order is the one HeaderLine writes: 1 date (unused here), 2 author, 3 call, 4
    // version, 5 revision.
    recFile.strSpkAutor = fnHeader(2) + QStringLiteral(", ") + fnHeader(3);
    recFile.strSpkVer = fnHeader(4) + fnHeader(5);
    // Only the cut versions are compared: a file version "4.0.7" against a program version "4.0.2"
    // gives "4.0" on both sides, so intResult is 0.
    recFile.intResult = CutVersion(fnHeader(4)) == CutVersion(ProgramVersion()) ? 0 : 1;
    strlLines.removeFirst();
    // On a version mismatch the author and version texts are still filled for display, but no
    // records are handed over.
    if (recFile.intResult == 1) {
        recFile.strError =
            SafeFormat::Format(QStringLiteral("This SPEAK file \"%s\" is not for Veska Version %s "
                                              "!\n\rPlease delete this file from \"%s\" !"),
                               {strFileName, ProgramVersion(), strFolder});
        return recFile;
    }
    // The records keep file order, with the header line already removed.
    recFile.strlRecords = std::move(strlLines);
    return recFile;
}

QByteArray BuildSpeakFile(const QStringList& strlLines, TFillerGenerator& filler) {
    // Each line ends in CR LF, including the last, so SplitLines on reading yields the same lines
    // with no empty trailing one.
    QByteArray bytPlain = filler.FillerBytes(kFillerSize);
    bytPlain += CodePage::UnicodeToCp1252(strlLines.join(QLatin1String("\r\n")));
    bytPlain += "\r\n";
    return FileScrambler::ScrambleBytes(bytPlain, ScrambleKeys::LanguageFileKey());
}

// TFORM is listed here, but SpeakApply's treatment table has no entry for it. IsKnownClass accepts
// it while HasTreatment does not.
const QStringList& KnownClasses() {
    static const QStringList strlClasses = {QStringLiteral("TFORM"),
                                            QStringLiteral("TACTION"),
                                            QStringLiteral("TADVTOOLBARBUTTON"),
                                            QStringLiteral("TBUTTON"),
                                            QStringLiteral("TCHECKBOX"),
                                            QStringLiteral("TGROUPBOX"),
                                            QStringLiteral("TLABEL"),
                                            QStringLiteral("TMEMO"),
                                            QStringLiteral("TMYCOMBOBOX"),
                                            QStringLiteral("TMYFLATCOMBOBOX"),
                                            QStringLiteral("TMYINETLABEL"),
                                            QStringLiteral("TMYPANEL"),
                                            QStringLiteral("TPANEL"),
                                            QStringLiteral("TRADIOBUTTON"),
                                            QStringLiteral("TSPEEDBUTTON"),
                                            QStringLiteral("TSTATICTEXT"),
                                            QStringLiteral("TTABSHEET"),
                                            QStringLiteral("TTOOLBUTTON"),
                                            QStringLiteral("TMYBUTTON"),
                                            QStringLiteral("TBITMAPFONT"),
                                            QStringLiteral("TTABSET"),
                                            QStringLiteral("TTABCONTROL"),
                                            QStringLiteral("TLISTBOX"),
                                            QStringLiteral("TCOMBOBOX"),
                                            QStringLiteral("TLISTVIEW"),
                                            QStringLiteral("TMENUITEM"),
                                            QStringLiteral("TRADIOGROUP"),
                                            QStringLiteral("TNUMBEREDIT"),
                                            QStringLiteral("TEDIT"),
                                            QStringLiteral("TMASKEDIT"),
                                            QStringLiteral("TQRGEDIT"),
                                            QStringLiteral("TBITMAPMASK"),
                                            QStringLiteral("TCOMPASS"),
                                            QStringLiteral("THYDRO"),
                                            QStringLiteral("TIMAGE"),
                                            QStringLiteral("TMYPROGRESSBAR"),
                                            QStringLiteral("TTRACKBAR")};
    return strlClasses;
}

bool IsKnownClass(const QString& strClass) {
    // Trims and upper-cases first, so " tLabel " matches "TLABEL".
    return KnownClasses().contains(strClass.trimmed().toUpper());
}

QString HeaderLine(const QString& strDate, const QString& strAutor, const QString& strCall,
                   const QString& strVersion, const QString& strRevision) {
    // The marker comes first because ParseSpeakBytes recognises a header only by field 0. The five
    // values follow as fields 1 to 5.
    QString strLine = QLatin1String(kHeaderMarker);
    for (const QString& strField : {strDate, strAutor, strCall, strVersion, strRevision}) {
        strLine = CsvCtrl::AppendField(strField, strLine);
    }
    return strLine;
}

} // namespace SpeakFile
