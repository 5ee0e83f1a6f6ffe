/*
 * Turns one text line from outside into a single action on the simulator it was built with. The
 * first word, in any case, picks the action, and the rest of the line is its argument. Each action
 * checks its arguments and then calls one simulator method. A bad or unknown line returns false,
 * with the reason set through Fail. The word quit only sets a flag, which the caller reads
 * afterwards to decide when to stop.
 */
#include "ktrsim/TKtrSimControl.h"

#include "ktrsim/TKtrSimulator.h"

#include <QRegularExpression>

namespace {

// Writes the reason only when the caller passed a place for it. It always yields false, so each
// check can return its result directly.
bool Fail(QString* pstrError, const QString& strReason) {
    if (pstrError) {
        *pstrError = strReason;
    }
    return false;
}

} // namespace

// Text only: it must be kept in step by hand with the words Execute accepts, since nothing is
// generated from it.
QString TKtrSimControl::Help() {
    return QStringLiteral(
        "Control lines (with --stdin-control, one per line on standard input):\n"
        "  connect CALL            a partner calls in (HF link, we receive first)\n"
        "  disconnect              the HF link ends\n"
        "  hf TEXT                 TEXT and CR received over HF\n"
        "  traffic N               N characters received over HF at the line rate\n"
        "  line TEXT               TEXT as a line on the command channel\n"
        "  msg TEXT                TEXT and CR on the message channel\n"
        "  packet N TYPE TEXT      TEXT and CR on packet channel N (0 monitor .. 11) with the\n"
        "                          frame-type character TYPE\n"
        "  monitor PORT FROM TO [VIA]|INFO\n"
        "                          a monitor frame heard on packet port PORT (0: none)\n"
        "  raw HEX                 the bytes given in hexadecimal (blanks allowed)\n"
        "  status                  the current status byte\n"
        "  when PATTERN => HEX     answer commands matching PATTERN (regular expression, any\n"
        "                          case, whole line) with the bytes HEX\n"
        "  hangup                  close the master side: the device vanishes\n"
        "  quit                    end the program\n"
        "Every command received from the program is printed as \"cmd: <line>\".\n");
}

