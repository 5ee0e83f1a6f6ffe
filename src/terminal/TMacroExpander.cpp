/*
 * Turns text holding %name% macros into output: ExpandMacros() scans the text, and ExpandMacro()
 * looks up the lowercase name in MacroIds() and passes value ids to ValueMacro() and control ids
 * to ControlMacro(). Values come from the controller state, the clock and IMacroSource. In send
 * mode the control macros give controller characters or act on the source (log, QSO counter,
 * windows, command flag); in the other modes they give bracketed labels. The static helpers
 * convert between "%cr%", "#" and real line breaks and strip the transmit macros. The code relies
 * on the order of TMacroId: value ids lie below kFirstControl, and the date ids form two blocks of
 * kDateCount.
 */
#include "terminal/TMacroExpander.h"

#include "link/KtrTables.h"
#include "link/TKtrState.h"
#include "support/CodePage.h"
#include "support/TAfuClock.h"
#include "terminal/IMacroSource.h"

#include <QHash>
#include <QStringView>

#include <array>

namespace {

// The number of date and time kinds; each exists once in local time and once in UTC.
constexpr int kDateCount = 10;

// Every macro name has an id; the date and time macros come as ten local ones followed by the
// same ten in UTC, and the control macros follow all value macros.
enum TMacroId : int {
    kMyCall,
    kMyCallOnly,
    kMySCall,
    kMyMail,
    kMyAlias,
    kMyName,
    kMyQth,
    kMyLoc,
    kHisCall,
    kHisSelcall,
    kHisName,
    kHisQth,
    kHisLoc,
    kHisRpt,
    kFirstDate,
    // "dayn" is kFirstDate + 2 and "udayn" is kFirstUtcDate + 2, as ValueMacro() subtracts the
    // block start to get the kind.
    kFirstUtcDate = kFirstDate + kDateCount,
    kQsoTime = kFirstUtcDate + kDateCount,
    kPrgVer,
    kPrgName,
    kPrgAutor,
    kMode,
    kKtrTyp,
    kKtrFirmV,
    kKtrBiosV,
    kTrxQrg,
    kQsoNum,
    kFirstControl,
    // kControlLabels is indexed by id minus kFirstControl, so its 15 labels follow the 15 control
    // ids in the same order.
    kTx = kFirstControl,
    kChov,
    kQrt,
    kBk,
    kCr,
    kLogGo,
    kLogEnd,
    kIncQso,
    kDecQso,
    kClrQsoInfo,
    kWinHf,
    kWinPr,
    kWinAprs,
    kCmdOn,
    kCmdOff,
    kMacroCount
};

// Date and time kinds, in the order of their names below.
enum TDateKind : int {
    kTime,
    kTimeAp,
    kDayN,
    kDayWs,
    kDayWl,
    kMonthN,
    kMonthWs,
    kMonthWl,
    kYearS,
    kYearL
};

// The order must match TDateKind, because the kind is the index into this array.
constexpr std::array<const char*, kDateCount> kDateNames{
    "time", "timeap", "dayn", "dayws", "daywl", "monthn", "monthws", "monthwl", "years", "yearl"};

// Labels of the control macros in the preview and display modes.
constexpr std::array<const char*, kMacroCount - kFirstControl> kControlLabels{"[TRX EIN]",
                                                                              "[CHANGE OVER]",
                                                                              "[QRT]",
                                                                              "[BREAK IN]",
                                                                              "[CR]",
                                                                              "[LOG GO]",
                                                                              "[LOG END]",
                                                                              "[INC QSO]",
                                                                              "[DEC QSO]",
                                                                              "[CLR QSO-INFO]",
                                                                              "[SHOW HF-WINDOW]",
                                                                              "[SHOW PR-WINDOW]",
                                                                              "[SHOW APRS-WINDOW]",
                                                                              "[CMD OPEN]",
                                                                              "[CMD CLOSE]"};

const QHash<QString, int>& MacroIds() {
    // Built once, on the first call; the keys are lowercase, and ExpandMacro() lowercases the name
    // before the lookup.
    static const QHash<QString, int> hshIds = [] {
        QHash<QString, int> hsh;
        const auto add = [&hsh](const char* chrName, int intId) {
            hsh.insert(QString::fromLatin1(chrName), intId);
        };
        add("mycall", kMyCall);
        add("mycallonly", kMyCallOnly);
        add("myscall", kMySCall);
        add("mymail", kMyMail);
        add("myalias", kMyAlias);
        add("myname", kMyName);
        add("myqth", kMyQth);
        add("myloc", kMyLoc);
        add("hiscall", kHisCall);
        add("hisselcall", kHisSelcall);
        add("hisname", kHisName);
        add("hisqth", kHisQth);
        add("hisloc", kHisLoc);
        add("hisrpt", kHisRpt);
        for (int n = 0; n < kDateCount; ++n) {
            hsh.insert(QString::fromLatin1(kDateNames[n]), kFirstDate + n);
            // The UTC name is the local one with a "u" in front: "utime" maps to kFirstUtcDate +
            // kTime.
            hsh.insert(QLatin1Char('u') + QString::fromLatin1(kDateNames[n]), kFirstUtcDate + n);
        }
        add("qsotime", kQsoTime);
        add("prgver", kPrgVer);
        add("prgname", kPrgName);
        add("prgautor", kPrgAutor);
        add("mode", kMode);
        add("ktrtyp", kKtrTyp);
        add("ktrfirmv", kKtrFirmV);
        add("ktrbiosv", kKtrBiosV);
        add("trxqrg", kTrxQrg);
        add("qsonum", kQsoNum);
        add("tx", kTx);
        add("chov", kChov);
        add("qrt", kQrt);
        add("bk", kBk);
        add("cr", kCr);
        add("loggo", kLogGo);
        add("logend", kLogEnd);
        add("incqso", kIncQso);
        add("decqso", kDecQso);
        add("clrqsoinfo", kClrQsoInfo);
        add("winhf", kWinHf);
        add("winpr", kWinPr);
        add("winaprs", kWinAprs);
        add("cmdon", kCmdOn);
        add("cmdoff", kCmdOff);
        return hsh;
    }();
    return hshIds;
}

QString TwoDigits(int intValue) {
    // 7 gives "07"; rightJustified() does not cut, so 123 stays "123".
    return QString::number(intValue).rightJustified(2, QLatin1Char('0'));
}

const QString kCrLf = QStringLiteral("\r\n");

// Replaces every CR, and the LF right after it, by a marker.
QString ReplaceBreaks(const QString& strText, const QString& strMarker) {
    QString strResult;
    strResult.reserve(strText.size());
    const qsizetype intSize = strText.size();
    for (qsizetype n = 0; n < intSize; ++n) {
        const QChar chr = strText.at(n);
        // A lone CR becomes the marker too, while a lone LF stays: "a\r\nb\nc\r" with "#" gives
        // "a#b\nc#".
        if (chr == QLatin1Char('\r')) {
            strResult += strMarker;
            if (n + 1 < intSize && strText.at(n + 1) == QLatin1Char('\n')) {
                ++n;
            }
        } else {
            strResult += chr;
        }
    }
    return strResult;
}

} // namespace

