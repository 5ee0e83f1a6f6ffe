// spkgen: makes a language file (".spk") from plain UTF-8 sources.
//
//   spkgen OUTPUT HEADER SOURCE...
//
// HEADER holds the header record; each SOURCE holds language records, one a line
// (window;component;class;text;hint;hint addition). Blank lines, and in the sources lines
// starting with "#", are left out. Every record is checked: a window and a class the program knows,
// text that Windows-1252 can hold. The output is written only when every source is sound.

#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/TFillerGenerator.h"
#include "support/TSpeakFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

bool ReadLines(const QString& strPath, QStringList& strlLines, QStringList& strlErrors,
               bool bolComments = true) {
    QFile fileSource(strPath);
    if (!fileSource.open(QIODevice::ReadOnly)) {
        strlErrors << strPath + QStringLiteral(": ") + fileSource.errorString();
        return false;
    }
    const QStringList strlRaw = SpeakFile::SplitLines(QString::fromUtf8(fileSource.readAll()));
    for (int n = 0; n < strlRaw.size(); ++n) {
        const QString strLine = strlRaw.at(n).trimmed();
        if (strLine.isEmpty() || (bolComments && strLine.startsWith(QLatin1Char('#')))) {
            continue;
        }
        const QString strWhere = QStringLiteral("%1:%2: ").arg(strPath).arg(n + 1);
        for (const QChar chr : strLine) {
            if (!CodePage::HasCp1252(chr)) {
                strlErrors << strWhere + QStringLiteral("character U+%1 has no Windows-1252 code")
                                             .arg(chr.unicode(), 4, 16, QLatin1Char('0'));
                break;
            }
        }
        strlLines << strLine;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList strlArgs = app.arguments().mid(1);
    if (strlArgs.size() < 3) {
        std::fprintf(stderr, "usage: spkgen OUTPUT HEADER SOURCE...\n");
        return 2;
    }
    QStringList strlErrors;
    QStringList strlHeader;
    ReadLines(strlArgs.at(1), strlHeader, strlErrors, false);
    if (strlHeader.size() != 1 ||
        CsvCtrl::GetField(0, strlHeader.constFirst()) != QLatin1String(SpeakFile::kHeaderMarker)) {
        strlErrors << strlArgs.at(1) + QStringLiteral(": one header record expected");
    }
    QStringList strlRecords;
    for (const QString& strSource : strlArgs.mid(2)) {
        QStringList strlLines;
        if (!ReadLines(strSource, strlLines, strlErrors)) {
            continue;
        }
        for (const QString& strLine : strlLines) {
            const QStringList strlFields = CsvCtrl::GetFields(strLine);
            if (strlFields.size() < 3 || strlFields.at(0).isEmpty() ||
                !SpeakFile::IsKnownClass(strlFields.at(2)) ||
                (strlFields.at(1).isEmpty() &&
                 strlFields.at(2).toUpper() != QLatin1String("TFORM"))) {
                strlErrors << strSource + QStringLiteral(": not a valid record: ") + strLine;
            }
            strlRecords << strLine;
        }
    }
    if (!strlErrors.isEmpty()) {
        for (const QString& strError : strlErrors) {
            std::fprintf(stderr, "spkgen: %s\n", qPrintable(strError));
        }
        return 1;
    }
    TFillerGenerator filler;
    QSaveFile fileOut(strlArgs.at(0));
    if (!fileOut.open(QIODevice::WriteOnly) ||
        fileOut.write(SpeakFile::BuildSpeakFile(strlHeader + strlRecords, filler)) < 0 ||
        !fileOut.commit()) {
        std::fprintf(stderr, "spkgen: %s: %s\n", qPrintable(strlArgs.at(0)),
                     qPrintable(fileOut.errorString()));
        return 1;
    }
    return 0;
}
