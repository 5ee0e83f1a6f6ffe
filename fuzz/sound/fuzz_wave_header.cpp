// Wave headers over arbitrary input, as a file of the sound folder replaced by anything: never
// reads outside the input, and what it accepts describes at most the data the file holds.
#include "sound/TWaveInfo.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) {
        return 0;
    }
    const QByteArray bytFile(reinterpret_cast<const char*>(data), qsizetype(size));
    // The whole file, and a head cut short of it as FromFile reads it.
    for (const qsizetype intHead : {qsizetype(size), std::min<qsizetype>(size, 64)}) {
        const TWaveInfo info = TWaveInfo::FromHeader(bytFile.first(intHead), qint64(size));
        if (info.bolValid && (info.intDataBytes <= 0 || info.intDataBytes > qint64(size) ||
                              info.intDurationMs < 0 || info.intChannels < 1)) {
            std::abort();
        }
    }
    return 0;
}