TMacroExpander::TMacroExpander(const TKtrState& state, TAfuClock& clock, IMacroSource& source)
    : m_state(state), m_clock(clock), m_source(source) {}

QString TMacroExpander::ProgramAuthor() {
    return QStringLiteral("Veska-Entwicklerteam");
}

QString TMacroExpander::ExpandMacros(const QString& strText, std::uint8_t bytMode) {
    // A copy: a wait of a window macro runs window messages, which may change the caller's text.
    const QString strSource = strText;
    // The caller's text is copied before the scan.
    const qsizetype intSize = strSource.size();
    QString strResult;
    strResult.reserve(intSize);
    bool bolLastEmpty = false;
    qsizetype intPos = 0;
    while (intPos < intSize) {
        // Plain text up to the next "%" is copied; without one the rest of the text is copied and
        // the loop ends.
        qsizetype intPercent = strSource.indexOf(QLatin1Char('%'), intPos);
        if (intPercent < 0) {
            intPercent = intSize;
        }
        qsizetype intFrom = intPos;
        // An empty value takes one following blank with it, so "%hisname% ok" stays tidy.
        if (bolLastEmpty && intFrom < intPercent && strSource.at(intFrom) == QLatin1Char(' ')) {
            // Only one blank is skipped, and only when it comes right after the empty value.
            ++intFrom;
        }
        strResult += QStringView(strSource).mid(intFrom, intPercent - intFrom);
        if (intPercent >= intSize) {
            break;
        }
        // The name runs to the next "%" or to the end of the text.
        const qsizetype intClose = strSource.indexOf(QLatin1Char('%'), intPercent + 1);
        const qsizetype intNameEnd = intClose < 0 ? intSize : intClose;
        const QString strName =
            strSource.mid(intPercent + 1, intNameEnd - intPercent - 1).toLower();
        const QString strValue = ExpandMacro(strName, bytMode);
        bolLastEmpty = strValue.isEmpty();
        strResult += strValue;
        // After %chov% or %qrt% the rest of the text is dropped in every mode and CR LF ends the
        // result: "bye %chov% more" gives "bye " plus the value and CR LF.
        if (strName == QLatin1String("chov") || strName == QLatin1String("qrt")) {
            strResult += kCrLf;
            return strResult;
        }
        intPos = intClose < 0 ? intSize : intClose + 1;
    }
    return strResult;
}

