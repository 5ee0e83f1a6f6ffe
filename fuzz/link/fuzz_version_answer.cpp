// Feeds arbitrary controller text to the two send-side readers of received data: the version
// answer ("#0:" fields) and the hex-dump recorder. Aborts when a dump line breaks its format.
#include "link/THexDumpRecorder.h"
#include "link/TKtrCommands.h"
#include "link/TKtrState.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytInput(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TKtrState state;
    state.bytModel = 5;
    const bool bolRead = TKtrCommands::ParseVersionAnswer(bytInput, state);
    if (!bolRead && (state.bytModel != 5 || state.strFirmware != QStringLiteral("unknown"))) {
        std::abort();
    }
    if (state.bytModel > 11) {
        std::abort();
    }

    THexDumpRecorder recorder;
    recorder.SetRecording(true);
    const qsizetype intHalf = bytInput.size() / 2;
    recorder.AddStr(bytInput.left(intHalf), QString::fromLatin1(bytInput.left(80)));
    recorder.AddStr(bytInput.mid(intHalf));
    for (const QString& strLine : recorder.Lines()) {
        if (strLine.startsWith(QLatin1Char('='))) {
            continue;
        }
        // Counter, codes padded to 57 columns, at most 16 shown characters, all printable.
        if (strLine.size() < 58 || strLine.size() > 57 + 16 || strLine.at(6) != QLatin1Char(':')) {
            std::abort();
        }
        for (qsizetype n = 57; n < strLine.size(); ++n) {
            const ushort intCode = strLine.at(n).unicode();
            if (intCode < 32 || intCode > 126) {
                std::abort();
            }
        }
    }
    return 0;
}
