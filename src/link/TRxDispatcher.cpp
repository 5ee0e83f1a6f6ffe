/*
 * Splits the controller's receive stream into channel segments and hands each one to the
 * interpreter or the consumers. DispatchRxBlock feeds SplitRxStream. SplitRxStream reads a status
 * byte after each marker, cuts the bytes at terminator bytes and changes the current channel on
 * the six switch bytes. Prompt and packet text is collected until it is complete, command text is
 * split into CR-ended lines, and HF text goes to display and capture. The current channel, the
 * status flag and the partial prompt, packet and command line carry over between blocks, so a
 * segment, a line or a status byte can span two blocks.
 */
#include "link/TRxDispatcher.h"

#include "link/IRxConsumers.h"
#include "link/IRxInterpreter.h"
#include "link/RxLog.h"
#include "link/TKtrState.h"
#include "support/CodePage.h"

#include <QString>

#include <array>
#include <utility>

Q_LOGGING_CATEGORY(lcLinkRx, "veska.link.rx")

namespace {

constexpr char kStatusMarker = 0x1E;

// Bytes that end a segment: NUL, the six channel switches, XON, XOFF and the status marker.
constexpr std::array<bool, 256> MakeTerminators() {
    std::array<bool, 256> arrTerm{};
    for (int n = 0x00; n <= 0x06; ++n) {
        arrTerm[n] = true;
    }
    arrTerm[0x11] = true;
    arrTerm[0x13] = true;
    arrTerm[0x1E] = true;
    return arrTerm;
}
constexpr std::array<bool, 256> kTerminators = MakeTerminators();

bool IsSwitch(std::uint8_t bytByte) {
    return bytByte >= 0x01 && bytByte <= 0x06;
}

} // namespace

TRxDispatcher::TRxDispatcher(TKtrState& state, IRxInterpreter& interpreter, IRxConsumers& consumers)
    : m_state(state), m_interpreter(interpreter), m_consumers(consumers) {}

void TRxDispatcher::DispatchRxBlock(const QByteArray& bytBlock) {
    if (!PortOpen()) {
        return;
    }
    // A copy of the handle keeps the bytes alive whatever a nested dispatch does.
    const QByteArray bytOwn = bytBlock;
    m_consumers.HexDumpAddStr(bytOwn, QStringLiteral("%1 bytes follows...").arg(bytOwn.size()));
    SplitRxStream(bytOwn);
    if (!PortOpen()) {
        // A handler may close the port during the split; the menu buttons are then updated through
        // SetMnuBtnEnabled.
        m_consumers.SetMnuBtnEnabled();
    }
}

void TRxDispatcher::SplitRxStream(const QByteArray& bytBlock) {
    if (m_bolFirmwareMode) {
        // In firmware mode nothing is split: every byte goes raw into the firmware buffer, within
        // its bound.
        AppendBounded(m_bytFirmwareRx, bytBlock, "firmware receive buffer");
        return;
    }
    const char* pData = bytBlock.constData();
    const char* pEnd = pData + bytBlock.size();
    const char* p = pData;
    // The block counts as NUL-terminated: its end behaves as a NUL.
    while (p < pEnd && *p != 0) {
        // Before any switch byte, a CR selects the command channel, and the CR itself belongs to
        // that segment.
        if (m_enuChannel == TRxChannel::None && *p == '\r') {
            m_enuChannel = TRxChannel::Cmd;
        }
        // A status byte is read right after a marker, or as the first byte when the previous block
        // ended on a marker (flag false). Example: with the flag set, the bytes marker, S, 'ab',
        // switch 2, 'cd' give S to HandleStatusByte, 'ab' to the current channel, then 'cd' to
        // channel 2.
        if (*p == kStatusMarker || !m_bolStatusFlag) {
            if (m_bolStatusFlag) {
                ++p;
            }
            if (p == pEnd || *p == 0) {
                // The status byte will be the first byte of the next block.
                m_bolStatusFlag = false;
            } else {
                const auto bytStatus = static_cast<std::uint8_t>(*p);
                m_bolStatusFlag = true;
                ++p;
                m_interpreter.HandleStatusByte(bytStatus);
            }
        }
        const char* q = p;
        while (q < pEnd && !kTerminators[static_cast<std::uint8_t>(*q)]) {
            ++q;
        }
        const std::uint8_t bytTerm = q < pEnd ? static_cast<std::uint8_t>(*q) : 0;
        const QByteArrayView bytSegment(p, q - p);
        switch (m_enuChannel) {
        case TRxChannel::Prompt:
            // A prompt is complete at a switch, XON or XOFF, but not at a marker or the block's
            // end (bytTerm 0).
            DeliverPrompt(bytSegment, bytTerm != 0 && bytTerm != 0x1E);
            break;
        case TRxChannel::Packet:
            // Packet text is complete only at switches 1 to 5; switch 6, XON, XOFF, a marker or
            // the end keep it collecting.
            DeliverPacket(bytSegment, bytTerm >= 0x01 && bytTerm <= 0x05);
            break;
        default:
            RouteRxSegment(bytSegment, m_enuChannel);
            break;
        }
        if (IsSwitch(bytTerm)) {
            // The channel takes the switch byte's value directly, so channels 1..6 match the bytes
            // 0x01..0x06.
            m_enuChannel = static_cast<TRxChannel>(bytTerm);
            if (m_enuChannel == TRxChannel::Msg) {
                m_bolMsgNewLine = true;
            }
        }
        // A status marker is handled in the next pass; a NUL ends the block.
        p = (IsSwitch(bytTerm) || bytTerm == 0x11 || bytTerm == 0x13) ? q + 1 : q;
    }
}

