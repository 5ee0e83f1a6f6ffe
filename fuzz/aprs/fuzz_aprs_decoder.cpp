// The APRS decoder over arbitrary input. The input is read as Windows-1252 text; every line is
// fed both as an APRS-IS line and to the monitor line feeder, and every decoded report goes
// through what the store applies and through the weather and PHG readers.
#include "aprs/AprsFields.h"
#include "aprs/AprsIsLine.h"
#include "aprs/AprsTexts.h"
#include "aprs/TAprsDecoder.h"
#include "support/CodePage.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

class TCheckingHost : public IAprsDecoderHost {
public:
    void StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) override {
        if (kind == TAprsReportKind::None || recInfo.chrTrxTyp == QLatin1Char('?')) {
            std::abort();
        }
        TAprsInfo recCopy = recInfo;
        CompleteForStore(recCopy);
        QString strWx = recCopy.strComment;
        (void)GetWxData(strWx);
        QString strComment = recCopy.strComment;
        (void)PhgRangeMiles(ExtractPhgRng(strComment));
        (void)ReceptionTimeText(recCopy.strTimeSav, recCopy.strTimeStamp);
        (void)MessageTypeName(recCopy.bytMsgTyp, QString());
    }
    void StoreStatus(const QString&, const QString& strData, const TAprsInfo&) override {
        QString strWx = strData.mid(1);
        const TWxInfo recWx = GetWxData(strWx);
        (void)PressureTendency(recWx.intBarometic, QString());
        (void)DewPointF(recWx.intHumidity, recWx.intTemperatur);
        (void)WindChillF(recWx.intWSpeedPeak5min, recWx.intTemperatur);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QByteArray bytInput(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList strlLines = CodePage::Cp1252ToUnicode(bytInput).split(QLatin1Char('\n'));

    TCheckingHost host;
    TAprsDecoder decoder(&host, [] { return qint64(1700000000000); });
    TAprsDecodeSettings recSettings;
    recSettings.strMyCall = QStringLiteral("N0ME");
    recSettings.bolShowExtractInfo = true;
    recSettings.bolHfToTcpDigipeat = true;
    decoder.SetSettings(recSettings);

    QStringList strlPair;
    for (const QString& strLine : strlLines) {
        if (IsLineToMonitorPair(strLine, strlPair)) {
            if (strlPair.size() != 2 || !strlPair[0].startsWith(QLatin1String("ig "))) {
                std::abort();
            }
        }
        decoder.DecodeAprs(strlPair);
        decoder.ShowForAprsData(strLine);
    }
    return 0;
}
