/*
 * Implements the aprs subcommand: it reads standard input in 1 MiB blocks, splits it into lines,
 * turns each line into text, feeds it to a TAprsDecoder and appends one JSON line per result to an
 * output string. TCliAprsHost is the decoder's host and keeps the status text of the current line,
 * which writeResult reads after the decoder has run. TJsonLine builds each object in that shared
 * output string, which is written to standard output whenever it reaches 1 MiB and once more at
 * the end. In monitor mode output comes only when ShowForAprsData returns true.
 */
#include "cli/CliAprs.h"

#include "aprs/AprsFields.h"
#include "aprs/AprsIsLine.h"
#include "aprs/TAprsDecoder.h"
#include "cli/CliCommand.h"
#include "support/CodePage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Printed to standard output for --help and after the error message for an unknown argument; it
// also lists the JSON keys that writeResult emits, so the two must change together.
const char* const kUsage =
    "usage: veska-cli aprs [--monitor]\n"
    "\n"
    "Reads APRS lines from standard input and writes one JSON object per line, in input\n"
    "order. Each line is an APRS-IS line \"SRC>DST,PATH:info\"; with --monitor the input is\n"
    "the controller's monitor form instead: a header line (\"fm SRC to DST via PATH ctl UI\n"
    "pid F0\", \"1:fm ...\", \"2:fm ...\") followed by the information field, and one object\n"
    "is written per header and information pair (\"line\" is the header's line number).\n"
    "\n"
    "Input bytes: a line that is valid UTF-8 is read as UTF-8, any other line as\n"
    "Windows-1252. Output is UTF-8.\n"
    "\n"
    "Each object has \"line\" (from 1), \"decoded\" (true when a report was decoded) and\n"
    "\"kind\" (\"position\", \"object\", \"item\", \"mic-e\", \"status\", \"weather\" or null).\n"
    "A decoded report adds the record as the station table keeps it: strCall, strB and strL\n"
    "(latitude and longitude in decimal degrees, null when not known), chrSymTab,\n"
    "chrSymCode, strComment, intCourse, extSpeed (knots), intAltitude (feet), extRange\n"
    "(miles), bytMsgTyp, chrTrxTyp, chrObjectStatus, strObjectOwner, strCallTx, strVia,\n"
    "strAprsDesAdr, strTimeStamp (-1 means not sent); a status or positionless weather\n"
    "report adds strStatus, its information field. Weather values, when found, follow\n"
    "under bolStatus, intWDirection, intWSpeed1min, intWSpeedPeak5min, intTemperatur (F),\n"
    "intRainLastH, intRainLast24H, intRainFrom0H (hundredths of an inch), intHumidity (%)\n"
    "and intBarometic (tenths of hPa).\n"
    "\n"
    "Options:\n"
    "  --monitor   read monitor header and information line pairs\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit status: 0 done, 2 standard input could not be read, 64 wrong usage.\n";

// Collects what the decoder hands over for the current input.
class TCliAprsHost : public IAprsDecoderHost {
public:
    // Only the information field is kept; the call and info are ignored because writeResult takes
    // those from the decoder's LastInfo.
    void StoreStatus(const QString& strCall, const QString& strData,
                     const TAprsInfo& recInfo) override {
        (void)strCall;
        (void)recInfo;
        strStatus = strData;
    }
    QString strStatus;
};

