/*
 * Tests TMacroExpander, which turns %name% macros in a text into values read from a TKtrState, a
 * TAfuClock and a macro source, in send, preview and display modes. For each test, init builds a
 * fresh state, clock, TMacroSourceDouble and expander, and cleanup destroys them again. The source
 * records every action a control macro asks for, so the tests can check that side effects happen
 * only in send mode and in the order the text gives. Whole-text expansion is checked for blank
 * dropping, unknown names, and for output ending at change-over or QRT. The static helpers that
 * remove transmit macros and convert between line breaks, %cr% and '#' are checked too, partly
 * against NaiveStrip from TMacroSourceDouble.h.
 */
#include "link/KtrTables.h"
#include "link/TKtrState.h"
#include "support/TAfuClock.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMacroSourceDouble.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The CR LF pair that %cr% sends and display shows, and that change-over and QRT append when they
// end the text.
const QString kCrLf = QStringLiteral("\r\n");
// Distinct control characters, so each control macro shows which one it sent.
constexpr std::uint8_t kBk = 25;
constexpr std::uint8_t kCho = 23;
constexpr std::uint8_t kQrt = 4;

// Wraps one control byte as a one-character string, so expected texts can be built from the same
// constants that init puts into arrCtrlChars.
QString Chr(std::uint8_t bytCode) {
    return QString(QChar(bytCode));
}

// Removes the leftmost of the three names again and again until none is left.

} // namespace

class TstMacroExpander : public QObject {
    Q_OBJECT

    TKtrState m_state;
    // The clock, source and expander are rebuilt by init for every test, so nothing a test
    // changes, such as the QSO counter or recorded actions, reaches the next one.
    std::unique_ptr<TAfuClock> m_pClock;
    std::unique_ptr<TMacroSourceDouble> m_pSource;
    std::unique_ptr<TMacroExpander> m_pExpander;

