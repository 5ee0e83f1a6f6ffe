// Wave headers: the length of the sound from the format and data chunks, and refusal of
// headers that are broken or describe no playable sound.
#include "WaveWriter.h"
#include "sound/TWaveInfo.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
void PutLe32(QByteArray& bytData, int intAt, quint32 intValue) {
    qToLittleEndian<quint32>(intValue, bytData.data() + intAt);
}
void PutLe16(QByteArray& bytData, int intAt, quint16 intValue) {
    qToLittleEndian<quint16>(intValue, bytData.data() + intAt);
}
} // namespace

class TstWaveInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header_data() {
        QTest::addColumn<QByteArray>("bytFile");
        QTest::addColumn<bool>("bolValid");
        QTest::addColumn<qint64>("intMs");
        const QByteArray bytWave = WaveBytes(1500); // 8000 Hz mono 16 bit: 24000 data bytes
        QTest::newRow("PCM") << bytWave << true << qint64(1500);
        QTest::newRow("22050 Hz") << WaveBytes(250, 22050) << true << qint64(249);

        // A chunk of odd length before the data is skipped with its pad byte.
        QByteArray bytList =
            bytWave.left(36) + "LIST" + QByteArray(4, '\0') + "abc" + '\0' + bytWave.mid(36);
        PutLe32(bytList, 40, 3);
        QTest::newRow("odd chunk before data") << bytList << true << qint64(1500);

        // A data size beyond the file (written as a stream) counts what is there.
        QByteArray bytStream = bytWave;
        PutLe32(bytStream, 40, 0xFFFFFFFFu);
        QTest::newRow("stream length") << bytStream << true << qint64(1500);
        QTest::newRow("cut short") << bytWave.left(44 + 8000) << true << qint64(500);

        QTest::newRow("empty") << QByteArray() << false << qint64(0);
        QTest::newRow("header only") << bytWave.left(44) << false << qint64(0);
        QTest::newRow("no data chunk") << bytWave.left(36) << false << qint64(0);
        QTest::newRow("fmt cut") << bytWave.left(30) << false << qint64(0);
        QTest::newRow("not RIFF") << QByteArray("RIFX") + bytWave.mid(4) << false << qint64(0);
        QByteArray bytNoFmt = bytWave;
        bytNoFmt.replace(12, 4, "junk");
        QTest::newRow("data without fmt") << bytNoFmt << false << qint64(0);
        QByteArray bytRate = bytWave;
        PutLe32(bytRate, 28, 0); // byte rate 0 would divide by zero
        QTest::newRow("byte rate 0") << bytRate << false << qint64(0);
        QByteArray bytAlign = bytWave;
        PutLe16(bytAlign, 32, 7);
        QTest::newRow("block align wrong") << bytAlign << false << qint64(0);
        QByteArray bytChannels = bytWave;
        PutLe16(bytChannels, 22, 0);
        QTest::newRow("no channels") << bytChannels << false << qint64(0);
        QByteArray bytFormat = bytWave;
        PutLe16(bytFormat, 20, 2); // ADPCM
        QTest::newRow("compressed") << bytFormat << false << qint64(0);
        QByteArray bytHuge = bytWave.left(16);
        bytHuge += QByteArray(4, '\0') + bytWave.mid(20);
        PutLe32(bytHuge, 16, 0xFFFFFFF0u); // fmt claims more than there is
        QTest::newRow("fmt size beyond file") << bytHuge << false << qint64(0);
    }
    void header() {
        QFETCH(QByteArray, bytFile);
        QFETCH(bool, bolValid);
        QFETCH(qint64, intMs);
        const TWaveInfo info = TWaveInfo::FromHeader(bytFile, bytFile.size());
        QCOMPARE(info.bolValid, bolValid);
        QCOMPARE(info.intDurationMs, intMs);
    }

    void fileReadsOnlyItsHead() {
        QTemporaryDir tmp;
        const QString strPath = tmp.filePath("long.wav");
        // Longer than the part read: the length still comes from the file size.
        QVERIFY(WriteFile(strPath, WaveBytes(10000)));
        QVERIFY(QFileInfo(strPath).size() > TWaveInfo::kHeadBytes);
        const TWaveInfo info = TWaveInfo::FromFile(strPath);
        QVERIFY(info.bolValid);
        QCOMPARE(info.intDurationMs, 10000);
        QVERIFY(!TWaveInfo::FromFile(tmp.filePath("missing.wav")).bolValid);
    }
};

QTEST_GUILESS_MAIN(TstWaveInfo)
#include "tst_TWaveInfo.moc"