void TRxDispatcher::DeliverPrompt(QByteArrayView bytSegment, bool bolComplete) {
    m_bytPendingPrompt.append(bytSegment);
    // Text builds up across segments and blocks; past kPendingCap it is delivered incomplete so
    // the buffer stays bounded.
    if (!bolComplete && m_bytPendingPrompt.size() <= kPendingCap) {
        return;
    }
    if (!bolComplete) {
        qCWarning(lcLinkRx) << "prompt without end beyond" << kPendingCap << "bytes delivered";
    }
    // Taken before the handlers run, so a nested dispatch starts a new prompt.
    const QByteArray bytText = std::exchange(m_bytPendingPrompt, QByteArray());
    // The two bytes complete a waiting command line: the LF gives an empty piece, which is
    // skipped, and the CR completes m_bytPendingCmd as it stands.
    if (m_interpreter.HandlePrompt(bytText) && !m_bytPendingCmd.isEmpty()) {
        SplitCmdLines("\n\r");
    }
    m_interpreter.ShowKtrStatus();
}

void TRxDispatcher::DeliverPacket(QByteArrayView bytSegment, bool bolComplete) {
    m_bytPendingPacket.append(bytSegment);
    if (!bolComplete && m_bytPendingPacket.size() <= kPendingCap) {
        return;
    }
    if (!bolComplete) {
        qCWarning(lcLinkRx) << "packet text without end beyond" << kPendingCap << "bytes delivered";
    }
    const QByteArray bytText = std::exchange(m_bytPendingPacket, QByteArray());
    m_consumers.SetPrDaten(bytText);
}

void TRxDispatcher::RouteRxSegment(QByteArrayView bytText, TRxChannel enuChannel) {
    // Empty segments are dropped, and so is everything while the main window flag is off or the
    // port is closed.
    if (bytText.isEmpty() || !m_bolMainWindow || !PortOpen()) {
        return;
    }
    switch (enuChannel) {
    case TRxChannel::Cmd:
        if (m_bolBackupMode) {
            m_consumers.AddBackupInfo(bytText);
        } else {
            SplitCmdLines(bytText);
        }
        break;
    case TRxChannel::Msg: {
        // Only the first Msg segment after a switch to Msg starts a new line; later segments
        // continue that line.
        const bool bolNewLine = std::exchange(m_bolMsgNewLine, false);
        m_consumers.AddMsgText(bytText, bolNewLine);
        break;
    }
    case TRxChannel::HfRx:
        RouteHfRx(bytText);
        break;
    case TRxChannel::HfEcho:
        RouteHfEcho(bytText);
        break;
    default:
        // No channel selected yet; prompts and packets never come here.
        break;
    }
}

void TRxDispatcher::RouteHfRx(QByteArrayView bytText) {
    QByteArray bytConverted;
    QByteArrayView bytShown = bytText;
    // When conversion is on, the converted bytes go to line assembly, display and capture alike.
    if (m_consumers.HfDosConversion()) {
        bytConverted = CodePage::DosToAnsi(bytText.toByteArray());
        bytShown = bytConverted;
    }
    m_consumers.HfRxLineAssembly(bytShown);
    m_consumers.AddHfRxText(bytShown, m_state.bolDovrixDuplex);
    if (m_consumers.Capture0Recording()) {
        m_consumers.Capture0(bytShown);
    }
}

