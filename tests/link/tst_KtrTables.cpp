/*
 * Runs data-driven checks of the free functions in KtrTables against fixed expectations: prompt
 * codes from bytes and back, names and enter commands of prompts, decoding of a status byte into
 * link state, mode and direction, operating mode texts, and model lookups by number, letter and
 * banner. Each data function supplies rows that the matching test fetches and compares, so a new
 * case is one more newRow line.
 */
#include "link/KtrTables.h"

#include <QTest>

class TstKtrTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void promptFromByte_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("code");
        QTest::newRow("0x20 command level") << 0x20 << 1;
        QTest::newRow("0x23 RTTY") << 0x23 << 4;
        QTest::newRow("0x25 PSK31") << 0x25 << 6;
        // 0x26 matches several masks, and the expected code 5 shows that the last matching mask
        // decides, not the first.
        QTest::newRow("0x26: last matching mask 0x24") << 0x26 << 5;
        // 0x27 matches every mask from 0x20 to 0x25, and the expected result is the code of the
        // last one, 6.
        QTest::newRow("0x27: masks 0x20..0x25 all match") << 0x27 << 6;
        QTest::newRow("0x40 TRX") << 0x40 << 7;
        QTest::newRow("0x60 SYS") << 0x60 << 8;
        QTest::newRow("0xA0 PAC") << 0xA0 << 10;
        QTest::newRow("0xC0 RCU") << 0xC0 << 11;
        QTest::newRow("0xE0 FAX") << 0xE0 << 12;
        QTest::newRow("0xFF: every mask, FAX last") << 0xFF << 12;
        // Bytes that match no mask give code 0.
        QTest::newRow("0x10 no mask") << 0x10 << 0;
        QTest::newRow("0x00 no mask") << 0x00 << 0;
    }
    void promptFromByte() {
        QFETCH(int, byte);
        QFETCH(int, code);
        QCOMPARE(int(PromptFromByte(std::uint8_t(byte))), code);
    }

    // Every code from 0 to kPromptCount - 1, including 0, must survive PromptByte followed by
    // PromptFromByte unchanged.
    void promptByteRoundTrips() {
        for (int n = 0; n < kPromptCount; ++n) {
            QCOMPARE(int(PromptFromByte(PromptByte(std::uint8_t(n)))), n);
        }
    }

    // Code 0 and code 13, which is past the last one, give an empty name; the second argument
    // changes the name of code 2 from AMTOR to SITOR.
    void promptNames() {
        QCOMPARE(PromptName(0, false), QString());
        QCOMPARE(PromptName(1, false), QString("CMD"));
        QCOMPARE(PromptName(2, false), QString("AMTOR"));
        QCOMPARE(PromptName(2, true), QString("SITOR"));
        QCOMPARE(PromptName(10, false), QString("PAC"));
        QCOMPARE(PromptName(13, false), QString());
        QCOMPARE(PromptEnterCommand(1), QString("DV"));
        QCOMPARE(PromptEnterCommand(4), QString("BAUD"));
        QCOMPARE(PromptEnterCommand(6), QString("PSKT"));
        QCOMPARE(PromptEnterCommand(0), QString());
    }

    void statusByte_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("modeName");
        QTest::addColumn<QString>("txrx");
        QTest::newRow("0x2A") << 0x2A << "TRAFFIC" << 3 << "DOVRIX-ARQ"
                              << "RX";
        QTest::newRow("0x8A") << 0x8A << "TRAFFIC" << 1 << "STANDBY"
                              << "TX";
        // 0x8A reports TX but 0x80 reports RX, so bit 7 set does not by itself make IsTx true.
        QTest::newRow("0x80 bit 7 alone is RX") << 0x80 << "ERROR" << 1 << "STANDBY"
                                                << "RX";
        QTest::newRow("0x17") << 0x17 << "STBY" << 2 << "AMTOR-ARQ"
                              << "RX";
        QTest::newRow("0xFE") << 0xFE << "SYNCH" << 8 << "BUSY"
                              << "TX";
        QTest::newRow("0x45") << 0x45 << "PHASE" << 5 << "DOVRIX-FEC"
                              << "RX";
    }
    void statusByte() {
        QFETCH(int, status);
        QFETCH(QString, link);
        QFETCH(int, mode);
        QFETCH(QString, modeName);
        QFETCH(QString, txrx);
        const auto bytStatus = std::uint8_t(status);
        QCOMPARE(LinkStateName(bytStatus), link);
        QCOMPARE(int(ModeCode(bytStatus)), mode);
        QCOMPARE(ModeName(ModeCode(bytStatus), false), modeName);
        QCOMPARE(TxRxName(IsTx(bytStatus)), txrx);
    }

    // The flag switches the AMTOR names to SITOR; mode 6 with the flag is "RTTY/CW", and mode 0
    // has no name.
    void modeNamesVelmar() {
        QCOMPARE(ModeName(2, true), QString("SITOR-ARQ"));
        QCOMPARE(ModeName(4, false), QString("AMTOR-FEC"));
        QCOMPARE(ModeName(4, true), QString("SITOR-FEC"));
        QCOMPARE(ModeName(6, true), QString("RTTY/CW"));
        QCOMPARE(ModeName(0, false), QString());
    }

    void operatingMode_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("velmar");
        QTest::addColumn<QString>("text");
        QTest::newRow("Dovrix ARQ") << 1 << 3 << false << "Dovrix-ARQ";
        QTest::newRow("Dovrix FEC") << 1 << 5 << false << "Dovrix-FEC";
        QTest::newRow("Amtor ARQ (mode 2)") << 2 << 2 << false << "Amtor-ARQ";
        QTest::newRow("Sitor FEC in Velmar") << 2 << 4 << true << "Sitor-FEC";
        QTest::newRow("monitor") << 3 << 1 << false << "Amtor-Monitor";
        QTest::newRow("monitor Velmar") << 3 << 7 << true << "Sitor-Monitor";
        // Prompt 4 gives only "RTTY", whatever mode comes with it.
        QTest::newRow("RTTY ignores mode 6") << 4 << 6 << false << "RTTY";
        QTest::newRow("PSK31") << 6 << 1 << false << "PSK31";
        QTest::newRow("packet radio") << 10 << 1 << false << "Packet Radio";
        // Prompt 0 gives "ERROR", while prompt 7 gives an empty text and prompt 8 only the suffix,
        // so these rows pin down three different outcomes when there is no base name.
        QTest::newRow("unknown prompt") << 0 << 1 << false << "ERROR";
        QTest::newRow("TRX has no base") << 7 << 1 << false << "";
        QTest::newRow("no base, only suffix") << 8 << 3 << false << "-ARQ";
        QTest::newRow("FAX") << 12 << 8 << false << "FAX";
    }
    void operatingMode() {
        QFETCH(int, prompt);
        QFETCH(int, mode);
        QFETCH(bool, velmar);
        QFETCH(QString, text);
        QCOMPARE(OperatingModeText(std::uint8_t(prompt), std::uint8_t(mode), velmar), text);
    }

    void models() {
        // Model 0 has the name "unbekannt"; ModelFromLetter ignores case ('b' equals 'B'), gives 0
        // for 'X' and -1 for 'Z', so 0 and -1 are different results.
        QCOMPARE(ModelName(0), QString("unbekannt"));
        QCOMPARE(ModelName(3), QString("KTR-Ember"));
        QCOMPARE(ModelName(11), QString("KTR-Amber"));
        QCOMPARE(ModelFromLetter('B'), 3);
        QCOMPARE(ModelFromLetter('b'), 3);
        QCOMPARE(ModelFromLetter('X'), 0);
        QCOMPARE(ModelFromLetter('L'), 10);
        QCOMPARE(ModelFromLetter('Z'), -1);
        QCOMPARE(int(ModelFromBanner("KTR-Ember V3.8 ready")), 3);
        QCOMPARE(int(ModelFromBanner("KTR-Amber ")), 11);
        QCOMPARE(int(ModelFromBanner("KTR-Iris x")), 7);
        // Needs the blank; the two models without a banner are not recognised.
        QCOMPARE(int(ModelFromBanner("KTR-Ember")), 0);
        QCOMPARE(int(ModelFromBanner("KTR-Kite x")), 0);
        QCOMPARE(int(ModelFromBanner(" KTR-Ember x")), 0);
        // Every model number is checked both ways: a model in this list must be a TRX model and
        // any other must not; only models 1 and 3 have two PR ports.
        const QList<int> lisTrx{1, 3, 5, 6, 7, 8, 9, 10};
        for (int n = 0; n < kModelCount; ++n) {
            QCOMPARE(IsTrxModel(std::uint8_t(n)), lisTrx.contains(n));
            QCOMPARE(HasTwoPrPorts(std::uint8_t(n)), n == 1 || n == 3);
        }
        // A number far past the table is not a TRX model.
        QVERIFY(!IsTrxModel(200));
    }
};

QTEST_GUILESS_MAIN(TstKtrTables)
#include "tst_KtrTables.moc"
