#pragma once
// The receive dispatcher: splits the controller's byte stream by its channel bytes and routes
// every piece. Status bytes, prompts and command lines go to the interpreter; message text,
// HF text, the HF echo, packet-radio data and the hex dump go to the consumers. The state
// (current channel, status-byte flag, pending texts, receive modes) lives in members and is
// kept across blocks, so a handler that drains the port while a block is being processed runs
// a nested dispatch that continues where the outer one stands, and the outer one continues
// with the state the nested one left.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

struct TKtrState;
class IRxInterpreter;
class IRxConsumers;

enum class TRxChannel : std::uint8_t {
    None = 0,
    Cmd = 1,
    HfRx = 2,
    HfEcho = 3,
    Prompt = 4,
    Msg = 5,
    Packet = 6,
};

class TRxDispatcher {
public:
    // A pending prompt, packet text or command line never grows beyond this: past it, the
    // text is delivered as it stands, as if it were complete.
    static constexpr int kPendingCap = 64 * 1024;
    // Bound of the firmware receive buffer and of the collection buffers (version query,
    // channel manager); what does not fit is dropped.
    static constexpr int kBufferCap = 256 * 1024;

    // All three must outlive the dispatcher.
    TRxDispatcher(TKtrState& state, IRxInterpreter& interpreter, IRxConsumers& consumers);

    // Whether the port is open; without a query the port counts as closed.
    void SetPortOpenQuery(std::function<bool()> fnPortOpen) {
        m_fnPortOpen = std::move(fnPortOpen);
    }
    // The main window exists: segments are routed only then.
    void SetMainWindowExists(bool bolExists) { m_bolMainWindow = bolExists; }

    // One received block, in arrival order.
    void DispatchRxBlock(const QByteArray& bytBlock);
    void SplitRxStream(const QByteArray& bytBlock);
    void RouteRxSegment(QByteArrayView bytText, TRxChannel enuChannel);
    // The command channel's text: complete lines end in CR; LF is dropped.
    void SplitCmdLines(QByteArrayView bytText);

    // Firmware-update mode: every block goes to the firmware receive buffer and nothing is
    // interpreted.
    void SetFirmwareMode(bool bolOn) { m_bolFirmwareMode = bolOn; }
    bool FirmwareMode() const { return m_bolFirmwareMode; }
    const QByteArray& FirmwareRx() const { return m_bytFirmwareRx; }
    void ClearFirmwareRx() { m_bytFirmwareRx.clear(); }

    // Mailbox-backup mode: command-channel text goes to AddBackupInfo only.
    void SetBackupMode(bool bolOn) { m_bolBackupMode = bolOn; }
    bool BackupMode() const { return m_bolBackupMode; }

    // Channel-manager collecting: complete command lines (each followed by LF CR) go to this
    // buffer instead of the message pane.
    void SetChnCollecting(bool bolOn) { m_bolChnCollecting = bolOn; }
    bool ChnCollecting() const { return m_bolChnCollecting; }
    const QByteArray& ChnRxBuffer() const { return m_bytChnRxBuffer; }
    void ClearChnRxBuffer() { m_bytChnRxBuffer.clear(); }

    TRxChannel CurrentChannel() const { return m_enuChannel; }
    bool StatusFlag() const { return m_bolStatusFlag; }
    const QByteArray& PendingPrompt() const { return m_bytPendingPrompt; }
    const QByteArray& PendingPacket() const { return m_bytPendingPacket; }
    const QByteArray& PendingCmdLine() const { return m_bytPendingCmd; }

private:
    bool PortOpen() const { return m_fnPortOpen && m_fnPortOpen(); }
    void DeliverPrompt(QByteArrayView bytSegment, bool bolComplete);
    void DeliverPacket(QByteArrayView bytSegment, bool bolComplete);
    void AddToPendingCmd(QByteArrayView bytPiece);
    void CompleteCmdLine(const QByteArray& bytLine);
    void RouteHfRx(QByteArrayView bytText);
    void RouteHfEcho(QByteArrayView bytText);
    static void AppendBounded(QByteArray& bytBuffer, QByteArrayView bytText, const char* strWhat);

    TKtrState& m_state;
    IRxInterpreter& m_interpreter;
    IRxConsumers& m_consumers;
    std::function<bool()> m_fnPortOpen;
    bool m_bolMainWindow = false;

    TRxChannel m_enuChannel = TRxChannel::None;
    // Set once a status byte was taken; cleared by a 0x1E at the end of a block, so that the
    // next block's first byte is the status byte.
    bool m_bolStatusFlag = false;
    QByteArray m_bytPendingPrompt;
    QByteArray m_bytPendingPacket;
    QByteArray m_bytPendingCmd;
    // The next message-channel text starts a new line (the channel was switched to since the
    // last message text); text that only continues after a block end, a status byte or
    // XON/XOFF continues the line.
    bool m_bolMsgNewLine = true;

    bool m_bolFirmwareMode = false;
    QByteArray m_bytFirmwareRx;
    bool m_bolBackupMode = false;
    bool m_bolChnCollecting = false;
    QByteArray m_bytChnRxBuffer;
};