void TRxDispatcher::RouteHfEcho(QByteArrayView bytText) {
    if (m_interpreter.HfConnected()) {
        const TTransferCountInfo recCount = m_consumers.HfTransferCount();
        qint64 intCount = recCount.intCount + bytText.size();
        bool bolStop = false;
        // With direction 2 the count is held at the size and the transfer is stopped: size 1000,
        // count 990 and 20 echoed bytes give 1000 and a stop.
        if (recCount.intDirection == 2 && intCount > recCount.intSize) {
            intCount = recCount.intSize;
            bolStop = true;
        }
        m_consumers.SetHfTransferCount(intCount, bolStop);
    }
    if (m_consumers.HfEchoShown()) {
        m_consumers.AddHfEchoText(bytText);
        if (!m_state.bolDovrixDuplex && m_consumers.Capture0Recording()) {
            m_consumers.Capture0(bytText);
        }
    }
}

void TRxDispatcher::SplitCmdLines(QByteArrayView bytText) {
    const char* p = bytText.data();
    const char* pEnd = p + bytText.size();
    while (p < pEnd) {
        const char* q = p;
        // Only CR ends a line; an LF just separates pieces, so 'ab', LF, 'cd', CR completes one
        // line 'abcd'.
        while (q < pEnd && *q != '\r' && *q != '\n') {
            ++q;
        }
        const QByteArrayView bytPiece(p, q - p);
        if (q < pEnd && *q == '\r') {
            // Taken before the line is handled: a nested dispatch collects a new line.
            QByteArray bytLine = std::exchange(m_bytPendingCmd, QByteArray());
            bytLine.append(bytPiece);
            CompleteCmdLine(bytLine);
        } else {
            AddToPendingCmd(bytPiece);
        }
        p = q < pEnd ? q + 1 : q;
    }
}

void TRxDispatcher::AddToPendingCmd(QByteArrayView bytPiece) {
    if (bytPiece.isEmpty()) {
        return;
    }
    m_bytPendingCmd.append(bytPiece);
    if (m_bytPendingCmd.size() > kPendingCap) {
        qCWarning(lcLinkRx) << "command line without CR beyond" << kPendingCap << "bytes delivered";
        // Past kPendingCap the text is handled as a line without its CR, so the buffer stays
        // bounded.
        CompleteCmdLine(std::exchange(m_bytPendingCmd, QByteArray()));
    }
}

void TRxDispatcher::CompleteCmdLine(const QByteArray& bytLine) {
    m_interpreter.InterpretCmdLine(bytLine);
    // The version query collects until the controller's own call is known.
    if (m_state.bolVersionCollecting && !m_state.strMyCall.isEmpty()) {
        m_state.bolVersionCollecting = false;
    }
    if (m_state.bolVersionCollecting) {
        AppendBounded(m_state.strVersionBuffer, bytLine, "version answer");
        AppendBounded(m_state.strVersionBuffer, "\n\r", "version answer");
    } else if (m_bolChnCollecting) {
        AppendBounded(m_bytChnRxBuffer, bytLine, "channel list answer");
        AppendBounded(m_bytChnRxBuffer, "\n\r", "channel list answer");
    } else {
        m_consumers.AddMsgText(bytLine, true);
    }
    if (m_interpreter.TakeMyLevelRequest()) {
        m_interpreter.CheckMyLevelProfile();
    }
}

void TRxDispatcher::AppendBounded(QByteArray& bytBuffer, QByteArrayView bytText,
                                  const char* strWhat) {
    // Example: with 3 bytes of room, a 10-byte text adds its first 3 bytes and warns; later calls
    // find no room and drop their bytes silently.
    const qsizetype intRoom = kBufferCap - bytBuffer.size();
    if (bytText.size() <= intRoom) {
        bytBuffer.append(bytText);
        return;
    }
    if (intRoom > 0) {
        // Said once, when the buffer fills up.
        bytBuffer.append(bytText.first(intRoom));
        qCWarning(lcLinkRx) << strWhat << "full: received bytes are dropped";
    }
}