QString TMacroExpander::ExpandMacro(const QString& strName, std::uint8_t bytMode) {
    // Values are inserted as they are: a field holding "%" is never expanded again.
    const auto it = MacroIds().constFind(strName.toLower());
    if (it == MacroIds().constEnd()) {
        // Unknown names come back between question marks, in the case they were written.
        return QLatin1Char('?') + strName + QLatin1Char('?');
    }
    if (it.value() < kFirstControl) {
        return ValueMacro(it.value());
    }
    return ControlMacro(it.value(), bytMode);
}

QString TMacroExpander::ValueMacro(int intId) const {
    // Date ids are handled before the switch, which has no cases for them.
    if (intId >= kFirstDate && intId < kFirstUtcDate) {
        return DateTimeMacro(intId - kFirstDate, false);
    }
    if (intId >= kFirstUtcDate && intId < kFirstUtcDate + kDateCount) {
        return DateTimeMacro(intId - kFirstUtcDate, true);
    }
    switch (intId) {
    case kMyCall:
        return MyCall();
    case kMyCallOnly:
        // The bare call from the controller state, converted from Windows-1252, without the prefix
        // and suffix MyCall() adds.
        return CodePage::Cp1252ToUnicode(m_state.strMyCall);
    case kMySCall:
        return m_source.MyStation().strSelcall;
    case kMyMail:
        return m_source.MyStation().strMail;
    case kMyAlias:
        return m_source.MyStation().strAlias;
    case kMyName:
        return m_source.MyStation().strName;
    case kMyQth:
        return m_source.MyStation().strQth;
    case kMyLoc:
        return m_source.MyStation().strLoc;
    case kHisCall:
    case kHisName:
    case kHisQth:
    case kHisLoc:
        return PartnerField(intId);
    case kHisSelcall:
        return m_source.HfField(THfMacroField::Selcall);
    case kHisRpt:
        return m_source.HfField(THfMacroField::RptSent);
    case kQsoTime:
        return QsoTime();
    case kPrgVer:
        return QStringLiteral("4.0.0");
    case kPrgName:
        return QStringLiteral("Veska");
    case kPrgAutor:
        return ProgramAuthor();
    case kMode:
        return OperatingModeText(m_state.bytPrompt, m_state.bytModeCode, m_state.bolVelmarLayout);
    case kKtrTyp:
        return ModelName(m_state.bytModel);
    case kKtrFirmV:
        return m_state.strFirmware;
    case kKtrBiosV:
        return m_state.strBios;
    case kTrxQrg:
        // Surrounding blanks of the last frequency are removed.
        return m_source.LastQrg().trimmed();
    case kQsoNum:
        return QsoNumber();
    default:
        return QString();
    }
}

