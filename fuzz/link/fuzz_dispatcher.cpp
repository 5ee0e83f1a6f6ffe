// Feeds arbitrary received streams through the receive dispatcher and the real interpreter
// with consumers that do nothing. Input: byte 0 chooses the modes and switches, bytes 1..3
// where the stream is cut into blocks, the rest is the stream. Aborts when a pending text or a
// buffer grows beyond its bound.
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/IKtrEvents.h"
#include "link/IKtrLinkCommands.h"
#include "link/IRxConsumers.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrState.h"
#include "link/TQuietLinkDoubles.h"
#include "link/TRxDispatcher.h"
#include "support/TAfuClock.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Members are initialised in declaration order, so argc and argv exist before the application is
// built from them, and the settings store exists before the protected store and the setup model
// that take it. The application keeps referring to argc and argv, so they live here for as long as
// it does.
struct TShared {
    int intArgc = 1;
    char strArg0[8] = "fuzz";
    char* arrArgv[2] = {strArg0, nullptr};
    QCoreApplication app{intArgc, arrArgv};
    TSettingsStore store{QStringLiteral("/nonexistent/veska-fuzz/Veska4.0.ini")};
    TProtectedStore protectedStore{store.KeyFilePath()};
    TSetupModel setup{store, protectedStore};
    TAfuClock clock;
    TShared() {
        QLoggingCategory::setFilterRules(QStringLiteral("veska.*=false"));
        // Waits return at once.
        clock.SetEnding(true);
    }
};

// The function-local static is built on the first call and kept for the whole process. Every input
// therefore shares one application, one setup model and one clock, while the link objects below
// are made fresh for each input.
TShared& Shared() {
    static TShared recShared;
    return recShared;
}

void CheckBounds(const TRxDispatcher& dispatcher, const TKtrState& state) {
    // Called after each block rather than only at the end, so a buffer that grows past its cap and
    // is trimmed again later is still caught.
    if (dispatcher.PendingPrompt().size() > TRxDispatcher::kPendingCap ||
        dispatcher.PendingPacket().size() > TRxDispatcher::kPendingCap ||
        dispatcher.PendingCmdLine().size() > TRxDispatcher::kPendingCap ||
        dispatcher.FirmwareRx().size() > TRxDispatcher::kBufferCap ||
        dispatcher.ChnRxBuffer().size() > TRxDispatcher::kBufferCap ||
        state.strVersionBuffer.size() > TRxDispatcher::kBufferCap) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TShared& shared = Shared();
    // A short input reads missing header bytes as zero. For example, a two-byte input gives flags
    // data[0] and cuts {data[1], 0, 0}.
    const std::uint8_t bytFlags = size > 0 ? data[0] : 0;
    std::array<std::uint8_t, 3> arrCuts{};
    for (size_t n = 0; n < arrCuts.size(); ++n) {
        arrCuts[n] = size > n + 1 ? data[n + 1] : 0;
    }
    // Taking the minimum keeps size - intHeader from wrapping below zero, so inputs of four bytes
    // or fewer give an empty stream.
    const size_t intHeader = std::min<size_t>(size, 4);
    const QByteArray bytStream(reinterpret_cast<const char*>(data) + intHeader,
                               qsizetype(size - intHeader));

    TKtrState state;
    state.bytModel = 3;
    // Flag bits: 0x01 layout, 0x02 amber, 0x04 main window absent, 0x08 version collecting, 0x10
    // backup, 0x20 channel collecting, 0x40 echo, 0x80 DOS consumer.
    state.bolVelmarLayout = (bytFlags & 0x01) != 0;
    state.bolAmberMode = (bytFlags & 0x02) != 0;
    state.bolVersionCollecting = (bytFlags & 0x08) != 0;
    TQuietEvents events;
    TQuietConsumers consumers;
    consumers.bolDos = (bytFlags & 0x80) != 0;
    consumers.bolEcho = (bytFlags & 0x40) != 0;
    consumers.bolCapture0 = true;
    consumers.recCount = {0, 2, 100};
    events.bolCaptureRecording = true;
    TKtrInterpreter interpreter(state, events, events, shared.clock, shared.setup);
    interpreter.SetPortOpenQuery([] { return true; });
    TRxDispatcher dispatcher(state, interpreter, consumers);
    dispatcher.SetPortOpenQuery([] { return true; });
    dispatcher.SetMainWindowExists((bytFlags & 0x04) == 0);
    dispatcher.SetBackupMode((bytFlags & 0x10) != 0);
    dispatcher.SetChnCollecting((bytFlags & 0x20) != 0);
    // Rare: firmware mode needs three bits.
    dispatcher.SetFirmwareMode((bytFlags & 0x31) == 0x31);

    // Position 0 stays 0, each cut maps to size*cut/256 and position 4 is the stream end. Sorting
    // gives ordered, non-negative block lengths, and empty blocks can occur. For example, 100
    // bytes with cuts 128, 0, 64 gives 0,50,0,25,100, sorted to 0,0,25,50,100, so the blocks are
    // 0, 25, 25 and 50 bytes long.
    std::array<qsizetype, 5> arrPos{};
    for (size_t n = 0; n < arrCuts.size(); ++n) {
        arrPos[n + 1] = bytStream.size() * arrCuts[n] / 256;
    }
    arrPos[4] = bytStream.size();
    std::sort(arrPos.begin(), arrPos.end());
    for (size_t n = 0; n + 1 < arrPos.size(); ++n) {
        dispatcher.DispatchRxBlock(bytStream.mid(arrPos[n], arrPos[n + 1] - arrPos[n]));
        CheckBounds(dispatcher, state);
    }
    // Called once, after all four blocks have been dispatched.
    interpreter.LogEnd();
    return 0;
}
