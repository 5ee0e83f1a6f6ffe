/*
 * Checks TMnuBtnLogic::Evaluate, which maps a TMnuBtnInputRec (terminal window, prompt, mode, TX
 * and link flags) to a TMnuBtnStateRec of action flags plus the fixed-text menu and
 * callbook-button flags. Hf and Pr build inputs for the HF and packet-radio windows. Describe
 * folds each result into an 11-character code, so each data row reads as one line of the mode
 * table. The table-driven slots compare those codes. Other slots check the switches that depend
 * only on the window, that the Other window leaves everything unset, and that the result is empty
 * while the program ends.
 */
#include "terminal/TMnuBtnLogic.h"

#include <QtTest>

namespace {

using A = TMainActionId;

// The columns of the mode table in order; actRx and actRxText share a column.
const QList<QList<A>> kColumns{
    {A::actTx},   {A::actRx, A::actRxText}, {A::actBreak}, {A::actConnect},
    {A::actDisc}, {A::actDiscText},         {A::actAbort}, {A::actAutoCq}};

// One character per column: '1' enabled, '0' disabled, '-' unchanged. Order: actTx, actRx and
// actRxText, actBreak, actConnect, actDisc, actDiscText, actAbort, actAutoCq, "Fixtexte
// senden", actTxId, callbook buttons.
QString Describe(const TMnuBtnStateRec& rec) {
    // An empty optional means Evaluate did not set the flag, shown as '-'. For example, the Other
    // window yields eleven dashes.
    auto chr = [](std::optional<bool> bol) { return !bol ? QChar('-') : *bol ? '1' : '0'; };
    // Uses find rather than operator[], so an action Evaluate left out stays distinguishable from
    // one set to false.
    auto action = [&](A id) -> std::optional<bool> {
        const auto it = rec.mapActions.find(id);
        return it == rec.mapActions.end() ? std::nullopt : std::optional<bool>(it->second);
    };
    QString str;
    // The code has eight columns from kColumns, then three trailing flags. The "TRBCDdAaFIc"
    // header comments in the data slots line up with these eleven characters.
    for (const QList<A>& lisIds : kColumns) {
        const std::optional<bool> bolFirst = action(lisIds.first());
        for (A id : lisIds) {
            // The ids in a column must agree. If actRx and actRxText differ, the whole code
            // becomes a message that matches no expected string, so the row fails.
            if (action(id) != bolFirst) {
                return QStringLiteral("actRx and actRxText differ");
            }
        }
        str += chr(bolFirst);
    }
    // bolFixMenu also goes through chr, so an unset menu flag shows as '-', as in every FEC and
    // ARQ row.
    str += chr(rec.bolFixMenu);
    str += chr(action(A::actTxId));
    str += chr(rec.bolCallbookButtons);
    return str;
}

TMnuBtnInputRec Hf(int intPrompt, int intMode, bool bolTx, bool bolDuplex = false,
                   bool bolConverse = false, bool bolHfConnected = false) {
    TMnuBtnInputRec rec;
    rec.enuWindow = TTermWindow::Hf;
    // Narrowed to the byte fields; the rows only pass prompts 0 to 6 and modes 1 to 8.
    rec.bytPrompt = static_cast<std::uint8_t>(intPrompt);
    rec.bytMode = static_cast<std::uint8_t>(intMode);
    rec.bolTx = bolTx;
    rec.bolDuplex = bolDuplex;
    rec.bolConverse = bolConverse;
    rec.bolHfConnected = bolHfConnected;
    return rec;
}

TMnuBtnInputRec Pr(int intChannel, bool bolConnected, bool bolConverse) {
    TMnuBtnInputRec rec;
    rec.enuWindow = TTermWindow::Pr;
    // The prompt is fixed; only the channel, its connection and converse vary between the
    // packet-radio rows.
    rec.bytPrompt = 10;
    rec.intPrChannel = intChannel;
    rec.bolPrChannelConnected = bolConnected;
    rec.bolConverse = bolConverse;
    // What the HF rows would decide must not leak into the packet-radio rules.
    rec.bolTx = true;
    return rec;
}

} // namespace

// Registers the input record with Qt's meta-type system, which QTest::addColumn needs to hold it
// in a data row.
Q_DECLARE_METATYPE(TMnuBtnInputRec)

class TstMnuBtnLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modeTable_data() {
        QTest::addColumn<TMnuBtnInputRec>("recIn");
        QTest::addColumn<QString>("strExpected");
        //                                                            TRBCDdAaFIc
        // FEC (mode 4 or 5): wins over every prompt rule, even AMTOR monitor and CW.
        QTest::newRow("fec rx") << Hf(1, 4, false) << "11000000-11";
        // FEC transmit swaps TX off and enables RX, Disconnect, its text variant and Abort; the
        // fixed-text menu stays unset.
        QTest::newRow("fec tx") << Hf(1, 4, true) << "01001110-11";
        QTest::newRow("dovrix fec tx at amtor monitor") << Hf(3, 5, true) << "01001110-11";
        QTest::newRow("fec at cw, converse, connected")
            << Hf(5, 5, false, false, true, true) << "11000000-11";
        // ARQ (mode 2 or 3): duplex acts like TX for changeover, break-in and disconnect.
        QTest::newRow("arq rx") << Hf(1, 2, false) << "00100010-11";
        QTest::newRow("arq tx") << Hf(1, 2, true) << "01001110-11";
        QTest::newRow("arq rx duplex") << Hf(2, 3, false, true) << "01101110-11";
        QTest::newRow("arq tx duplex") << Hf(2, 3, true, true) << "01101110-11";
        QTest::newRow("arq at cw prompt") << Hf(5, 3, false) << "00100010-11";
        // CW prompt: everything but transmit and connect; abort follows TX.
        QTest::newRow("cw rx") << Hf(5, 1, false) << "01101101111";
        QTest::newRow("cw tx") << Hf(5, 6, true) << "01101111111";
        // AMTOR monitor: nothing, the fixed-text menu included.
        QTest::newRow("amtor monitor") << Hf(3, 1, false, true, true, true) << "00000000001";
        QTest::newRow("amtor monitor tx") << Hf(3, 7, true) << "00000000001";
        // Otherwise.
        QTest::newRow("dovrix standby converse") << Hf(1, 1, false, false, true) << "10110001111";
        QTest::newRow("dovrix standby command") << Hf(1, 1, false) << "10010001101";
        // The two rows differ only in Disconnect and its text variant, which need bolHfConnected.
        QTest::newRow("amtor tx connected") << Hf(2, 6, true, false, true, true) << "01011110111";
        QTest::newRow("amtor tx unconnected") << Hf(2, 6, true, false, true) << "01010010111";
        QTest::newRow("amtor rx connected converse")
            << Hf(2, 1, false, false, true, true) << "10110001111";
        QTest::newRow("rtty tx") << Hf(4, 1, true) << "01001110101";
        QTest::newRow("psk31 rx converse") << Hf(6, 1, false, false, true) << "10000001111";
        // Prompt 0 still gets the generic row: TX, AutoCq, TxId and callbook on, fixed-text menu
        // off without converse.
        QTest::newRow("unknown prompt") << Hf(0, 1, false) << "10000001101";
        // Duplex changes nothing outside ARQ; the code equals the RTTY transmit row.
        QTest::newRow("psk31 tx duplex ignored") << Hf(6, 8, true, true) << "01001110101";
    }
    void modeTable() {
        QFETCH(TMnuBtnInputRec, recIn);
        QFETCH(QString, strExpected);
        QCOMPARE(Describe(TMnuBtnLogic::Evaluate(recIn)), strExpected);
    }

    void packetRadio_data() {
        QTest::addColumn<TMnuBtnInputRec>("recIn");
        QTest::addColumn<QString>("strExpected");
        //                                                            TRBCDdAaFIc
        QTest::newRow("channel free") << Pr(3, false, false) << "00010000100";
        QTest::newRow("channel connected") << Pr(3, true, false) << "00001100100";
        QTest::newRow("channel 10 connected") << Pr(10, true, true) << "00001100100";
        QTest::newRow("monitor converse") << Pr(0, false, true) << "00001000100";
        QTest::newRow("monitor") << Pr(0, false, false) << "00000000100";
        QTest::newRow("dx view reported connected") << Pr(11, true, false) << "00000000100";
    }
    void packetRadio() {
        QFETCH(TMnuBtnInputRec, recIn);
        QFETCH(QString, strExpected);
        QCOMPARE(Describe(TMnuBtnLogic::Evaluate(recIn)), strExpected);
    }

    void otherWindowKeepsTerminalActions() {
        // An FEC transmit input, which enables actions in the HF window, must leave every flag
        // unset once the window is Other.
        TMnuBtnInputRec rec = Hf(1, 4, true);
        rec.enuWindow = TTermWindow::Other;
        QCOMPARE(Describe(TMnuBtnLogic::Evaluate(rec)), QStringLiteral("-----------"));
    }

    void alwaysRules_data() {
        QTest::addColumn<int>("intWindow");
        QTest::addColumn<bool>("bolHfConnected");
        QTest::addColumn<bool>("bolSwitches"); // listen, scan, box, duplex
        QTest::addColumn<bool>("bolLevel3");
        // Listen, scan, box and duplex follow only the window, being on just in HF. Level 3
        // additionally needs HF without a connection.
        QTest::newRow("hf") << int(TTermWindow::Hf) << false << true << true;
        QTest::newRow("hf connected") << int(TTermWindow::Hf) << true << true << false;
        QTest::newRow("pr") << int(TTermWindow::Pr) << false << false << false;
        QTest::newRow("other") << int(TTermWindow::Other) << false << false << false;
    }
    void alwaysRules() {
        QFETCH(int, intWindow);
        QFETCH(bool, bolHfConnected);
        QFETCH(bool, bolSwitches);
        QFETCH(bool, bolLevel3);
        // Every mode row: the switches do not depend on it.
        for (int intMode : {1, 2, 4}) {
            TMnuBtnInputRec rec = Hf(1, intMode, false, false, false, bolHfConnected);
            rec.enuWindow = static_cast<TTermWindow>(intWindow);
            const TMnuBtnStateRec out = TMnuBtnLogic::Evaluate(rec);
            for (A id : {A::actListen, A::actScan, A::actBox, A::actDovrixDuplex}) {
                // at() throws std::out_of_range if Evaluate left the id out, so these actions must
                // be present for every window, not only where enabled.
                QCOMPARE(out.mapActions.at(id), bolSwitches);
            }
            QCOMPARE(out.mapActions.at(A::actDovrixL3), bolLevel3);
        }
    }

    void nothingWhileEnding() {
        TMnuBtnInputRec rec = Hf(1, 1, false);
        // bolExitPrg overrides everything: even a plain HF standby input yields an empty map with
        // both flags false.
        rec.bolExitPrg = true;
        const TMnuBtnStateRec out = TMnuBtnLogic::Evaluate(rec);
        QVERIFY(out.mapActions.empty());
        QVERIFY(!out.bolFixMenu);
        QVERIFY(!out.bolCallbookButtons);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since the logic needs no widgets.
// The .moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TstMnuBtnLogic)
#include "tst_TMnuBtnLogic.moc"
