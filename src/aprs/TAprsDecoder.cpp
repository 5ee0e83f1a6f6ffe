/*
 * Pairs controller monitor lines into a header and an information field, reads the header for
 * port, sender, destination, path and last repeater, then decodes the field as a position, object,
 * item, Mic-E, status or weather report. DecodeAprs runs the steps in order: it resets the shared
 * record m_recInfo, analyses the header, forwards the frame, then decodes the field. Each stage
 * writes into m_recInfo and reports through the host as it goes: monitor lines and lamps first,
 * the stored station or status last. LastInfo and LastKind read back what the latest call left
 * behind.
 */
#include "aprs/TAprsDecoder.h"

#include "aprs/AprsFields.h"

#include <QDateTime>

namespace {

bool isUpperIn(QChar chr, char chrFirst, char chrLast) {
    return chr >= QLatin1Char(chrFirst) && chr <= QLatin1Char(chrLast);
}

bool isDigitOrL(QChar chr) {
    return isUpperIn(chr, '0', '9') || chr == QLatin1Char('L');
}

// End of the word that ends at intPos: words are separated by blanks in radio headers and by
// commas in APRS-IS paths.
qsizetype wordStartBefore(const QString& strText, qsizetype intPos) {
    qsizetype intStart = intPos;
    while (intStart > 0 && strText[intStart - 1] != QLatin1Char(' ') &&
           strText[intStart - 1] != QLatin1Char(',')) {
        --intStart;
    }
    return intStart;
}

// Last repeater from a via text with "*" marks already present, or from a WIDEn-N / TRACEn-N
// path that has been used.
QString lastRepeater(const QString& strVia) {
    // A star marks a repeater that has handled the frame, so the word before the first star is the
    // last repeater. For example, "DB0XYZ*,WIDE2-1" gives "DB0XYZ".
    const qsizetype intStar = strVia.indexOf(QLatin1Char('*'));
    if (intStar >= 0) {
        const qsizetype intStart = wordStartBefore(strVia, intStar);
        return strVia.mid(intStart, intStar - intStart);
    }
    for (const QLatin1String strPrefix : {QLatin1String("WIDE"), QLatin1String("TRACE")}) {
        if (strVia.startsWith(strPrefix)) {
            const QStringView strThree = QStringView(strVia).mid(strPrefix.size(), 3);
            // In "WIDE2-1" the three characters after the prefix are "2-1"; they differ, so the
            // hop has been used and the whole path is returned. "WIDE2-2" has not been used and
            // gives an empty text, which means heard directly.
            if (strThree.size() == 3 && strThree[0] != strThree[2]) {
                return strVia;
            }
            return QString();
        }
    }
    return QString();
}

} // namespace

