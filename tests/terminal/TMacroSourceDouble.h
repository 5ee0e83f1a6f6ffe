#pragma once
// A macro source with plain fields for every value, recording the actions control macros ask
// for in the order they came.

#include "terminal/IMacroSource.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <functional>

class TMacroSourceDouble : public IMacroSource {
public:
    TMyStationInfo recStation;
    int intActiveChannel = 0;
    QHash<int, QString> hshHfFields; // by THfMacroField
    QHash<int, QString> hshPrCalls;  // connected channels and their partner calls
    QHash<QPair<int, int>, QString> hshPrStationFields;
    TLogEntryRec recLog;
    QString strLastQrg;
    int intQsoCounter = 0;
    QStringList strlActions;

    TMyStationInfo MyStation() const override { return recStation; }
    int ActiveChannel() const override { return intActiveChannel; }
    QString HfField(THfMacroField enuField) const override {
        return hshHfFields.value(static_cast<int>(enuField));
    }
    bool PrChannelConnected(int intChannel) const override {
        return hshPrCalls.contains(intChannel);
    }
    QString PrPartnerCall(int intChannel) const override { return hshPrCalls.value(intChannel); }
    QString PrStationField(int intChannel, int intField) const override {
        return hshPrStationFields.value(qMakePair(intChannel, intField));
    }
    TLogEntryRec LogEntry() const override { return recLog; }
    QString LastQrg() const override { return strLastQrg; }
    int QsoCounter() const override { return intQsoCounter; }

    void LogGo() override { strlActions << QStringLiteral("loggo"); }
    void LogEnd() override { strlActions << QStringLiteral("logend"); }
    void IncQsoCounter() override {
        ++intQsoCounter;
        strlActions << QStringLiteral("inc");
    }
    void DecQsoCounter() override {
        --intQsoCounter;
        strlActions << QStringLiteral("dec");
    }
    void ClearQsoInfo() override { strlActions << QStringLiteral("clr"); }
    void ShowWindow(TMacroWindow enuWindow) override {
        static const char* const arrNames[] = {"show hf", "show pr", "show aprs"};
        strlActions << QString::fromLatin1(arrNames[static_cast<int>(enuWindow)]);
        if (fnOnShow) {
            fnOnShow();
        }
    }
    // Called from ShowWindow (a test looks at what happens during the wait that follows).
    std::function<void()> fnOnShow;
};

// StripTxMacros by its definition: the leftmost action macro removed again and again. The
// expander's one-pass version must give the same.
inline QString NaiveStrip(QString strText) {
    static const QString arrNames[] = {QStringLiteral("%chov%"), QStringLiteral("%qrt%"),
                                       QStringLiteral("%tx%")};
    for (;;) {
        qsizetype intBest = -1;
        qsizetype intLen = 0;
        for (const QString& strName : arrNames) {
            const qsizetype intAt = strText.indexOf(strName);
            if (intAt >= 0 && (intBest < 0 || intAt < intBest)) {
                intBest = intAt;
                intLen = strName.size();
            }
        }
        if (intBest < 0) {
            return strText;
        }
        strText.remove(intBest, intLen);
    }
}
