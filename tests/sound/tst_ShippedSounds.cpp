// The wave files the build generates into the shipped data folder: every file the sound table,
// the spelled texts and the APRS window ask for exists, is a 16-bit mono wave file of a
// sensible length, is not silent (but for the pause), and the numbered sounds differ.
#include "sound/SoundTable.h"
#include "sound/TWaveInfo.h"
#include "support/TDataPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {
// The largest absolute sample of a 16-bit file (its data follow the 44-byte header that the
// generator writes).
int Peak(const QByteArray& bytFile) {
    int intPeak = 0;
    for (qsizetype n = 44; n + 1 < bytFile.size(); n += 2) {
        intPeak = std::max(intPeak, std::abs(int(qFromLittleEndian<qint16>(bytFile.data() + n))));
    }
    return intPeak;
}
} // namespace

class TstShippedSounds : public QObject {
    Q_OBJECT

    QString m_strShipped;

    QStringList AllFiles() const {
        QStringList lisFiles;
        for (int n = 1; n <= 30; ++n) {
            lisFiles << SoundFile(n);
        }
        lisFiles << NewRxSoundFile();
        const QString strChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,./ ");
        lisFiles << SpellAsSoundFiles(strChars, true, TSpelling::SoundFolder)
                 << SpellAsSoundFiles(strChars + "-", false, TSpelling::TalkFolder);
        lisFiles.removeDuplicates();
        return lisFiles;
    }

private Q_SLOTS:
    void initTestCase() {
        m_strShipped = TDataPaths(QString(), qEnvironmentVariable("VESKA_BIN_DIR")).ShippedDir();
        QVERIFY2(QFileInfo(m_strShipped + "/Sound").isDir(), qPrintable(m_strShipped));
    }

    void everyFileIsAPlayableWave() {
        const QStringList lisFiles = AllFiles();
        // 30 numbered, NewRx, 36 characters + comma, point, pause and stroke in each folder.
        QCOMPARE(lisFiles.size(), 30 + 1 + 40 + 40);
        for (const QString& strFile : lisFiles) {
            const QString strPath = m_strShipped + "/" + strFile;
            QFile file(strPath);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(strFile));
            const QByteArray bytFile = file.readAll();
            const TWaveInfo info = TWaveInfo::FromHeader(bytFile, bytFile.size());
            QVERIFY2(info.bolValid, qPrintable(strFile));
            QCOMPARE(info.intFormat, 1);
            QCOMPARE(info.intChannels, 1);
            QCOMPARE(info.intBitsPerSample, 16);
            if (strFile.endsWith("/100ms.wav")) {
                QCOMPARE(info.intDurationMs, 100);
                QCOMPARE(Peak(bytFile), 0);
                continue;
            }
            QVERIFY2(info.intDurationMs >= 50 && info.intDurationMs <= 1500,
                     qPrintable(strFile + QString(": %1 ms").arg(info.intDurationMs)));
            QVERIFY2(Peak(bytFile) > 3000, qPrintable(strFile));
        }
    }

    void numberedSoundsDiffer() {
        QSet<QByteArray> setSeen;
        for (int n = 1; n <= 30; ++n) {
            QFile file(m_strShipped + "/" + SoundFile(n));
            QVERIFY(file.open(QIODevice::ReadOnly));
            setSeen.insert(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        QCOMPARE(setSeen.size(), 30);
    }
};

QTEST_GUILESS_MAIN(TstShippedSounds)
#include "tst_ShippedSounds.moc"
