// Feeds arbitrary texts to the macro expander in its three modes and to the removal of the
// transmit macros. Input: byte 0 chooses the controller state and the fields of the source
// double, the rest is the text (Windows-1252). Aborts when an expansion grows beyond what its
// text can give or when the one-pass removal disagrees with removal one at a time.
#include "link/TKtrState.h"
#include "support/CodePage.h"
#include "support/TAfuClock.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMacroSourceDouble.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

struct TShared {
    int intArgc = 1;
    char strArg0[8] = "fuzz";
    char* arrArgv[2] = {strArg0, nullptr};
    QCoreApplication app{intArgc, arrArgv};
    TAfuClock clock;
    TShared() {
        // Waits of the window macros return at once.
        clock.SetEnding(true);
    }
};

TShared& Shared() {
    static TShared recShared;
    return recShared;
}

// Removes the leftmost transmit macro again and again (short texts only: quadratic).

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TShared& shared = Shared();
    const std::uint8_t bytFlags = size > 0 ? data[0] : 0;
    const QByteArray bytText(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                             qsizetype(size > 0 ? size - 1 : 0));
    const QString strText = CodePage::Cp1252ToUnicode(bytText);

    TKtrState state;
    state.bytModel = bytFlags % 12;
    state.bytPrompt = (bytFlags >> 1) % 13;
    state.bytModeCode = std::uint8_t(1 + (bytFlags >> 4) % 8);
    state.bolTx = (bytFlags & 0x80) != 0;
    state.bolAmberMode = (bytFlags & 0x08) != 0;
    state.bolVelmarLayout = (bytFlags & 0x04) != 0;
    state.strMyCall = QByteArray("DL1ABC");

    TMacroSourceDouble source;
    source.recStation.strCall = QStringLiteral("DL1ABC");
    source.recStation.bolCallAdd = (bytFlags & 0x01) != 0;
    source.recStation.strAddPre = QStringLiteral("EA8");
    source.recStation.strAddSuf = QStringLiteral("/P");
    source.recStation.strName = QStringLiteral("Hans");
    source.intActiveChannel = (bytFlags & 0x02) != 0 ? 3 : 0;
    source.hshPrCalls[3] = QStringLiteral("OE1ZZZ");
    // Fields that hold macro syntax themselves are inserted, never expanded again.
    source.hshHfFields[int(THfMacroField::Call)] = QStringLiteral("%mycall%");
    source.hshHfFields[int(THfMacroField::Name)] = QStringLiteral("%");
    source.recLog.bolOpen = (bytFlags & 0x40) != 0;
    source.recLog.dtStart = shared.clock.NowUtc().addSecs(-3600);
    source.strLastQrg = QStringLiteral(" 3583.000 ");

    TMacroExpander expander(state, shared.clock, source);
    expander.SetLocale(QLocale::c());
    // No value is longer than this; a macro costs at least one character of the text, so the
    // result is bounded by the text's length times it (plus the closing CR LF).
    constexpr qsizetype kMaxValue = 64;
    for (std::uint8_t bytMode = 0; bytMode < 3; ++bytMode) {
        const QString strResult = expander.ExpandMacros(strText, bytMode);
        if (strResult.size() > (strText.size() + 1) * kMaxValue + 2) {
            std::abort();
        }
    }
    const QString strStripped = TMacroExpander::StripTxMacros(strText);
    if (strStripped.size() > strText.size() ||
        (strText.size() <= 512 && strStripped != NaiveStrip(strText))) {
        std::abort();
    }
    TMacroExpander::BreakToCrMacro(TMacroExpander::CrMacroToBreak(strText));
    TMacroExpander::BreakToHash(TMacroExpander::HashToBreak(strText));
    return 0;
}