// Fast path of lineToText: bytes below 0x80 read the same in Latin-1, UTF-8 and Windows-1252.
bool isAscii(const char* pchrData, size_t intSize) {
    for (size_t n = 0; n < intSize; ++n) {
        if (static_cast<unsigned char>(pchrData[n]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const unsigned char* pbyt, size_t intSize) {
    size_t n = 0;
    while (n < intSize) {
        const unsigned char byt = pbyt[n];
        if (byt < 0x80) {
            ++n;
            continue;
        }
        size_t intMore = 0;
        unsigned int intMin = 0;
        unsigned int intCode = 0;
        // A lead byte sets how many continuation bytes follow, the smallest code point that needs
        // that length, and its payload bits; 0x80 to 0xBF and 0xF8 to 0xFF as a lead byte fall to
        // the last branch and fail.
        if ((byt & 0xE0) == 0xC0) {
            intMore = 1;
            intMin = 0x80;
            intCode = byt & 0x1F;
        } else if ((byt & 0xF0) == 0xE0) {
            intMore = 2;
            intMin = 0x800;
            intCode = byt & 0x0F;
        } else if ((byt & 0xF8) == 0xF0) {
            intMore = 3;
            intMin = 0x10000;
            intCode = byt & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at n + intMore, so that index must be below intSize; a
        // lone 0xC3 as the final byte fails here.
        if (n + intMore >= intSize) {
            return false;
        }
        for (size_t k = 1; k <= intMore; ++k) {
            if ((pbyt[n + k] & 0xC0) != 0x80) {
                return false;
            }
            intCode = (intCode << 6) | (pbyt[n + k] & 0x3F);
        }
        // Examples: C0 80 decodes to 0, below the minimum 0x80 (overlong); ED A0 80 gives 0xD800
        // (a surrogate); F4 90 80 80 gives 0x110000 (too large).
        if (intCode < intMin || intCode > 0x10FFFF || (intCode >= 0xD800 && intCode <= 0xDFFF)) {
            return false;
        }
        n += intMore + 1;
    }
    return true;
}

// Each line is judged on its own, so one input may mix UTF-8 and Windows-1252 lines.
QString lineToText(const char* pchrData, size_t intSize) {
    const auto intLen = static_cast<qsizetype>(intSize);
    if (isAscii(pchrData, intSize)) {
        return QString::fromLatin1(pchrData, intLen);
    }
    if (isValidUtf8(reinterpret_cast<const unsigned char*>(pchrData), intSize)) {
        return QString::fromUtf8(pchrData, intLen);
    }
    // fromRawData wraps the bytes without copying, so the conversion has to finish while the
    // caller's buffer is still valid, which it does within this call.
    return CodePage::Cp1252ToUnicode(QByteArray::fromRawData(pchrData, intLen));
}

// Hand-written JSON: one object per line, numbers in the C form whatever the locale.
class TJsonLine {
public:
    // Appends to the caller's string, which must outlive this object; several objects in a row can
    // be written into the same string.
    explicit TJsonLine(std::string& strOut) : m_strOut(strOut) {}

    // Resetting m_bolFirst keeps a comma from appearing before the first key of each object.
    void Begin() {
        m_strOut += '{';
        m_bolFirst = true;
    }
    void End() { m_strOut += "}\n"; }

    // Every value writer goes through Key, which is where the comma between members comes from.
    void Key(const char* pchrKey) {
        if (!m_bolFirst) {
            m_strOut += ',';
        }
        m_bolFirst = false;
        m_strOut += '"';
        m_strOut += pchrKey;
        m_strOut += "\":";
    }
    void Int(const char* pchrKey, long long lngValue) {
        Key(pchrKey);
        char arrBuf[24];
        // to_chars ignores the locale; 24 bytes hold the longest long long, 19 digits plus a sign.
        const auto res = std::to_chars(arrBuf, arrBuf + sizeof arrBuf, lngValue);
        m_strOut.append(arrBuf, res.ptr);
    }
    void Double(const char* pchrKey, double extValue) {
        Key(pchrKey);
        // JSON has no NaN or infinity, so those become null.
        if (!std::isfinite(extValue)) {
            m_strOut += "null";
            return;
        }
        char arrBuf[40];
        // Without a format argument to_chars gives the shortest text that reads back to the same
        // double, such as 7.5 rather than 7.500000.
        const auto res = std::to_chars(arrBuf, arrBuf + sizeof arrBuf, extValue);
        m_strOut.append(arrBuf, res.ptr);
    }
    void Bool(const char* pchrKey, bool bolValue) {
        Key(pchrKey);
        m_strOut += bolValue ? "true" : "false";
    }
    void Null(const char* pchrKey) {
        Key(pchrKey);
        m_strOut += "null";
    }
    void Raw(const char* pchrKey, const char* pchrValue) {
        Key(pchrKey);
        m_strOut += pchrValue;
    }
    // Decimal degrees held as text; null when empty or not a number. The decoder writes them
    // in the JSON number form already, so that text is copied as it is.
    void NumberText(const char* pchrKey, const QString& strValue) {
        if (isJsonNumber(strValue)) {
            Key(pchrKey);
            for (const QChar chr : strValue) {
                m_strOut += static_cast<char>(chr.unicode());
            }
            return;
        }
        bool bolOk = false;
        const double extValue = strValue.toDouble(&bolOk);
        if (!bolOk) {
            Null(pchrKey);
        } else {
            Double(pchrKey, extValue);
        }
    }
    void String(const char* pchrKey, const QString& strValue) {
        Key(pchrKey);
        const QChar* pchr = strValue.constData();
        const qsizetype intSize = strValue.size();
        // Room for the worst case (six bytes per character), trimmed afterwards.
        const size_t intOld = m_strOut.size();
        m_strOut.resize(intOld + static_cast<size_t>(intSize) * 6 + 2);
        char* pchrOut = m_strOut.data() + intOld;
        *pchrOut++ = '"';
        for (qsizetype n = 0; n < intSize; ++n) {
            char32_t intCode = pchr[n].unicode();
            // A valid pair becomes one code point; a lone high or low surrogate is written as
            // U+FFFD so the output stays well-formed UTF-8.
            if (QChar::isHighSurrogate(intCode) && n + 1 < intSize &&
                pchr[n + 1].isLowSurrogate()) {
                intCode = QChar::surrogateToUcs4(pchr[n], pchr[n + 1]);
                ++n;
            } else if (QChar::isSurrogate(intCode)) {
                intCode = 0xFFFD;
            }
            pchrOut = appendCode(pchrOut, intCode);
        }
        *pchrOut++ = '"';
        // Cuts the string back to the bytes actually written.
        m_strOut.resize(static_cast<size_t>(pchrOut - m_strOut.data()));
    }
    void Char(const char* pchrKey, QChar chrValue) {
        // A null QChar is written as an empty string, not as JSON null.
        String(pchrKey, chrValue.isNull() ? QString() : QString(chrValue));
    }

private:
    // [-]digits[.digits][e[+-]digits]
    static bool isJsonNumber(const QString& strText) {
        qsizetype n = 0;
        const qsizetype intSize = strText.size();
        auto digits = [&]() {
            const qsizetype intStart = n;
            while (n < intSize && strText[n] >= QLatin1Char('0') &&
                   strText[n] <= QLatin1Char('9')) {
                ++n;
            }
            return n > intStart;
        };
        if (n < intSize && strText[n] == QLatin1Char('-')) {
            ++n;
        }
        // A leading 0 may not be followed by more digits, and a fraction or exponent needs at
        // least one digit, so "1." and "1e" fail.
        if (n < intSize && strText[n] == QLatin1Char('0')) {
            ++n;
        } else if (!digits()) {
            return false;
        }
        if (n < intSize && strText[n] == QLatin1Char('.')) {
            ++n;
            if (!digits()) {
                return false;
            }
        }
        if (n < intSize && (strText[n] == QLatin1Char('e') || strText[n] == QLatin1Char('E'))) {
            ++n;
            if (n < intSize && (strText[n] == QLatin1Char('+') || strText[n] == QLatin1Char('-'))) {
                ++n;
            }
            if (!digits()) {
                return false;
            }
        }
        // The whole text must be consumed, so "49.25 " with a trailing space fails.
        return n == intSize;
    }

    static char* appendCode(char* pchrOut, char32_t intCode) {
        if (intCode < 0x80) {
            const char chr = static_cast<char>(intCode);
            if (chr == '"' || chr == '\\') {
                *pchrOut++ = '\\';
                *pchrOut++ = chr;
            } else if (intCode < 0x20 || intCode == 0x7F) {
                static const char* const kHex = "0123456789abcdef";
                *pchrOut++ = '\\';
                *pchrOut++ = 'u';
                *pchrOut++ = '0';
                *pchrOut++ = '0';
                *pchrOut++ = kHex[(intCode >> 4) & 0xF];
                *pchrOut++ = kHex[intCode & 0xF];
            } else {
                *pchrOut++ = chr;
            }
        } else if (intCode < 0x800) {
            *pchrOut++ = static_cast<char>(0xC0 | (intCode >> 6));
            *pchrOut++ = static_cast<char>(0x80 | (intCode & 0x3F));
        } else if (intCode < 0x10000) {
            *pchrOut++ = static_cast<char>(0xE0 | (intCode >> 12));
            *pchrOut++ = static_cast<char>(0x80 | ((intCode >> 6) & 0x3F));
            *pchrOut++ = static_cast<char>(0x80 | (intCode & 0x3F));
        } else {
            *pchrOut++ = static_cast<char>(0xF0 | (intCode >> 18));
            *pchrOut++ = static_cast<char>(0x80 | ((intCode >> 12) & 0x3F));
            *pchrOut++ = static_cast<char>(0x80 | ((intCode >> 6) & 0x3F));
            *pchrOut++ = static_cast<char>(0x80 | (intCode & 0x3F));
        }
        return pchrOut;
    }

    std::string& m_strOut;
    bool m_bolFirst = true;
};

// The names carry their quotes so Raw can paste them; None, or any value not listed, gives the
// bare null.
const char* kindName(TAprsReportKind kind) {
    switch (kind) {
    case TAprsReportKind::Position:
        return "\"position\"";
    case TAprsReportKind::Object:
        return "\"object\"";
    case TAprsReportKind::Item:
        return "\"item\"";
    case TAprsReportKind::MicE:
        return "\"mic-e\"";
    case TAprsReportKind::Status:
        return "\"status\"";
    case TAprsReportKind::Weather:
        return "\"weather\"";
    case TAprsReportKind::None:
        break;
    }
    return "null";
}

// Called only when bolStatus is set, so the weather keys appear all together or not at all.
void writeWeather(TJsonLine& json, const TWxInfo& recWx) {
    json.Bool("bolStatus", recWx.bolStatus);
    json.Int("intWDirection", recWx.intWDirection);
    json.Int("intWSpeed1min", recWx.intWSpeed1min);
    json.Int("intWSpeedPeak5min", recWx.intWSpeedPeak5min);
    json.Int("intTemperatur", recWx.intTemperatur);
    json.Int("intRainLastH", recWx.intRainLastH);
    json.Int("intRainLast24H", recWx.intRainLast24H);
    json.Int("intRainFrom0H", recWx.intRainFrom0H);
    json.Int("intHumidity", recWx.intHumidity);
    json.Int("intBarometic", recWx.intBarometic);
}

// One JSON object for the decoder's last result.
void writeResult(std::string& strOut, long long lngLine, const TAprsDecoder& decoder,
                 TCliAprsHost& host) {
    // The host's strStatus must belong to the same input line as the decoder's last result.
    const TAprsReportKind kind = decoder.LastKind();
    TJsonLine json(strOut);
    json.Begin();
    json.Int("line", lngLine);
    json.Bool("decoded", kind != TAprsReportKind::None);
    json.Raw("kind", kindName(kind));
    if (kind == TAprsReportKind::None) {
        json.End();
        return;
    }
    TAprsInfo recInfo = decoder.LastInfo();
    TWxInfo recWx;
    if (kind == TAprsReportKind::Status || kind == TAprsReportKind::Weather) {
        if (kind == TAprsReportKind::Weather) {
            // A weather report is parsed from the status text without its first character.
            QString strWx = host.strStatus.mid(1);
            recWx = GetWxData(strWx);
        }
    } else {
        // Other kinds pass through CompleteForStore first, so the record matches what the station
        // table keeps; status and weather records are written as the decoder left them.
        CompleteForStore(recInfo);
        // A report whose symbol code is '_' has its comment parsed for the weather keys.
        if (recInfo.chrSymCode == QLatin1Char('_')) {
            QString strWx = recInfo.strComment;
            recWx = GetWxData(strWx);
        }
    }
    json.String("strCall", recInfo.strCall);
    json.NumberText("strB", recInfo.strB);
    json.NumberText("strL", recInfo.strL);
    json.Char("chrSymTab", recInfo.chrSymTab);
    json.Char("chrSymCode", recInfo.chrSymCode);
    json.String("strComment", recInfo.strComment);
    json.Int("intCourse", recInfo.intCourse);
    json.Double("extSpeed", recInfo.extSpeed);
    json.Int("intAltitude", recInfo.intAltitude);
    json.Double("extRange", recInfo.extRange);
    json.Int("bytMsgTyp", recInfo.bytMsgTyp);
    json.Char("chrTrxTyp", recInfo.chrTrxTyp);
    json.Char("chrObjectStatus", recInfo.chrObjectStatus);
    json.String("strObjectOwner", recInfo.strObjectOwner);
    json.String("strCallTx", recInfo.strCallTx);
    json.String("strVia", recInfo.strVia);
    json.String("strAprsDesAdr", recInfo.strAprsDesAdr);
    json.String("strTimeStamp", recInfo.strTimeStamp);
    if (kind == TAprsReportKind::Status || kind == TAprsReportKind::Weather) {
        json.String("strStatus", host.strStatus);
    }
    // recWx keeps its default-constructed state unless one of the GetWxData calls above ran.
    if (recWx.bolStatus) {
        writeWeather(json, recWx);
    }
    json.End();
}

} // namespace

// Any argument other than the known ones ends the command with status 64; --help only takes effect
// if it comes before such an argument.
int RunAprsCommand(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr) {
    bool bolMonitor = false;
    for (const QString& strArg : strlArgs) {
        if (strArg == QLatin1String("--monitor")) {
            bolMonitor = true;
        } else if (strArg == QLatin1String("--help") || strArg == QLatin1String("-h")) {
            txtOut << kUsage;
            return kCliExitOk;
        } else {
            txtErr << "veska-cli aprs: unknown argument \"" << strArg << "\"\n\n" << kUsage;
            return kCliExitUsage;
        }
    }
    // The JSON below goes to stdout through fwrite; flushing the text stream first keeps anything
    // it already holds ahead of it.
    txtOut.flush();

    TCliAprsHost host;
    // The local reception time is not part of the output: a fixed clock saves the formatting.
    TAprsDecoder decoder(&host, [] { return qint64(0); });
    TAprsDecodeSettings recSettings;
    recSettings.bolRequireOwnCall = false;
    decoder.SetSettings(recSettings);

    std::string strOut;
    // Reserved to the size at which handleLine writes the buffer out.
    strOut.reserve(1 << 20);
    std::string strPending;
    QStringList strlPair;
    long long lngLine = 0;
    // In monitor mode the object carries the line number of the latest header line, not of the
    // information line; it stays 0 if output comes before any header.
    long long lngHeaderLine = 0;

    auto handleLine = [&](const char* pchrData, size_t intSize) {
        ++lngLine;
        // Only a carriage return right before the newline is dropped, so CRLF input reads like LF
        // input.
        if (intSize > 0 && pchrData[intSize - 1] == '\r') {
            --intSize;
        }
        const QString strLine = lineToText(pchrData, intSize);
        // Cleared for every line so a status text from an earlier line is never reported with this
        // one.
        host.strStatus.clear();
        if (bolMonitor) {
            if (TAprsDecoder::IsMonitorHeader(strLine)) {
                lngHeaderLine = lngLine;
            }
            if (decoder.ShowForAprsData(strLine)) {
                writeResult(strOut, lngHeaderLine, decoder, host);
            }
        } else {
            // A line without the APRS-IS form still gets an object with decoded false, so output
            // keeps one object per input line.
            if (IsLineToMonitorPair(strLine, strlPair)) {
                decoder.DecodeAprs(strlPair);
                writeResult(strOut, lngLine, decoder, host);
            } else {
                TJsonLine json(strOut);
                json.Begin();
                json.Int("line", lngLine);
                json.Bool("decoded", false);
                json.Null("kind");
                json.End();
            }
        }
        // Writing out once the string reaches 1 MiB keeps memory bounded on long inputs.
        if (strOut.size() >= (1 << 20)) {
            std::fwrite(strOut.data(), 1, strOut.size(), stdout);
            strOut.clear();
        }
    };

    std::string strBuffer(1 << 20, '\0');
    for (;;) {
        // fread returns 0 at end of input and on a read error; ferror below tells the two apart.
        const size_t intRead = std::fread(strBuffer.data(), 1, strBuffer.size(), stdin);
        if (intRead == 0) {
            break;
        }
        size_t intStart = 0;
        for (size_t n = 0; n < intRead; ++n) {
            if (strBuffer[n] != '\n') {
                continue;
            }
            // A line that lies wholly inside this block is handed over in place; only one that
            // began in an earlier block is joined in strPending. Blocks "A>B:x\nC>" and "D:y\n"
            // give "A>B:x" directly and "C>D:y" from strPending.
            if (strPending.empty()) {
                handleLine(strBuffer.data() + intStart, n - intStart);
            } else {
                strPending.append(strBuffer.data() + intStart, n - intStart);
                handleLine(strPending.data(), strPending.size());
                strPending.clear();
            }
            intStart = n + 1;
        }
        // The text after the last newline of the block is carried into the next read.
        strPending.append(strBuffer.data() + intStart, intRead - intStart);
    }
    const bool bolReadError = std::ferror(stdin) != 0;
    // A last line without a newline is still decoded.
    if (!strPending.empty()) {
        handleLine(strPending.data(), strPending.size());
    }
    std::fwrite(strOut.data(), 1, strOut.size(), stdout);
    std::fflush(stdout);
    // Output already produced is written even when reading failed; the status then is 2.
    if (bolReadError) {
        txtErr << "veska-cli aprs: standard input could not be read\n";
        return kCliExitBadInput;
    }
    return kCliExitOk;
}
