#pragma once
// Where the receive dispatcher delivers what is not controller state: the panes of the main and
// HF windows, block reception, the capture file, the HF speed display, the packet-radio window,
// the mailbox backup and the hex-dump recorder. The windows implement it; tests use doubles.
// Texts are 8-bit controller bytes; a view passed in is valid only during the call.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The HF speed display's transfer statistics (HF window).
struct TTransferCountInfo {
    qint64 intCount = 0;  // characters transferred so far
    int intDirection = 1; // 1 receive, 2 transmission of known size
    qint64 intSize = 0;   // size of that transmission
};

class IRxConsumers {
public:
    virtual ~IRxConsumers() = default;

    // Hex-dump recorder: AddStr(block, comment) for every received block.
    virtual void HexDumpAddStr(const QByteArray& bytBlock, const QString& strComment) = 0;

    // Main window's message pane rveMsg, style 2 ("MsgKtr"); bolNewLine starts a new line
    // first, otherwise the text continues the current line.
    virtual void AddMsgText(QByteArrayView bytText, bool bolNewLine) = 0;

    // HF window: the "üä" (code page 437 conversion) button is down.
    virtual bool HfDosConversion() const = 0;
    // Block reception's line assembly, given the received HF text before it is shown.
    virtual void HfRxLineAssembly(QByteArrayView bytText) = 0;
    // Received HF text, style 3, continuing the current line: into the duplex pane rveDupRxHf
    // when bolDuplex, else into the receive pane rveRxHf.
    virtual void AddHfRxText(QByteArrayView bytText, bool bolDuplex) = 0;
    // HF window: the echo button "E" is down.
    virtual bool HfEchoShown() const = 0;
    // The controller's echo of transmitted HF text, style 4, continuing the line in rveRxHf.
    virtual void AddHfEchoText(QByteArrayView bytText) = 0;
    // Speed display: the transfer statistics, and their update (count set, the speed timer
    // stopped when asked, the display refreshed).
    virtual TTransferCountInfo HfTransferCount() const = 0;
    virtual void SetHfTransferCount(qint64 intCount, bool bolStopTimer) = 0;

    // The capture file of channel 0 (HF).
    virtual bool Capture0Recording() const = 0;
    virtual void Capture0(QByteArrayView bytText) = 0;

    // Packet-radio window: one complete packet-channel text (channel byte, frame type, text).
    virtual void SetPrDaten(const QByteArray& bytText) = 0;
    // Mailbox backup: command-channel text while the backup mode is on.
    virtual void AddBackupInfo(QByteArrayView bytText) = 0;

    // A handler closed the port during a block: the main window re-evaluates its menus and
    // buttons.
    virtual void SetMnuBtnEnabled() = 0;
};