QString TMacroExpander::ControlMacro(int intId, std::uint8_t bytMode) {
    // Only send mode acts on the source or the flag; preview and display give labels only.
    if (bytMode != kMacroSend) {
        // Only %cr% differs between preview and display: the display shows a real break.
        if (intId == kCr && bytMode != kMacroPreview) {
            // In preview mode %cr% shows the label "[CR]" instead.
            return kCrLf;
        }
        return QString::fromLatin1(kControlLabels[intId - kFirstControl]);
    }
    switch (intId) {
    case kTx:
        return TxOnText();
    case kChov:
        // A single controller character from the state's control-character table.
        return QString(QChar(m_state.arrCtrlChars[kChoChr]));
    case kQrt:
        return QString(QChar(m_state.arrCtrlChars[kQrtChr]));
    case kBk:
        return QString(QChar(m_state.arrCtrlChars[kBkChr]));
    case kCr:
        return kCrLf;
    case kLogGo:
        m_source.LogGo();
        break;
    case kLogEnd:
        m_source.LogEnd();
        break;
    case kIncQso:
        m_source.IncQsoCounter();
        break;
    case kDecQso:
        m_source.DecQsoCounter();
        break;
    case kClrQsoInfo:
        m_source.ClearQsoInfo();
        break;
    case kWinHf:
    case kWinPr:
    case kWinAprs:
        // The window is shown, then the clock waits 500 ms before the expansion continues.
        m_source.ShowWindow(intId == kWinHf   ? TMacroWindow::Hf
                            : intId == kWinPr ? TMacroWindow::Pr
                                              : TMacroWindow::Aprs);
        // The window gets time to come up before the text goes on.
        m_clock.DelayMs(500);
        break;
    case kCmdOn:
        m_bolCmdFlag = true;
        break;
    case kCmdOff:
        m_bolCmdFlag = false;
        break;
    default:
        break;
    }
    // The action macros give an empty value, so ExpandMacros() drops one blank after them.
    return QString();
}

