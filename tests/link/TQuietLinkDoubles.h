/*
 * Gives the link receive side do-nothing partners: TQuietEvents answers both event and command
 * interfaces, and TQuietConsumers takes every received text and drops it. Each query returns a
 * public field or a constant, so a caller picks the dispatcher's branches by setting fields before
 * feeding bytes. The one piece of state written back is the transfer count.
 */
#pragma once
// Windows and commands that do nothing, for driving the receive side without a program around
// it (fuzz targets, benchmarks). The switches that change which paths the dispatcher takes are
// fields.

#include "link/IKtrEvents.h"
#include "link/IKtrLinkCommands.h"
#include "link/IRxConsumers.h"

class TQuietEvents : public IKtrEvents, public IKtrLinkCommands {
public:
    // Returned for every channel, because the channel argument is ignored.
    bool bolCaptureRecording = false;
    // Only log field 0 answers with this call; every other field gives an empty string.
    QString strCall = QStringLiteral("DL1ABC");
    QString strLastQrg = QStringLiteral(" 7040.000");

    // Channel 0 is always active.
    int ActiveChannel() const override { return 0; }
    bool CaptureRecording(int) const override { return bolCaptureRecording; }
    QString HfQsoField(int intLogField) const override {
        return intLogField == 0 ? strCall : QString();
    }
    QString LastQrg() const override { return strLastQrg; }
    void AddSound(int) override {}
    void ConnectAnnouncement(const QByteArray&, int) override {}
    void ShowModelLabel(const QString&) override {}
    void ShowSwitch(TKtrSwitch, bool) override {}
    void ShowScanDisplay(bool) override {}
    void ShowVelmarStatus(const QString&) override {}
    void SetMyCall(const QByteArray&) override {}
    void SetLastQrg(const QString&) override {}
    void ShowErrorBox(const QString&) override {}
    void ShowPromptText(const QByteArray&) override {}
    void CloseStatusMessage() override {}
    void AbortAutoCq() override {}
    void ShowLogLamp(bool, bool) override {}
    void ShowHfButton(THfButton, bool, const QString&) override {}
    void SetSpeedMaximum(int) override {}
    void FillQsoFromCallbook(const QByteArray&) override {}
    void SetRepeaterOffset(bool, qint64) override {}
    void StopFileTx() override {}
    void AbortTx(bool) override {}
    void ClearBlockRxLine() override {}
    void StopTransferStats() override {}
    void ShowForLinkInfo(int, const QByteArray&) override {}
    void SetRxImage(int) override {}
    void AddLogRecord(const QString&) override {}
    void LoadIniToKtr(const QString&) override {}
    void QueryMyLevel() override {}
    void TrxQueryQrg() override {}
};

class TQuietConsumers : public IRxConsumers {
public:
    // Value returned by HfDosConversion.
    bool bolDos = false;
    // Value returned by HfEchoShown.
    bool bolEcho = false;
    // Value returned by Capture0Recording.
    bool bolCapture0 = false;
    // SetHfTransferCount writes only intCount into it and ignores its flag, and HfTransferCount
    // hands the whole record back, so a later read sees the last count set.
    TTransferCountInfo recCount;

    void HexDumpAddStr(const QByteArray&, const QString&) override {}
    void AddMsgText(QByteArrayView, bool) override {}
    bool HfDosConversion() const override { return bolDos; }
    void HfRxLineAssembly(QByteArrayView) override {}
    void AddHfRxText(QByteArrayView, bool) override {}
    bool HfEchoShown() const override { return bolEcho; }
    void AddHfEchoText(QByteArrayView) override {}
    TTransferCountInfo HfTransferCount() const override { return recCount; }
    void SetHfTransferCount(qint64 intCount, bool) override { recCount.intCount = intCount; }
    bool Capture0Recording() const override { return bolCapture0; }
    void Capture0(QByteArrayView) override {}
    void SetPrDaten(const QByteArray&) override {}
    void AddBackupInfo(QByteArrayView) override {}
    void SetMnuBtnEnabled() override {}
};
