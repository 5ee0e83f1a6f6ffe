// What an APRS-IS server sends, in chunks of arbitrary size, through the bounded line reader:
// no line handed over is longer than the limit, the bytes held for an unfinished line never
// exceed it, and chunking does not change the lines.
#include "aprs/TServerLineReader.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kLimit = 512;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 256 * 1024) {
        return 0;
    }
    // The first byte chooses the chunk size, the rest is the stream.
    const int intChunk = 1 + data[0] * 7;
    const QByteArray bytStream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    TServerLineReader rdrWhole(kLimit);
    QStringList strlWhole;
    rdrWhole.Append(bytStream, strlWhole);

    TServerLineReader rdrChunks(kLimit);
    QStringList strlChunks;
    for (qsizetype intAt = 0; intAt < bytStream.size(); intAt += intChunk) {
        rdrChunks.Append(bytStream.mid(intAt, intChunk), strlChunks);
        if (rdrChunks.PendingBytes() > kLimit + 1) {
            std::abort();
        }
    }
    if (strlChunks != strlWhole || rdrChunks.DroppedLines() != rdrWhole.DroppedLines()) {
        std::abort();
    }
    for (const QString& strLine : strlWhole) {
        if (strLine.isEmpty() || strLine.size() > kLimit || strLine.contains(QLatin1Char('\n'))) {
            std::abort();
        }
    }
    return 0;
}