bool TKtrSimControl::Execute(const QByteArray& strLine, QString* pstrError) {
    QByteArray strClean = strLine;
    // Strips every trailing CR and LF, so a line read with CRLF endings behaves like one with LF
    // alone.
    while (strClean.endsWith('\n') || strClean.endsWith('\r')) {
        strClean.chop(1);
    }
    const QByteArray strTrim = strClean.trimmed();
    // Blank lines and comment lines count as understood, so a script may contain them without
    // failing.
    if (strTrim.isEmpty() || strTrim.startsWith('#')) {
        return true;
    }
    // The text after the word keeps its inner and trailing blanks.
    const QByteArray strText = strClean.mid(strClean.indexOf(strTrim.at(0)));
    // Splits at the first blank only. For "hf  two" the word is "hf" and the rest is " two", whose
    // leading blank the hf action passes on unchanged.
    const qsizetype intBlank = strText.indexOf(' ');
    // Lower-casing the word lets "CONNECT" and "connect" choose the same action.
    const QByteArray strWord = (intBlank < 0 ? strText : strText.left(intBlank)).toLower();
    const QByteArray strRest = intBlank < 0 ? QByteArray() : strText.mid(intBlank + 1);

    if (strWord == "connect") {
        if (strRest.trimmed().isEmpty()) {
            return Fail(pstrError, QStringLiteral("connect needs a call"));
        }
        m_simKtr.Connect(strRest.trimmed());
    } else if (strWord == "disconnect") {
        m_simKtr.Disconnect();
    } else if (strWord == "hf") {
        // The CR is added here, so "hf HELLO" injects HELLO followed by one CR.
        m_simKtr.InjectHfText(strRest + '\r');
    } else if (strWord == "traffic") {
        bool bolOk = false;
        const int intSize = strRest.trimmed().toInt(&bolOk);
        // A size outside 1 .. 10485760, or text that is not a number, is refused before the
        // simulator builds the whole traffic text at once.
        if (!bolOk || intSize <= 0 || intSize > 10 * 1024 * 1024) {
            return Fail(pstrError, QStringLiteral("traffic needs a size (1 .. 10485760)"));
        }
        m_simKtr.InjectHfTraffic(intSize);
    } else if (strWord == "line") {
        m_simKtr.InjectCommandLine(strRest);
    } else if (strWord == "msg") {
        m_simKtr.InjectMessage(strRest + '\r');
    } else if (strWord == "packet") {
        static const QRegularExpression rexPacket(QStringLiteral("^(\\d+) (\\S) ?(.*)$"));
        const QRegularExpressionMatch mtcPacket = rexPacket.match(QString::fromLatin1(strRest));
        // A line that does not match yields -1, so the single range check below covers both a bad
        // shape and a channel outside 0..11.
        const int intChannel = mtcPacket.hasMatch() ? mtcPacket.captured(1).toInt() : -1;
        if (intChannel < 0 || intChannel > 11) {
            return Fail(pstrError, QStringLiteral("packet needs: N (0..11) TYPE TEXT"));
        }
        m_simKtr.InjectPacket(intChannel, mtcPacket.captured(2).at(0).toLatin1(),
                              mtcPacket.captured(3).toLatin1() + '\r');
    } else if (strWord == "monitor") {
        const qsizetype intBar = strRest.indexOf('|');
        // The head is everything before the first bar, collapsed to single blanks and split. "1 A
        // B C D|hi" gives port 1, from A, to B, via "C D" and info "hi". Without a bar the head is
        // empty and fails the size check.
        const QList<QByteArray> lisHead =
            strRest.left(intBar < 0 ? 0 : intBar).simplified().split(' ');
        bool bolOk = false;
        const int intPort = lisHead.value(0).toInt(&bolOk);
        if (intBar < 0 || lisHead.size() < 3 || !bolOk || intPort < 0 || intPort > 2) {
            return Fail(pstrError, QStringLiteral("monitor needs: PORT FROM TO [VIA]|INFO"));
        }
        m_simKtr.InjectMonitorFrame(intPort, lisHead.at(1), lisHead.at(2), lisHead.mid(3).join(' '),
                                    strRest.mid(intBar + 1));
    } else if (strWord == "raw") {
        // Blanks are removed before decoding. The toHex round trip refuses any text that does not
        // decode back to the same digits, such as an odd digit count or a non-hexadecimal
        // character.
        const QByteArray strHex = strRest.simplified().replace(' ', "");
        const QByteArray strBytes = QByteArray::fromHex(strHex);
        if (strHex.isEmpty() || strBytes.toHex() != strHex.toLower()) {
            return Fail(pstrError, QStringLiteral("raw needs hexadecimal bytes"));
        }
        m_simKtr.Inject(strBytes);
    } else if (strWord == "status") {
        m_simKtr.SendStatus();
    } else if (strWord == "when") {
        const qsizetype intArrow = strRest.indexOf("=>");
        // Only the first "=>" splits the pattern from the answer, and the pattern is trimmed.
        // Validity is checked here so that a bad pattern fails the line instead of being stored.
        const QByteArray strHex = strRest.mid(intArrow + 2).simplified().replace(' ', "");
        const QByteArray strBytes = QByteArray::fromHex(strHex);
        const QString strPattern = QString::fromLatin1(strRest.left(intArrow).trimmed());
        if (intArrow < 0 || strPattern.isEmpty() || strBytes.toHex() != strHex.toLower() ||
            !QRegularExpression(strPattern).isValid()) {
            return Fail(pstrError, QStringLiteral("when needs: PATTERN => HEX"));
        }
        m_simKtr.When(strPattern, strBytes);
    } else if (strWord == "hangup") {
        m_simKtr.Hangup();
    } else if (strWord == "quit") {
        // Only a flag is set here; the caller ends the program after the line returns.
        m_bolQuit = true;
    } else {
        return Fail(pstrError,
                    QStringLiteral("unknown control line: %1").arg(QString::fromLatin1(strTrim)));
    }
    return true;
}
