/*
 * Builds a complete PCM wave file in memory (a 44-byte header followed by sine samples) and writes
 * byte arrays to disk, creating the parent folders; the sound tests use both to plant files of a
 * known length.
 */
#pragma once
// Writes small PCM wave files for tests: 8000 Hz, mono, 16 bit, a tone of the given length.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <cmath>

inline QByteArray WaveBytes(int intMs, int intRate = 8000) {
    // 100 ms at 8000 Hz gives 800 samples, 1600 data bytes; the product is taken in 64 bits before
    // dividing.
    const qint64 intSamples = qint64(intRate) * intMs / 1000;
    QByteArray bytData(intSamples * 2, Qt::Uninitialized);
    for (qint64 n = 0; n < intSamples; ++n) {
        const auto s = qint16(8000 * std::sin(double(n) * 0.3));
        qToLittleEndian<qint16>(s, bytData.data() + 2 * n);
    }
    QByteArray bytWave;
    auto le32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        bytWave.append(b, 4);
    };
    auto le16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        bytWave.append(b, 2);
    };
    bytWave += "RIFF";
    // The RIFF size counts everything after these 8 bytes: 36 header bytes plus the data, 1636 for
    // 100 ms.
    le32(quint32(36 + bytData.size()));
    bytWave += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(quint32(intRate));
    // Byte rate and block align are for one channel of 2-byte samples.
    le32(quint32(intRate * 2));
    le16(2);
    le16(16);
    bytWave += "data";
    le32(quint32(bytData.size()));
    return bytWave + bytData;
}

inline bool WriteFile(const QString& strPath, const QByteArray& bytData) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    // False when the file cannot be opened or when not every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytData) == bytData.size();
}