QString TMacroExpander::DateTimeMacro(int intKind, bool bolUtc) const {
    // The names of days and months come from m_locale.
    const QDateTime dtNow = bolUtc ? m_clock.NowUtc() : m_clock.NowLocal();
    const QDate datNow = dtNow.date();
    const QTime timNow = dtNow.time();
    switch (intKind) {
    case kTime:
        return TwoDigits(timNow.hour()) + QLatin1Char(':') + TwoDigits(timNow.minute());
    case kTimeAp: {
        // 12-hour clock: 0:xx is 12:xx AM, 12:xx is 12:xx PM.
        const int intHour = timNow.hour() % 12 == 0 ? 12 : timNow.hour() % 12;
        return TwoDigits(intHour) + QLatin1Char(':') + TwoDigits(timNow.minute()) +
               (timNow.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
    }
    case kDayN:
        return TwoDigits(datNow.day());
    case kDayWs:
        return m_locale.dayName(datNow.dayOfWeek(), QLocale::ShortFormat);
    case kDayWl:
        return m_locale.dayName(datNow.dayOfWeek(), QLocale::LongFormat);
    case kMonthN:
        return TwoDigits(datNow.month());
    case kMonthWs:
        return m_locale.monthName(datNow.month(), QLocale::ShortFormat);
    case kMonthWl:
        return m_locale.monthName(datNow.month(), QLocale::LongFormat);
    case kYearS:
        // Only the last two digits: a year ending in 07 gives "07".
        return TwoDigits(datNow.year() % 100);
    case kYearL:
        // Padded to at least four digits.
        return QString::number(datNow.year()).rightJustified(4, QLatin1Char('0'));
    default:
        return QString();
    }
}

QString TMacroExpander::MyCall() const {
    const TMyStationInfo info = m_source.MyStation();
    QString strCall = info.strCall.trimmed();
    // With prefix "P", call "CALL" and suffix "S" the result is "P/CALL/S"; a prefix already
    // ending in "/" gets no second one.
    if (info.bolCallAdd) {
        QString strPre = info.strAddPre.trimmed();
        if (!strPre.isEmpty() && !strPre.endsWith(QLatin1Char('/'))) {
            strPre += QLatin1Char('/');
        }
        QString strSuf = info.strAddSuf.trimmed();
        if (!strSuf.isEmpty() && !strSuf.startsWith(QLatin1Char('/'))) {
            strSuf.prepend(QLatin1Char('/'));
        }
        strCall = strPre + strCall + strSuf;
    }
    return strCall;
}

QString TMacroExpander::PartnerField(int intId) const {
    const int intChannel = m_source.ActiveChannel();
    // Channel 0 reads the HF window's fields; the default branch answers kHisLoc.
    if (intChannel == 0) {
        switch (intId) {
        case kHisCall:
            return m_source.HfField(THfMacroField::Call).trimmed();
        case kHisName:
            return m_source.HfField(THfMacroField::Name);
        case kHisQth:
            return m_source.HfField(THfMacroField::Qth);
        default:
            return m_source.HfField(THfMacroField::Loc);
        }
    }
    // A channel outside 1..11 or one without a connection gives an empty value.
    if (intChannel < 1 || intChannel > 11 || !m_source.PrChannelConnected(intChannel)) {
        return QString();
    }
    switch (intId) {
    case kHisCall:
        return m_source.PrPartnerCall(intChannel);
    case kHisName:
        return m_source.PrStationField(intChannel, 7);
    case kHisQth:
        return m_source.PrStationField(intChannel, 2);
    default:
        return m_source.PrStationField(intChannel, 14);
    }
}

QString TMacroExpander::QsoTime() const {
    const TLogEntryRec recLog = m_source.LogEntry();
    // Empty while no log entry is open or its start is unknown.
    if (!recLog.bolOpen || !recLog.dtStart.isValid()) {
        return QString();
    }
    // Whole minutes, also beyond a day; a start time in the future (the clock was set back)
    // counts as 0.
    const qint64 intSecs = recLog.dtStart.secsTo(m_clock.NowUtc());
    // 150 seconds give "2".
    return QString::number(intSecs > 0 ? intSecs / 60 : 0);
}

QString TMacroExpander::QsoNumber() const {
    const qint64 intCounter = m_source.QsoCounter();
    // Padded to three digits, with the sign placed before the zeros: 7 gives "007", -7 gives
    // "-007", 1234 gives "1234".
    const QString strDigits = QString::number(intCounter < 0 ? -intCounter : intCounter)
                                  .rightJustified(3, QLatin1Char('0'));
    return intCounter < 0 ? QLatin1Char('-') + strDigits : strDigits;
}

QString TMacroExpander::TxOnText() const {
    // Nothing while the controller transmits or an ARQ or FEC transmission runs.
    if (m_state.bolTx || (m_state.bytModeCode >= 2 && m_state.bytModeCode <= 5)) {
        return QString();
    }
    // At the command prompt the text depends on bolAmberMode; prompt code 2 gives "FEC" with LF
    // CR, and any other prompt gives the change-over character.
    switch (m_state.bytPrompt) {
    case kPromptCmd:
        return m_state.bolAmberMode ? QStringLiteral("U\n\r") : QStringLiteral("U 1\n\r");
    case 2:
        return QStringLiteral("FEC\n\r");
    default:
        return QString(QChar(m_state.arrCtrlChars[kChoChr]));
    }
}

QString TMacroExpander::StripTxMacros(const QString& strText) {
    // One pass: after each "%" the end of the result is compared with the three names, and a
    // match is cut off. The result is the one that removing the leftmost occurrence again and
    // again until none is left would give, so "%ch%tx%ov%" goes entirely.
    static const std::array<QString, 3> arrNames{QStringLiteral("%chov%"), QStringLiteral("%qrt%"),
                                                 QStringLiteral("%tx%")};
    QString strResult;
    strResult.reserve(strText.size());
    for (const QChar chr : strText) {
        strResult += chr;
        if (chr != QLatin1Char('%')) {
            continue;
        }
        for (const QString& strName : arrNames) {
            // Matching is case-sensitive, so "%TX%" stays, while "a%tx%b" gives "ab".
            if (strResult.endsWith(strName)) {
                strResult.chop(strName.size());
                break;
            }
        }
    }
    return strResult;
}

QString TMacroExpander::CrMacroToBreak(const QString& strText) {
    // CR LF holds no "%", so one pass leaves no "%cr%" behind.
    return QString(strText).replace(QStringLiteral("%cr%"), kCrLf);
}

QString TMacroExpander::BreakToCrMacro(const QString& strText) {
    // Undoes CrMacroToBreak(): "a\r\nb" gives "a%cr%b", and a lone LF is left as it is.
    return ReplaceBreaks(strText, QStringLiteral("%cr%"));
}

QString TMacroExpander::HashToBreak(const QString& strText) {
    // Every "#" becomes CR LF, including one meant as a character; BreakToHash() turns breaks back
    // into "#".
    return QString(strText).replace(QLatin1Char('#'), kCrLf);
}

QString TMacroExpander::BreakToHash(const QString& strText) {
    return ReplaceBreaks(strText, QStringLiteral("#"));
}