TAprsDecoder::TAprsDecoder(IAprsDecoderHost* pHost, TClockFn fnClock)
    : m_pHost(pHost), m_fnClock(std::move(fnClock)) {
    // Without an injected clock, the decoder reads the system time.
    if (!m_fnClock) {
        m_fnClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
}

void TAprsDecoder::SetSettings(const TAprsDecodeSettings& recSettings) {
    m_recSettings = recSettings;
    // With the own-call requirement on, a blank call stops all decoding. Chosen map is required in
    // every case.
    m_bolActive = (!recSettings.bolRequireOwnCall || !recSettings.strMyCall.trimmed().isEmpty()) &&
                  recSettings.bolMapChosen;
}

bool TAprsDecoder::IsMonitorHeader(const QString& strLine) {
    const qsizetype intFm = strLine.trimmed().indexOf(QLatin1String("FM"), 0, Qt::CaseInsensitive);
    // Index 2 lets a "1:" or "2:" port prefix come before "FM".
    return intFm == 0 || intFm == 2;
}

bool TAprsDecoder::ShowForAprsData(const QString& strData) {
    // A line that arrives while no header is pending is dropped. A second header arriving before a
    // data line restarts the pair, so "fm A", "fm B", "data" decodes only the pair with B.
    if (!m_bolCollecting) {
        m_strlBuffer.clear();
    }
    const QString strLine = strData.trimmed();
    if (IsMonitorHeader(strLine)) {
        if (m_bolCollecting) {
            m_strlBuffer.clear();
        }
        m_bolCollecting = true;
    }
    if (m_bolCollecting) {
        m_strlBuffer.append(strLine);
    }
    // Only a header followed by exactly one more line reaches two entries. Collecting stops first,
    // so the next line begins fresh.
    if (m_strlBuffer.size() == 2) {
        m_bolCollecting = false;
        DecodeAprs(m_strlBuffer);
        return true;
    }
    return false;
}

void TAprsDecoder::DecodeAprs(const QStringList& strlInput) {
    DecodeAprs(strlInput.value(0), strlInput.value(1));
}

const QString& TAprsDecoder::localTimeText(qint64 intUtcMs) {
    const qint64 intSecond = intUtcMs / 1000;
    // The text is rebuilt only when the second changes, so frames that arrive within one second
    // share one formatted string. The returned reference stays valid until the next call for a
    // different second.
    if (intSecond != m_intTimeSecond) {
        m_intTimeSecond = intSecond;
        m_strTimeText = QDateTime::fromMSecsSinceEpoch(intSecond * 1000)
                            .toLocalTime()
                            .toString(QStringLiteral("yyMMddHHmmss"));
    }
    return m_strTimeText;
}

void TAprsDecoder::DecodeAprs(const QString& strHeader, const QString& strData) {
    // The kind is reset before the active check, so LastKind reports None for a frame that was
    // ignored.
    m_kindLast = TAprsReportKind::None;
    if (!m_bolActive) {
        return;
    }
    const QString strH = strHeader.trimmed();
    const QString strD = strData.trimmed();
    m_recInfo = TAprsInfo();
    // The UTC time is kept for ages. The local text is only for display and the table record.
    m_recInfo.intRxUtcMs = m_fnClock();
    m_recInfo.strTimeSav = localTimeText(m_recInfo.intRxUtcMs);
    // An empty header skips the header analysis, which leaves intPort at 0 and the call empty.
    if (!strH.isEmpty() && !analyseHeader(strH, strD)) {
        return;
    }
    m_recInfo.strData = strD;
    // Forwarding comes before the empty-field and APRS-IS checks, so the host sees the frame even
    // when nothing is decoded. The session itself drops APRS-IS frames.
    if (m_recSettings.bolHfToTcpDigipeat && m_pHost) {
        m_pHost->ForwardToServer(m_recInfo);
    }
    // decodeData reads the first character, so an empty field must stop here.
    if (strD.isEmpty() || (m_recInfo.intPort == -1 && m_recSettings.bolNoTcpAnalysis)) {
        return;
    }
    decodeData(strD);
}

bool TAprsDecoder::analyseHeader(const QString& strHeader, const QString& strData) {
    TAprsInfo& rec = m_recInfo;
    rec.strHeader = strHeader;
    const QString strU = strHeader.toUpper();
    // "IG" marks an APRS-IS frame as port -1. Any other header keeps port 0 and is neither lamped
    // nor UI-checked.
    if (strU.startsWith(QLatin1String("IG"))) {
        rec.intPort = -1;
    } else if (strU.startsWith(QLatin1String("FM")) || strU.startsWith(QLatin1String("1:FM"))) {
        rec.intPort = 1;
    } else if (strU.startsWith(QLatin1String("2:FM"))) {
        rec.intPort = 2;
    }

    if (m_pHost) {
        TAprsMonitorStyle styHead = kAprsStyleNormal;
        TAprsMonitorStyle styData = kAprsStyleNormal;
        bool bolShow = true;
        if (rec.intPort == 1) {
            styHead = kAprsStyleP1Head;
            styData = kAprsStyleP1Data;
        } else if (rec.intPort == 2) {
            styHead = kAprsStyleP2Head;
            styData = kAprsStyleP2Data;
        } else if (rec.intPort == -1) {
            styHead = kAprsStyleIgHead;
            styData = kAprsStyleIgData;
            bolShow = !m_recSettings.bolNoTcpMonitor;
        }
        // Monitor lines are shown before the UI check, so a radio frame that is rejected next
        // still appears in the monitor.
        if (bolShow) {
            m_pHost->ShowMonitorLine(strHeader, styHead);
            if (!strData.isEmpty()) {
                m_pHost->ShowMonitorLine(strData, styData);
            }
        }
    }

    // A radio frame that fails IsUiFrame ends here: no lamp, no call and no decoding.
    if ((rec.intPort == 1 || rec.intPort == 2) && !IsUiFrame(strU)) {
        return false;
    }
    if (m_pHost) {
        if (rec.intPort == -1) {
            m_pHost->SetIgPacketRx();
        } else if (rec.intPort > 0) {
            m_pHost->LightRxLamp(rec.intPort);
        }
    }

    const qsizetype intTo = strU.indexOf(QLatin1String(" TO "));
    if (intTo >= 0) {
        const QLatin1String strFrom =
            rec.intPort == -1 ? QLatin1String("IG ") : QLatin1String("FM ");
        const qsizetype intFrom = strU.indexOf(strFrom);
        if (intFrom >= 0 && intFrom + 3 <= intTo) {
            // For "FM DL1ABC TO APRS VIA WIDE1-1* CTL UI^", "FM " sits at index 0 and " TO " at
            // index 9, which gives the call "DL1ABC", the destination "APRS" and the path
            // "WIDE1-1*". The path ends before " CTL " only on radio ports.
            rec.strCall = strU.mid(intFrom + 3, intTo - intFrom - 3).trimmed();
        }
        const qsizetype intDest = intTo + 4;
        qsizetype intDestEnd = strU.indexOf(QLatin1Char(' '), intDest);
        if (intDestEnd < 0) {
            intDestEnd = strU.size();
        }
        rec.strAprsDesAdr = strU.mid(intDest, intDestEnd - intDest);

        const qsizetype intVia = strU.indexOf(QLatin1String("VIA "), intDestEnd);
        if (intVia >= 0) {
            const qsizetype intViaStart = intVia + 4;
            qsizetype intViaEnd = strU.size();
            if (rec.intPort == 1 || rec.intPort == 2) {
                const qsizetype intCtl = strU.indexOf(QLatin1String(" CTL "), intViaStart);
                if (intCtl >= 0) {
                    intViaEnd = intCtl;
                }
            }
            rec.strVia = strU.mid(intViaStart, intViaEnd - intViaStart).trimmed();
        }
    }
    // The repeater is read while the stars are still present, and only then are they removed from
    // the stored path.
    rec.strCallTx = lastRepeater(rec.strVia);
    rec.strVia.remove(QLatin1Char('*'));

    if (m_recSettings.bolShowExtractInfo && m_pHost) {
        m_pHost->ShowExtractInfo(
            QStringLiteral("Stations Call >") + rec.strCall + QStringLiteral("< (Port:") +
            QString::number(rec.intPort) + QStringLiteral(")\nempfangen von [") + rec.strCallTx +
            QStringLiteral("]\nTO:>") + rec.strAprsDesAdr + QStringLiteral("<\nVIA:>") +
            rec.strVia + QStringLiteral("<\n\nDAT:>") + strData + QLatin1Char('<'));
    }
    return true;
}

bool TAprsDecoder::decodePositionAt(const QString& strData, qsizetype intPos,
                                    qsizetype intTimeStamp) {
    TAprsInfo& rec = m_recInfo;
    if (intTimeStamp >= 0) {
        // The 7-character time stamp is kept as sent and is not interpreted.
        rec.strTimeStamp = strData.mid(intTimeStamp, 7);
    }
    auto charAt = [&strData](qsizetype intIndex) {
        return intIndex < strData.size() ? strData[intIndex] : QChar(0);
    };
    const QChar chrLatHemi = charAt(intPos + 7);
    const QChar chrLonHemi = charAt(intPos + 17);
    // The uncompressed layout "DDMM.mmN/DDDMM.mmW$" is recognised by the dots at offsets 4 and 14,
    // the hemisphere letters at 7 and 17, and a total of 19 characters. Offset 8 is the symbol
    // table and offset 18 the symbol code.
    const bool bolUncompressed =
        strData.size() >= intPos + 19 && charAt(intPos + 4) == QLatin1Char('.') &&
        charAt(intPos + 14) == QLatin1Char('.') &&
        (chrLatHemi == QLatin1Char('N') || chrLatHemi == QLatin1Char('S')) &&
        (chrLonHemi == QLatin1Char('E') || chrLonHemi == QLatin1Char('W'));
    if (bolUncompressed) {
        rec.chrTrxTyp = QLatin1Char('A');
        rec.chrSymTab = strData[intPos + 8];
        rec.chrSymCode = strData[intPos + 18];
        QString strPosition = strData.mid(intPos, 18);
        // The symbol table at offset 8 is overwritten with "/", so SetPositionFromDegMin always
        // sees the same separator. Blanks of an ambiguous position become zeros.
        strPosition[8] = QLatin1Char('/');
        strPosition.replace(QLatin1Char(' '), QLatin1Char('0'));
        SetPositionFromDegMin(strPosition, rec);
        rec.strComment = strData.mid(intPos + 19);
        return true;
    }
    // Anything that is not uncompressed is tried as a 13-character compressed block. If that also
    // fails, no report is made.
    if (!DecodeCompressedBlock(QStringView(strData).mid(intPos, 13), rec)) {
        return false;
    }
    rec.chrTrxTyp = QLatin1Char('C');
    rec.strComment = strData.mid(intPos + 13);
    return true;
}

void TAprsDecoder::decodeData(const QString& strD) {
    TAprsInfo& rec = m_recInfo;
    const QChar chrType = strD[0];
    TAprsReportKind kind = TAprsReportKind::None;
    switch (chrType.unicode()) {
    case '!':
    case '=':
        if (decodePositionAt(strD, 1, -1)) {
            kind = TAprsReportKind::Position;
        }
        break;
    case '/':
    case '@':
        // After "/" or "@", a time stamp fills offsets 1 to 7 and the position starts at offset 8.
        if (decodePositionAt(strD, 8, 1)) {
            kind = TAprsReportKind::Position;
        }
        break;
    case ';':
        // An object has a 9-character name at offsets 1 to 9, its status at offset 10, a time
        // stamp at 11 to 17 and the position from offset 18.
        if (strD.size() >= 11) {
            const QString strName = strD.mid(1, 9).trimmed();
            rec.chrObjectStatus = strD[10];
            if (decodePositionAt(strD, 18, 11)) {
                // For objects and items the sender becomes the owner and the name becomes the
                // call, so the store keys them by owner plus name.
                rec.strObjectOwner = rec.strCall;
                rec.strCall = strName;
                kind = TAprsReportKind::Object;
            }
        }
        break;
    case ')': {
        qsizetype intMarker = strD.indexOf(QLatin1Char('!'));
        // An item name ends at the first "!" or, when none lies within the first 10 characters, at
        // "_". The marker must fall within offsets 1 to 10, so names of up to 9 characters are
        // accepted.
        if (intMarker < 0 || intMarker > 10) {
            intMarker = strD.indexOf(QLatin1Char('_'));
        }
        if (intMarker >= 1 && intMarker <= 10) {
            const QString strName = strD.mid(1, intMarker - 1).trimmed();
            rec.chrObjectStatus = strD[intMarker];
            if (decodePositionAt(strD, intMarker + 1, -1)) {
                rec.strObjectOwner = rec.strCall;
                rec.strCall = strName;
                kind = TAprsReportKind::Item;
            }
        }
        break;
    }
    case '\'':
    case '`':
    // All three of these characters start a Mic-E field.
    case 0x2018:
        decodeMicE(strD);
        return;
    case '>':
    case '_':
        // Status and weather fields are not decoded here. The whole field goes to the host with
        // the header values in rec.
        m_kindLast =
            chrType == QLatin1Char('>') ? TAprsReportKind::Status : TAprsReportKind::Weather;
        if (m_pHost) {
            m_pHost->StoreStatus(rec.strCall, strD, rec);
        }
        return;
    default:
        return;
    }
    if (kind == TAprsReportKind::None) {
        // A report that could not be read leaves nothing half-filled behind.
        rec.chrObjectStatus = QLatin1Char('?');
        return;
    }
    m_kindLast = kind;
    if (m_pHost) {
        m_pHost->StoreStation(rec, kind);
    }
}

void TAprsDecoder::decodeMicE(const QString& strD) {
    TAprsInfo& rec = m_recInfo;
    const QString& strDest = rec.strAprsDesAdr;
    // Mic-E takes latitude and flags from the first six destination characters, and longitude,
    // speed, course and symbol from the first nine characters of the field.
    if (strDest.size() < 6 || strD.size() < 9) {
        return;
    }
    rec.bytMsgTyp = static_cast<quint8>(MicEMessageType(QStringView(strDest).left(3)));
    rec.chrSymCode = strD[7];
    rec.chrSymTab = strD[8];
    rec.strComment = strD.mid(9);
    rec.chrTrxTyp = QLatin1Char('E');
    // A leading "]" or ">" of the comment replaces "E" as the device type and is removed from the
    // comment.
    if (rec.strComment.startsWith(QLatin1Char(']')) ||
        rec.strComment.startsWith(QLatin1Char('>'))) {
        rec.chrTrxTyp = rec.strComment[0];
        rec.strComment.remove(0, 1);
    }
    QString strPosition = DecodeMicELatitude(strDest);
    const QChar chrNs = strDest[3];
    // The fourth destination character gives "S" for a digit or "L" and "N" for P to Z. Any other
    // character adds no hemisphere letter.
    if (isDigitOrL(chrNs)) {
        strPosition += QLatin1Char('S');
    } else if (isUpperIn(chrNs, 'P', 'Z')) {
        strPosition += QLatin1Char('N');
    }
    strPosition += QLatin1Char('/');
    // The fifth character from P to Z adds 100 degrees to the longitude.
    const int intOffset = isUpperIn(strDest[4], 'P', 'Z') ? 100 : 0;
    strPosition += DecodeMicELongitude(QStringView(strD).mid(1, 3), intOffset);
    const QChar chrEw = strDest[5];
    // The sixth character gives "E" for a digit or "L" and "W" for P to Z.
    if (isDigitOrL(chrEw)) {
        strPosition += QLatin1Char('E');
    } else if (isUpperIn(chrEw, 'P', 'Z')) {
        strPosition += QLatin1Char('W');
    }
    strPosition.replace(QLatin1Char(' '), QLatin1Char('0'));
    SetPositionFromDegMin(strPosition, rec);
    const TMicESpeedCourse recSc = DecodeMicESpeedCourse(strD[4], strD[5], strD[6]);
    rec.extSpeed = recSc.intSpeed;
    rec.intCourse = recSc.intCourse;
    m_kindLast = TAprsReportKind::MicE;
    if (m_pHost) {
        m_pHost->StoreStation(rec, TAprsReportKind::MicE);
    }
}
