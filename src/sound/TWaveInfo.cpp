/*
 * Reads the RIFF/WAVE header of a file and derives its playing time from the data size and the
 * byte rate. FromFile reads only the first kHeadBytes, so the format chunk and the data chunk's
 * header must lie within them. Any failed check returns a default TWaveInfo with bolValid false.
 */
#include "sound/TWaveInfo.h"

#include <QFile>

#include <algorithm>

namespace {
// These read little-endian values; the shown callers check beforehand that the bytes at intAt lie
// inside the view.
quint32 Le32(QByteArrayView bytData, qsizetype intAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytData.data() + intAt);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 Le16(QByteArrayView bytData, qsizetype intAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytData.data() + intAt);
    return quint16(p[0] | (p[1] << 8));
}
} // namespace

TWaveInfo TWaveInfo::FromHeader(QByteArrayView bytHead, qint64 intFileSize) {
    TWaveInfo info;
    if (bytHead.size() < 12 || bytHead.first(4) != "RIFF" || bytHead.sliced(8, 4) != "WAVE") {
        return info;
    }
    bool bolFormat = false;
    quint32 intByteRate = 0;
    int intBlockAlign = 0;
    qsizetype intAt = 12;
    // Chunks: a four-character id, a 32-bit size, the data padded to an even length.
    while (intAt + 8 <= bytHead.size()) {
        const QByteArrayView bytId = bytHead.sliced(intAt, 4);
        const qint64 intSize = Le32(bytHead, intAt + 4);
        const qint64 intBody = intAt + 8;
        if (bytId == "fmt ") {
            if (intSize < 16 || intBody + 16 > bytHead.size()) {
                return info;
            }
            info.intFormat = Le16(bytHead, intBody);
            info.intChannels = Le16(bytHead, intBody + 2);
            // The rate is masked to 31 bits so that it fits a non-negative int.
            info.intSampleRate = int(Le32(bytHead, intBody + 4) & 0x7FFFFFFF);
            intByteRate = Le32(bytHead, intBody + 8);
            intBlockAlign = Le16(bytHead, intBody + 12);
            info.intBitsPerSample = Le16(bytHead, intBody + 14);
            bolFormat = true;
        } else if (bytId == "data") {
            if (!bolFormat) {
                return info; // the format must come first
            }
            // A data size beyond the end of the file (a stream written without its length)
            // counts what is there.
            info.intDataBytes = std::max<qint64>(0, std::min(intSize, intFileSize - intBody));
            // The first data chunk ends the walk. Example of the clamp above: a declared size of
            // 1,000,000 in a 50,044-byte file with the body at 44 counts 50,000 bytes.
            break;
        }
        // This skips the body and its pad byte: a 17-byte chunk at offset 12 puts the next one at
        // 12 + 8 + 17 + 1 = 38.
        intAt = intBody + intSize + (intSize & 1);
    }
    const bool bolKnownFormat =
        info.intFormat == 1 || info.intFormat == 3 || info.intFormat == 0xFFFE;
    const bool bolKnownBits = info.intBitsPerSample == 8 || info.intBitsPerSample == 16 ||
                              info.intBitsPerSample == 24 || info.intBitsPerSample == 32;
    // The block align and byte rate must agree with channels, bits and rate, which also keeps the
    // byte rate above zero for the division below.
    if (!bolFormat || !bolKnownFormat || !bolKnownBits || info.intChannels < 1 ||
        info.intChannels > 8 || info.intSampleRate < 1000 || info.intSampleRate > 384000 ||
        intBlockAlign != info.intChannels * info.intBitsPerSample / 8 ||
        intByteRate != quint32(info.intSampleRate) * quint32(intBlockAlign) ||
        info.intDataBytes <= 0) {
        return TWaveInfo();
    }
    // Example: 44100 Hz stereo at 16 bits gives a block align of 4 and a byte rate of 176400, so
    // 88200 data bytes last 500 ms.
    info.intDurationMs = info.intDataBytes * 1000 / intByteRate;
    info.bolValid = true;
    return info;
}

TWaveInfo TWaveInfo::FromFile(const QString& strPath) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytHead = file.read(kHeadBytes);
    return FromHeader(bytHead, file.size());
}