    // Short accessors so the test bodies can read Exp() and Src() instead of dereferencing the
    // pointers.
    TMacroExpander& Exp() { return *m_pExpander; }
    TMacroSourceDouble& Src() { return *m_pSource; }

private Q_SLOTS:
    // Qt's test mode moves the standard writable locations to test directories, so nothing read or
    // written through QStandardPaths touches the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        // m_state is a plain member and not rebuilt, so it is reset here; otherwise a prompt, mode
        // code or TX flag set by txMacro would stay for the next test.
        m_state = TKtrState();
        m_state.bytModel = 3;
        m_state.strFirmware = QStringLiteral("3.7a");
        m_state.strBios = QStringLiteral("1.40");
        // An 8-bit call; the mycallonly row expects the byte back as the matching Latin-1
        // character.
        m_state.strMyCall = QByteArray("DL\xC4X-7");
        m_state.bytPrompt = 1;
        m_state.bytModeCode = 1;
        // Order matters to the tests: %bk% must send the first entry, %chov% the second and %qrt%
        // the fourth.
        m_state.arrCtrlChars = {kBk, kCho, 22, kQrt};
        m_pClock = std::make_unique<TAfuClock>();
        // Real-time clock: a time set in a test stays in its minute for the test's duration.
        m_pClock->SetScale(1.0);
        m_pSource = std::make_unique<TMacroSourceDouble>();
        TMyStationInfo& rec = m_pSource->recStation;
        // Blanks around the call: the mycall rows expect it trimmed to DL1ABC.
        rec.strCall = QStringLiteral(" DL1ABC ");
        // Prefix and suffix are filled, yet valueMacros expects plain DL1ABC, so with the record's
        // default flag they are not applied; myCallAdditions switches them on.
        rec.strAddPre = QStringLiteral("EA8");
        rec.strAddSuf = QStringLiteral("P");
        rec.strSelcall = QStringLiteral("DABC");
        rec.strMail = QStringLiteral("DL1ABC-7");
        rec.strAlias = QStringLiteral("DABC-14");
        rec.strName = QStringLiteral("Hans");
        rec.strQth = QStringLiteral("Kiel");
        rec.strLoc = QStringLiteral("JO54AH");
        // Padded on both sides; the trxqrg row expects it trimmed.
        m_pSource->strLastQrg = QStringLiteral("  14074.000 ");
        // Gives the three-digit form 007 in the qsonum row.
        m_pSource->intQsoCounter = 7;
        // The tests change m_state after this point and expect the change to show
        // (modeFollowsState, txMacro), so the expander reads the state it was given, not a copy
        // made here.
        m_pExpander = std::make_unique<TMacroExpander>(m_state, *m_pClock, *m_pSource);
        // The C locale fixes day and month names and the AM/PM marks to English for the dateTime
        // rows.
        m_pExpander->SetLocale(QLocale::c());
    }

    // The expander goes first, since it was built on the source and clock that follow.
    void cleanup() {
        m_pExpander.reset();
        m_pSource.reset();
        m_pClock.reset();
    }

    // ---- Value macros: the same in every mode, names compared in lower case.
    void valueMacros_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strExpected");
        // Each row is expanded through ExpandMacros in all three modes, with the name in any case.
        QTest::newRow("mycall") << "%mycall%"
                                << "DL1ABC";
        QTest::newRow("MYCALL capitals") << "%MYCALL%"
                                         << "DL1ABC";
        QTest::newRow("MyCall mixed") << "de %MyCall% k"
                                      << "de DL1ABC k";
        QTest::newRow("mycallonly 8-bit") << "%mycallonly%" << QString::fromUtf8("DLÄX-7");
        QTest::newRow("myscall") << "%myscall%"
                                 << "DABC";
        QTest::newRow("mymail") << "%mymail%"
                                << "DL1ABC-7";
        QTest::newRow("myalias") << "%myalias%"
                                 << "DABC-14";
        QTest::newRow("myname") << "%myname%"
                                << "Hans";
        QTest::newRow("myqth") << "%myqth%"
                               << "Kiel";
        QTest::newRow("myloc") << "%myloc%"
                               << "JO54AH";
        // Unlike mycall and trxqrg, the selcall value keeps its blanks.
        QTest::newRow("hisselcall") << "%hisselcall%"
                                    << " QXYZ ";
        QTest::newRow("hisrpt") << "%hisrpt%"
                                << "579";
        QTest::newRow("prgver") << "%prgver%"
                                << "4.0.0";
        QTest::newRow("prgname") << "%prgname%"
                                 << "Veska";
        QTest::newRow("prgautor") << "%prgautor%" << TMacroExpander::ProgramAuthor();
        QTest::newRow("mode") << "%mode%"
                              << "Dovrix";
        QTest::newRow("ktrtyp") << "%ktrtyp%" << ModelName(3);
        QTest::newRow("ktrfirmv") << "%ktrfirmv%"
                                  << "3.7a";
        QTest::newRow("ktrbiosv") << "%ktrbiosv%"
                                  << "1.40";
        QTest::newRow("trxqrg trimmed") << "%trxqrg%"
                                        << "14074.000";
        QTest::newRow("qsonum") << "%qsonum%"
                                << "007";
        // The value contains %qrt%, but a value is inserted as it is and not scanned again: no QRT
        // cut, no action, text unchanged.
        QTest::newRow("value not expanded again") << "%hisname%"
                                                  << "%qrt%x%";
    }
    void valueMacros() {
        QFETCH(QString, strText);
        QFETCH(QString, strExpected);
        Src().hshHfFields[int(THfMacroField::Selcall)] = QStringLiteral(" QXYZ ");
        Src().hshHfFields[int(THfMacroField::RptSent)] = QStringLiteral("579");
        Src().hshHfFields[int(THfMacroField::Name)] = QStringLiteral("%qrt%x%");
        QVERIFY(!TMacroExpander::ProgramAuthor().isEmpty());
        // The same value in every mode; the check after the loop confirms that no value macro
        // records an action.
        for (std::uint8_t bytMode : {kMacroSend, kMacroPreview, kMacroDisplay}) {
            QCOMPARE(Exp().ExpandMacros(strText, bytMode), strExpected);
        }
        QVERIFY(Src().strlActions.isEmpty());
    }

    void modeFollowsState() {
        m_state.bytPrompt = 2;
        m_state.bytModeCode = 2;
        m_state.bolVelmarLayout = true;
        // Both comparisons expand the same name: the first ties the result to OperatingModeText
        // for this state, the second fixes that text for prompt 2, mode code 2 and the Velmar
        // layout.
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("mode"), kMacroSend),
                 OperatingModeText(2, 2, true));
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("mode"), kMacroSend),
                 QStringLiteral("Sitor-ARQ"));
    }

    void myCallAdditions_data() {
        QTest::addColumn<bool>("bolAdd");
        QTest::addColumn<QString>("strPre");
        QTest::addColumn<QString>("strSuf");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("off ignores both") << false << "EA8"
                                          << "P"
                                          << "DL1ABC";
        // Blanks around prefix and suffix are trimmed before the slashes are added.
        QTest::newRow("both") << true << " EA8 "
                              << " P "
                              << "EA8/DL1ABC/P";
        // A slash already present is not doubled: "EA8/" and "/MM" give EA8/DL1ABC/MM.
        QTest::newRow("slashes present") << true << "EA8/"
                                         << "/MM"
                                         << "EA8/DL1ABC/MM";
        // A blank-only suffix counts as empty, so no trailing slash.
        QTest::newRow("prefix only") << true << "OH0"
                                     << "  "
                                     << "OH0/DL1ABC";
        QTest::newRow("suffix only") << true << ""
                                     << "QRP"
                                     << "DL1ABC/QRP";
        QTest::newRow("both empty") << true << ""
                                    << ""
                                    << "DL1ABC";
    }
    void myCallAdditions() {
        QFETCH(bool, bolAdd);
        QFETCH(QString, strPre);
        QFETCH(QString, strSuf);
        QFETCH(QString, strExpected);
        Src().recStation.bolCallAdd = bolAdd;
        Src().recStation.strAddPre = strPre;
        Src().recStation.strAddSuf = strSuf;
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("mycall"), kMacroSend), strExpected);
    }

    // ---- Partner data from the active terminal window.
    void partnerFields_data() {
        QTest::addColumn<int>("intChannel");
        QTest::addColumn<QStringList>("strlExpected"); // call, name, qth, loc
        // HF window is channel 0; only the call is trimmed here, name and QTH keep their blanks.
        QTest::newRow("HF window") << 0 << QStringList{"DK2XY", " Eva", "Bonn ", "JO30"};
        QTest::newRow("PR channel connected")
            << 3 << QStringList{"OE1ZZZ-2", "Karl", "Wien", "JN88EF"};
        // Channel 4 has station fields but no entry in hshPrCalls, so PrChannelConnected is false
        // and all four come out empty.
        QTest::newRow("PR channel not connected") << 4 << QStringList{"", "", "", ""};
        // Channel 255 gives no partner data, even though station fields exist for it.
        QTest::newRow("no terminal window") << 255 << QStringList{"", "", "", ""};
    }
    void partnerFields() {
        QFETCH(int, intChannel);
        QFETCH(QStringList, strlExpected);
        Src().intActiveChannel = intChannel;
        Src().hshHfFields[int(THfMacroField::Call)] = QStringLiteral("  DK2XY ");
        Src().hshHfFields[int(THfMacroField::Name)] = QStringLiteral(" Eva");
        Src().hshHfFields[int(THfMacroField::Qth)] = QStringLiteral("Bonn ");
        Src().hshHfFields[int(THfMacroField::Loc)] = QStringLiteral("JO30");
        Src().hshPrCalls[3] = QStringLiteral("OE1ZZZ-2");
        // The same station fields for all three channels, so only the connected check decides
        // whether they show.
        for (int intCh : {3, 4, 255}) {
            Src().hshPrStationFields[qMakePair(intCh, 7)] = QStringLiteral("Karl");
            Src().hshPrStationFields[qMakePair(intCh, 2)] = QStringLiteral("Wien");
            Src().hshPrStationFields[qMakePair(intCh, 14)] = QStringLiteral("JN88EF");
        }
        const QStringList strlNames{"hiscall", "hisname", "hisqth", "hisloc"};
        for (int n = 0; n < strlNames.size(); ++n) {
            QCOMPARE(Exp().ExpandMacro(strlNames[n], kMacroPreview), strlExpected[n]);
        }
    }

    // ---- Date and time from the program clock.
    void dateTime_data() {
        QTest::addColumn<bool>("bolUtc");
        QTest::addColumn<QDateTime>("dtNow"); // in the zone the macros read
        QTest::addColumn<QString>("strName");
        QTest::addColumn<QString>("strExpected");
        for (bool bolUtc : {false, true}) {
            // The u prefix selects the UTC form; each time is built in the zone that form reads,
            // so both passes expect the same text.
            const QString strU = bolUtc ? QStringLiteral("u") : QString();
            const Qt::TimeSpec enuSpec = bolUtc ? Qt::UTC : Qt::LocalTime;
            const QDateTime dtAfternoon(QDate(2024, 3, 4), QTime(15, 7), enuSpec);
            const QDateTime dtMidnight(QDate(2005, 12, 31), QTime(0, 5), enuSpec);
            const QDateTime dtNoon(QDate(2005, 12, 31), QTime(12, 30), enuSpec);
            const auto row = [&](const char* chrTag, const QDateTime& dt, const char* chrName,
                                 const char* chrExpected) {
                // The "utc " prefix keeps the row names of the two passes distinct.
                QTest::addRow("%s%s %s", bolUtc ? "utc " : "", chrTag, chrName)
                    << bolUtc << dt << strU + QLatin1String(chrName)
                    << QString::fromLatin1(chrExpected);
            };
            row("afternoon", dtAfternoon, "time", "15:07");
            row("afternoon", dtAfternoon, "timeap", "03:07 PM");
            // The 12-hour form writes 12, not 0, for the hour after midnight and for noon: 00:05
            // gives 12:05 AM, 12:30 gives 12:30 PM.
            row("midnight", dtMidnight, "timeap", "12:05 AM");
            row("noon", dtNoon, "timeap", "12:30 PM");
            row("midnight", dtMidnight, "time", "00:05");
            row("afternoon", dtAfternoon, "dayn", "04");
            row("afternoon", dtAfternoon, "dayws", "Mon");
            row("afternoon", dtAfternoon, "daywl", "Monday");
            row("afternoon", dtAfternoon, "monthn", "03");
            row("afternoon", dtAfternoon, "monthws", "Mar");
            row("afternoon", dtAfternoon, "monthwl", "March");
            row("afternoon", dtAfternoon, "years", "24");
            row("afternoon", dtAfternoon, "yearl", "2024");
            row("midnight", dtMidnight, "years", "05");
            row("midnight", dtMidnight, "dayws", "Sat");
            row("midnight", dtMidnight, "monthwl", "December");
        }
    }
    void dateTime() {
        QFETCH(bool, bolUtc);
        QFETCH(QDateTime, dtNow);
        QFETCH(QString, strName);
        QFETCH(QString, strExpected);
        // The zone already sits in dtNow, so the flag is only part of the row name.
        Q_UNUSED(bolUtc);
        m_pClock->SetNow(dtNow);
        QCOMPARE(Exp().ExpandMacro(strName, kMacroDisplay), strExpected);
        // The upper-case name in send mode must give the same text as the lower-case one in
        // display mode.
        QCOMPARE(Exp().ExpandMacro(strName.toUpper(), kMacroSend), strExpected);
    }

    void localAndUtcDiffer() {
        // Local macros read local time, the u-macros UTC, from the same instant.
        const QDateTime dtNow(QDate(2024, 6, 1), QTime(10, 20), Qt::UTC);
        m_pClock->SetNow(dtNow);
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("utime"), kMacroSend), QStringLiteral("10:20"));
        // The expected local text is computed from the same instant, so the test holds in any
        // local zone.
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("time"), kMacroSend),
                 dtNow.toLocalTime().time().toString(QStringLiteral("HH:mm")));
    }

    void qsoTime_data() {
        QTest::addColumn<bool>("bolOpen");
        QTest::addColumn<int>("intSecsAgo");
        QTest::addColumn<QString>("strExpected");
        // With no open log entry the result is empty, whatever the start time.
        QTest::newRow("no entry open") << false << 600 << "";
        QTest::newRow("just started") << true << 0 << "0";
        // Whole minutes, rounded down: 90 min 30 s gives 90.
        QTest::newRow("90.5 minutes") << true << 90 * 60 + 30 << "90";
        // Not wrapped at a day: 25 h gives 25 * 60 = 1500.
        QTest::newRow("beyond a day") << true << 25 * 3600 << "1500";
        // A start 5 min in the future gives 0, not a negative count.
        QTest::newRow("start in the future") << true << -300 << "0";
    }
    void qsoTime() {
        QFETCH(bool, bolOpen);
        QFETCH(int, intSecsAgo);
        QFETCH(QString, strExpected);
        const QDateTime dtNow(QDate(2024, 6, 1), QTime(10, 20), Qt::UTC);
        m_pClock->SetNow(dtNow);
        Src().recLog.bolOpen = bolOpen;
        Src().recLog.dtStart = dtNow.addSecs(-intSecsAgo);
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("qsotime"), kMacroSend), strExpected);
    }

    void qsoNumber_data() {
        QTest::addColumn<int>("intCounter");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("0") << 0 << "000";
        QTest::newRow("7") << 7 << "007";
        QTest::newRow("42") << 42 << "042";
        QTest::newRow("123") << 123 << "123";
        QTest::newRow("1234") << 1234 << "1234";
        // The sign goes before the padding: -5 gives -005.
        QTest::newRow("-5") << -5 << "-005";
        // The smallest int comes out in full, without padding.
        QTest::newRow("min int") << std::numeric_limits<int>::min() << "-2147483648";
    }
    void qsoNumber() {
        QFETCH(int, intCounter);
        QFETCH(QString, strExpected);
        Src().intQsoCounter = intCounter;
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("qsonum"), kMacroSend), strExpected);
    }

    // ---- Control macros in the three modes.
    void controlMacros_data() {
        QTest::addColumn<QString>("strName");
        QTest::addColumn<int>("intMode");
        QTest::addColumn<QString>("strExpected");
        QTest::addColumn<QStringList>("strlActions");
        // One control macro: what send mode returns, the actions it records there, and the
        // bracketed label preview shows.
        struct TRow {
            const char* chrName;
            QString strSend;
            QStringList strlSendActions;
            const char* chrLabel;
        };
        const QList<TRow> lisRows{
            {"chov", Chr(kCho), {}, "[CHANGE OVER]"},
            {"qrt", Chr(kQrt), {}, "[QRT]"},
            {"bk", Chr(kBk), {}, "[BREAK IN]"},
            {"cr", kCrLf, {}, "[CR]"},
            {"loggo", "", {"loggo"}, "[LOG GO]"},
            {"logend", "", {"logend"}, "[LOG END]"},
            {"incqso", "", {"inc"}, "[INC QSO]"},
            {"decqso", "", {"dec"}, "[DEC QSO]"},
            {"clrqsoinfo", "", {"clr"}, "[CLR QSO-INFO]"},
            {"winhf", "", {"show hf"}, "[SHOW HF-WINDOW]"},
            {"winpr", "", {"show pr"}, "[SHOW PR-WINDOW]"},
            {"winaprs", "", {"show aprs"}, "[SHOW APRS-WINDOW]"},
            {"cmdon", "", {}, "[CMD OPEN]"},
            {"cmdoff", "", {}, "[CMD CLOSE]"},
            {"tx", "U 1\n\r", {}, "[TRX EIN]"},
        };
        // Four rows per macro: only send mode records actions; preview always shows the label;
        // display shows the label too, except %cr%, which breaks the line; mode 7 acts like
        // display.
        for (const TRow& row : lisRows) {
            QTest::addRow("%s send", row.chrName)
                << row.chrName << 0 << row.strSend << row.strlSendActions;
            QTest::addRow("%s preview", row.chrName)
                << row.chrName << 1 << QString::fromLatin1(row.chrLabel) << QStringList();
            const QString strDisplay =
                qstrcmp(row.chrName, "cr") == 0 ? kCrLf : QString::fromLatin1(row.chrLabel);
            QTest::addRow("%s display", row.chrName)
                << row.chrName << 2 << strDisplay << QStringList();
            QTest::addRow("%s mode 7 acts as display", row.chrName)
                << row.chrName << 7 << strDisplay << QStringList();
        }
        // An unknown name comes back inside question marks in every mode, with no action.
        QTest::newRow("unknown send") << "foo" << 0 << "?foo?" << QStringList();
        QTest::newRow("unknown preview") << "foo" << 1 << "?foo?" << QStringList();
        QTest::newRow("unknown display") << "foo" << 2 << "?foo?" << QStringList();
        // ExpandMacro keeps the case of an unknown name; through ExpandMacros it comes back
        // lower-cased (see the unknown row of expandTexts).
        QTest::newRow("unknown keeps its case") << "Foo Bar" << 2 << "?Foo Bar?" << QStringList();
        // The blank is part of the name, so " mycall" is unknown.
        QTest::newRow("names are not trimmed") << " mycall" << 0 << "? mycall?" << QStringList();
        QTest::newRow("empty name") << "" << 0 << "??" << QStringList();
    }
    void controlMacros() {
        QFETCH(QString, strName);
        QFETCH(int, intMode);
        QFETCH(QString, strExpected);
        QFETCH(QStringList, strlActions);
        m_pClock->SetScale(0.01);
        QCOMPARE(Exp().ExpandMacro(strName, std::uint8_t(intMode)), strExpected);
        QCOMPARE(Src().strlActions, strlActions);
    }

    void counterMacrosMoveTheCounter() {
        // From 7: up, up, down, up gives 9.
        Exp().ExpandMacros(QStringLiteral("%incqso%%incqso%%decqso%%incqso%"), kMacroSend);
        QCOMPARE(Src().intQsoCounter, 9);
        // The increase runs before %qsonum% in the same text, so 9 becomes 10 and shows as 010.
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%incqso%nr %qsonum%"), kMacroSend),
                 QStringLiteral("nr 010"));
        // Preview records nothing, so the counter stays at 10.
        Exp().ExpandMacros(QStringLiteral("%incqso%%decqso%"), kMacroPreview);
        QCOMPARE(Src().intQsoCounter, 10);
    }

    void commandFlag() {
        QVERIFY(!Exp().CmdFlag());
        // Preview and display leave the command flag alone.
        Exp().ExpandMacros(QStringLiteral("%cmdon%"), kMacroPreview);
        Exp().ExpandMacros(QStringLiteral("%cmdon%"), kMacroDisplay);
        QVERIFY(!Exp().CmdFlag());
        // %cmdon% sets the flag in send mode and leaves no text; the blank after it is dropped,
        // and MYCALL without percent signs is plain text.
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%cmdon% MYCALL"), kMacroSend),
                 QStringLiteral("MYCALL"));
        QVERIFY(Exp().CmdFlag());
        // Not even %cmdoff% clears the flag outside send mode; ClearCmdFlag does.
        Exp().ExpandMacros(QStringLiteral("%cmdoff%"), kMacroPreview);
        QVERIFY(Exp().CmdFlag());
        Exp().ClearCmdFlag();
        QVERIFY(!Exp().CmdFlag());
        // On and off in one send text leave the flag cleared.
        Exp().ExpandMacros(QStringLiteral("%cmdon%x%cmdoff%"), kMacroSend);
        QVERIFY(!Exp().CmdFlag());
    }

    void windowMacroWaitsAfterShowing() {
        m_pClock->SetScale(0.01);
        int intDepthSeen = -1;
        // The zero timer can only fire while an event loop runs, so it fires inside the wait that
        // follows showing the window and records wait depth 1; after the expansion the depth is
        // back to 0.
        Src().fnOnShow = [&] {
            QTimer::singleShot(0, [&] { intDepthSeen = m_pClock->WaitDepth(); });
        };
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%winpr%text"), kMacroSend),
                 QStringLiteral("text"));
        QCOMPARE(intDepthSeen, 1);
        QCOMPARE(m_pClock->WaitDepth(), 0);
        QCOMPARE(Src().strlActions, QStringList{"show pr"});
    }

    void txMacro_data() {
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<int>("intModeCode");
        QTest::addColumn<bool>("bolTx");
        QTest::addColumn<bool>("bolAmber");
        QTest::addColumn<QString>("strExpected");
        // %tx% depends on prompt, mode code, TX flag and Amber mode; preview always gives the
        // label.
        QTest::newRow("command prompt") << 1 << 1 << false << false << "U 1\n\r";
        QTest::newRow("command prompt, KTR-Amber mode") << 1 << 1 << false << true << "U\n\r";
        QTest::newRow("AMTOR prompt") << 2 << 1 << false << false << "FEC\n\r";
        QTest::newRow("RTTY prompt") << 4 << 6 << false << false << Chr(kCho);
        QTest::newRow("packet prompt") << 10 << 1 << false << false << Chr(kCho);
        // Mode code 7 at the command prompt sends the same as mode code 1.
        QTest::newRow("listen mode code") << 1 << 7 << false << false << "U 1\n\r";
        // With an ARQ or FEC link running, or the TX flag set, %tx% sends nothing.
        QTest::newRow("AMTOR ARQ running") << 1 << 2 << false << false << "";
        QTest::newRow("Dovrix ARQ running") << 1 << 3 << false << false << "";
        QTest::newRow("AMTOR FEC running") << 2 << 4 << false << false << "";
        QTest::newRow("Dovrix FEC running") << 1 << 5 << false << false << "";
        QTest::newRow("TX flag set") << 1 << 1 << true << false << "";
    }
    void txMacro() {
        QFETCH(int, intPrompt);
        QFETCH(int, intModeCode);
        QFETCH(bool, bolTx);
        QFETCH(bool, bolAmber);
        QFETCH(QString, strExpected);
        m_state.bytPrompt = std::uint8_t(intPrompt);
        m_state.bytModeCode = std::uint8_t(intModeCode);
        m_state.bolTx = bolTx;
        m_state.bolAmberMode = bolAmber;
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("tx"), kMacroSend), strExpected);
        QCOMPARE(Exp().ExpandMacro(QStringLiteral("tx"), kMacroPreview),
                 QStringLiteral("[TRX EIN]"));
    }

    // ---- Whole texts.
    void expandTexts_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<int>("intMode");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("plain") << "cq cq" << 0 << "cq cq";
        QTest::newRow("empty") << "" << 0 << "";
        // An empty value drops the one blank that follows it: "Hallo %hisname% ok" gives "Hallo
        // ok".
        QTest::newRow("empty name drops one blank") << "Hallo %hisname% ok" << 0 << "Hallo ok";
        // Only one blank is dropped, so one of the two stays.
        QTest::newRow("only one blank dropped") << "%hisname%  ok" << 1 << " ok";
        QTest::newRow("blank kept after a value") << "%myname% ok" << 1 << "Hans ok";
        QTest::newRow("leading blank kept") << " ok" << 1 << " ok";
        // Two empty values in a row drop only the single blank after them.
        QTest::newRow("two empty values in a row") << "%hisname%%hisqth% ok" << 2 << "ok";
        QTest::newRow("empty then value") << "%hisname%%myname% ok" << 2 << "Hans ok";
        // The blank before an empty value stays.
        QTest::newRow("blank before empty value stays") << "a %hisname%" << 0 << "a ";
        // A control macro whose label is shown keeps the blank after it.
        QTest::newRow("action macro drops a blank") << "%loggo% text" << 1 << "[LOG GO] text";
        // %chov% ends the text: its output is followed by CR LF and the rest, including %qrt%, is
        // dropped.
        QTest::newRow("chov send") << "73 %chov% rest %qrt%" << 0 << "73 " + Chr(kCho) + kCrLf;
        QTest::newRow("chov preview") << "73 %chov% rest" << 1 << "73 [CHANGE OVER]" + kCrLf;
        QTest::newRow("chov display") << "73 %chov% rest" << 2 << "73 [CHANGE OVER]" + kCrLf;
        QTest::newRow("CHOV in capitals ends too") << "a%CHOV%b" << 0 << "a" + Chr(kCho) + kCrLf;
        // %qrt% ends the text as well, so %mycall% after it is never expanded.
        QTest::newRow("qrt send") << "sk %qrt%%mycall%" << 0 << "sk " + Chr(kQrt) + kCrLf;
        QTest::newRow("qrt preview") << "sk %qrt%" << 1 << "sk [QRT]" + kCrLf;
        // %bk% sends its character and the text goes on.
        QTest::newRow("bk does not end") << "%bk%go" << 0 << Chr(kBk) + "go";
        QTest::newRow("cr send") << "a%cr%b" << 0 << "a\r\nb";
        QTest::newRow("cr preview") << "a%cr%b" << 1 << "a[CR]b";
        QTest::newRow("cr display") << "a%cr%b" << 2 << "a\r\nb";
        // A percent with no partner opens an unterminated unknown name that runs to the end: "
        // off" gives "? off?".
        QTest::newRow("single percent") << "50% off" << 0 << "50? off?";
        QTest::newRow("percent at the end") << "50%" << 1 << "50??";
        QTest::newRow("double percent") << "a%%b" << 2 << "a??b";
        // An unterminated known name still expands.
        QTest::newRow("unterminated known name") << "de %mycall" << 0 << "de DL1ABC";
        QTest::newRow("unterminated chov ends") << "x%chov" << 1 << "x[CHANGE OVER]" + kCrLf;
        QTest::newRow("unknown") << "a %Foo% b" << 0 << "a ?foo? b";
        QTest::newRow("three percent") << "%mycall%%" << 0 << "DL1ABC??";
        QTest::newRow("name with a line break") << "%my\r\ncall%" << 0 << "?my\r\ncall?";
        // The empty %hiscall% takes the blank before "de", the empty %hisname% the blank before
        // "pse".
        QTest::newRow("mixed") << "%hiscall% de %mycall% %hisname% pse k" << 1 << "de DL1ABC pse k";
    }
    void expandTexts() {
        QFETCH(QString, strText);
        QFETCH(int, intMode);
        QFETCH(QString, strExpected);
        QCOMPARE(Exp().ExpandMacros(strText, std::uint8_t(intMode)), strExpected);
    }

    void sideEffectsOnlyWhenSending() {
        m_pClock->SetScale(0.01);
        const QString strText = QStringLiteral(
            "%loggo%%incqso%%winhf%%clrqsoinfo%%decqso%%winaprs%%logend%%cmdon%%chov%%loggo%");
        // Modes 1, 2 and 3 are all outside send mode: no action, no command flag.
        for (std::uint8_t bytMode : std::initializer_list<std::uint8_t>{1, 2, 3}) {
            Exp().ExpandMacros(strText, bytMode);
        }
        QVERIFY(Src().strlActions.isEmpty());
        QVERIFY(!Exp().CmdFlag());
        // In send mode the actions run in the text's order up to %chov%; the text before it is all
        // macros, so only the change-over and CR LF remain.
        QCOMPARE(Exp().ExpandMacros(strText, kMacroSend), Chr(kCho) + kCrLf);
        // The text after %chov% is dropped, its macros do nothing.
        QCOMPARE(Src().strlActions,
                 (QStringList{"loggo", "inc", "show hf", "clr", "dec", "show aprs", "logend"}));
        QVERIFY(Exp().CmdFlag());
    }

    // ---- Removal of the transmit macros.
    void stripTxMacros_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("none") << "cq de %mycall%"
                              << "cq de %mycall%";
        // Only %tx%, %chov% and %qrt% in lower case are removed; other macros and other cases
        // stay.
        QTest::newRow("each") << "a%tx%b%chov%c%qrt%d"
                              << "abcd";
        QTest::newRow("repeated") << "%tx%%tx%%qrt%%chov%"
                                  << "";
        // Removing %tx% joins the rest into %chov%, which is removed in turn.
        QTest::newRow("nested") << "%ch%tx%ov%"
                                << "";
        QTest::newRow("deeply nested") << "%q%c%t%tx%x%hov%rt%"
                                       << "";
        // The leftmost %tx% goes first; its closing percent is gone with it, so "qrt%" remains.
        QTest::newRow("shared percent, leftmost first") << "%tx%qrt%"
                                                        << "qrt%";
        // %tx% first at index 1 leaves "%tx%%", then at index 0, leaving "%".
        QTest::newRow("shared percent twice") << "%%tx%tx%%"
                                              << "%";
        QTest::newRow("capitals stay") << "%TX%%Qrt%"
                                       << "%TX%%Qrt%";
        QTest::newRow("others stay") << "%bk%%cr%"
                                     << "%bk%%cr%";
        QTest::newRow("unterminated") << "%chov"
                                      << "%chov";
    }
    void stripTxMacros() {
        QFETCH(QString, strText);
        QFETCH(QString, strExpected);
        QCOMPARE(TMacroExpander::StripTxMacros(strText), strExpected);
        // NaiveStrip is checked against the same rows, so the random test below compares with a
        // checked reference.
        QCOMPARE(NaiveStrip(strText), strExpected);
    }

    void stripTxMacrosMatchesRepeatedRemoval() {
        // Random texts over the letters of the three names, against removal one at a time.
        QRandomGenerator rng(4711);
        const QString strAlphabet = QStringLiteral("%%%txchovqr ");
        for (int n = 0; n < 20000; ++n) {
            // Lengths from 1 to 39; the upper bound is exclusive.
            const int intLen = int(rng.bounded(1, 40));
            QString strText;
            for (int i = 0; i < intLen; ++i) {
                strText += strAlphabet.at(int(rng.bounded(strAlphabet.size())));
            }
            QCOMPARE(TMacroExpander::StripTxMacros(strText), NaiveStrip(strText));
        }
    }

    // ---- Break conversions.
    void conversions_data() {
        QTest::addColumn<QString>("strFunction");
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("cr to break") << "CrMacroToBreak"
                                     << "a%cr%b%cr%%cr%"
                                     << "a\r\nb\r\n\r\n";
        // Only the lower-case %cr% is converted.
        QTest::newRow("cr exact lower case") << "CrMacroToBreak"
                                             << "%CR%%Cr%"
                                             << "%CR%%Cr%";
        // One pass: the inner %cr% becomes a break, and the letters around it do not form another
        // %cr%.
        QTest::newRow("cr inside cr") << "CrMacroToBreak"
                                      << "%c%cr%r%"
                                      << "%c\r\nr%";
        QTest::newRow("break to cr") << "BreakToCrMacro"
                                     << "a\r\nb\r\n"
                                     << "a%cr%b%cr%";
        // A lone CR and a CR LF each become one %cr%: "\r\r\n" gives two.
        QTest::newRow("lone CR to cr") << "BreakToCrMacro"
                                       << "a\rb\r\r\n"
                                       << "a%cr%b%cr%%cr%";
        // A lone LF stays; in "\n\r" the LF stays and the CR that follows alone becomes %cr%.
        QTest::newRow("lone LF stays") << "BreakToCrMacro"
                                       << "a\nb\n\r"
                                       << "a\nb\n%cr%";
        // Each '#' is one break, so "##" gives two.
        QTest::newRow("hash to break") << "HashToBreak"
                                       << "#a##b"
                                       << "\r\na\r\n\r\nb";
        // CR LF and a lone CR become '#'; a lone LF stays.
        QTest::newRow("break to hash") << "BreakToHash"
                                       << "a\r\nb\rc\nd"
                                       << "a#b#c\nd";
        QTest::newRow("empty") << "BreakToHash"
                               << ""
                               << "";
    }
    void conversions() {
        QFETCH(QString, strFunction);
        QFETCH(QString, strText);
        QFETCH(QString, strExpected);
        QString strResult;
        if (strFunction == QLatin1String("CrMacroToBreak")) {
            strResult = TMacroExpander::CrMacroToBreak(strText);
        } else if (strFunction == QLatin1String("BreakToCrMacro")) {
            strResult = TMacroExpander::BreakToCrMacro(strText);
        } else if (strFunction == QLatin1String("HashToBreak")) {
            strResult = TMacroExpander::HashToBreak(strText);
        } else {
            strResult = TMacroExpander::BreakToHash(strText);
        }
        QCOMPARE(strResult, strExpected);
    }

    void conversionsRoundTrip() {
        // Round trips hold for text with CR LF breaks only; a lone CR would come back as CR LF.
        const QString strText = QStringLiteral("line 1\r\nline 2\r\n\r\nend");
        QCOMPARE(TMacroExpander::CrMacroToBreak(TMacroExpander::BreakToCrMacro(strText)), strText);
        QCOMPARE(TMacroExpander::HashToBreak(TMacroExpander::BreakToHash(strText)), strText);
    }

    // ---- Large and hostile texts: linear work, no crash.
    void largeTexts() {
        const int intCount = 200000;
        // 200000 copies of one value macro expand to 200000 copies of its value.
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%mycall%").repeated(intCount), kMacroPreview),
                 QStringLiteral("DL1ABC").repeated(intCount));
        // Each empty value drops the blank after it, so nothing is left.
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%hisname% ").repeated(intCount), kMacroSend),
                 QString());
        // Only percent signs: every pair is an empty name.
        QCOMPARE(Exp().ExpandMacros(QString(2 * intCount, QLatin1Char('%')), kMacroDisplay),
                 QStringLiteral("??").repeated(intCount));
        // One unterminated name of a million characters.
        const QString strLong = QString(1000000, QLatin1Char('A'));
        // The unterminated name is lower-cased and wrapped in question marks.
        QCOMPARE(Exp().ExpandMacros(QLatin1Char('%') + strLong, kMacroSend),
                 QLatin1Char('?') + strLong.toLower() + QLatin1Char('?'));
        QCOMPARE(Exp().ExpandMacros(QStringLiteral("%loggo%").repeated(intCount), kMacroSend),
                 QString());
        // Each %loggo% in send mode records one action and leaves no text.
        QCOMPARE(Src().strlActions.size(), intCount);
        // Nesting that peels off one layer per removal.
        const QString strNested = QStringLiteral("%ch").repeated(intCount) +
                                  QStringLiteral("%tx%") + QStringLiteral("ov%").repeated(intCount);
        // Removing %tx% joins one %chov% around it, and each removal joins the next, until the
        // text is empty.
        QCOMPARE(TMacroExpander::StripTxMacros(strNested), QString());
        QCOMPARE(TMacroExpander::CrMacroToBreak(QStringLiteral("%cr%").repeated(intCount)),
                 kCrLf.repeated(intCount));
        QCOMPARE(TMacroExpander::BreakToCrMacro(kCrLf.repeated(intCount)),
                 QStringLiteral("%cr%").repeated(intCount));
    }
};

QTEST_GUILESS_MAIN(TstMacroExpander)
#include "tst_TMacroExpander.moc"
