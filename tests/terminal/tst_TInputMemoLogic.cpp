#include "terminal/TInputMemoLogic.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(TNewTextMode)

namespace {

// The editor's text as a list of lines with a caret; releases and control keys are recorded.
class TLinesText : public IInputMemoText {
public:
    QStringList strlLines{QString()};
    int intLine = 0;
    int intColumn = 0;
    QStringList strlReleased;
    QString strCtrlKeys;
    int intRefused = 0;

    QString Text() const { return strlLines.join("\r\n"); }

    int LineCount() const override { return static_cast<int>(strlLines.size()); }
    int LineLength(int n) const override { return static_cast<int>(strlLines[n].size()); }
    QString LineText(int n) const override { return strlLines[n]; }
    int CaretLine() const override { return intLine; }
    int CaretColumn() const override { return intColumn; }
    void SetCaret(int n, int intCol) override {
        intLine = n;
        intColumn = intCol;
    }
    void InsertAtCaret(QChar chr, bool) override {
        if (chr == QChar(u'\r')) {
            strlLines.insert(intLine + 1, strlLines[intLine].mid(intColumn));
            strlLines[intLine].truncate(intColumn);
            ++intLine;
            intColumn = 0;
        } else {
            strlLines[intLine].insert(intColumn++, chr);
        }
    }
    void DeleteBeforeCaret() override {
        if (intColumn > 0) {
            strlLines[intLine].remove(--intColumn, 1);
        } else if (intLine > 0) {
            intColumn = static_cast<int>(strlLines[intLine - 1].size());
            const QString strRest = strlLines.takeAt(intLine);
            --intLine;
            strlLines[intLine] += strRest;
        }
    }
    void AppendLineBreak() override { strlLines.append(QString()); }
    void RemoveFirstLines(int n) override {
        strlLines.remove(0, n);
        intLine = std::max(intLine - n, 0);
    }
    void CutTail(int n) override {
        m_strTail = strlLines.last().right(n);
        strlLines.last().chop(n);
        intColumn = std::min(intColumn, LineLength(intLine));
    }
    void PasteTail() override { strlLines.last() += m_strTail; }
    void MarkReleased(int, int, int) override {}
    void Refuse() override { ++intRefused; }
    void Release(QString& strNew) override { strlReleased << strNew; }
    void CtrlKey(QChar& chr) override { strCtrlKeys += chr; }

private:
    QString m_strTail;
};

// What the controller shows after receiving the released texts: LF is dropped by the send
// operation, BS removes the last character, CR ends the line.
QString ControllerText(const QStringList& strlReleased) {
    QString strShown;
    for (const QString& str : strlReleased) {
        for (const QChar chr : str) {
            if (chr == QChar(u'\n')) {
                continue;
            }
            if (chr == QChar(8)) {
                if (!strShown.isEmpty() && !strShown.endsWith(QChar(u'\r'))) {
                    strShown.chop(1);
                }
                continue;
            }
            strShown += chr;
        }
    }
    return strShown;
}

} // namespace

class tst_TInputMemoLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ControllerSeesWhatTheEditorShows_data();
    void ControllerSeesWhatTheEditorShows();
    void LineLimitCountsLinesAsTyped();
    void CorrectionOnAnEarlierLineSendsItAgain();
    void NestedAddInputOnlyKeepsInsertion();
};

void tst_TInputMemoLogic::ControllerSeesWhatTheEditorShows_data() {
    QTest::addColumn<TNewTextMode>("enuMode");
    QTest::addColumn<int>("intAutoLineFeed");
    QTest::addColumn<quint32>("intSeed");
    for (const TNewTextMode enuMode : {ntmCrOnly, ntmCrAndSpace, ntmAllKeys}) {
        for (const int intWidth : {6, 12, 78}) {
            for (quint32 intSeed = 1; intSeed <= 20; ++intSeed) {
                QTest::addRow("mode %d width %d seed %u", int(enuMode), intWidth, intSeed)
                    << enuMode << intWidth << intSeed;
            }
        }
    }
}

// Random typing at the end (letters, blanks, backspaces, CR) with backspace allowed: once the
// last line is ended, the controller has received exactly the editor's text, and no line is
// longer than AutoLineFeed.
void tst_TInputMemoLogic::ControllerSeesWhatTheEditorShows() {
    QFETCH(TNewTextMode, enuMode);
    QFETCH(int, intAutoLineFeed);
    QFETCH(quint32, intSeed);

    TLinesText text;
    TInputMemoLogic logic(text);
    logic.SetNewTextMode(enuMode);
    logic.SetBackSpaceAktive(true);
    logic.SetAutoLineFeed(static_cast<std::uint8_t>(intAutoLineFeed));

    QRandomGenerator rng(intSeed);
    QString strKeys = "a";
    for (int n = 0; n < 400; ++n) {
        const int intPick = rng.bounded(100);
        if (intPick < 60) {
            strKeys += QChar(u'a' + rng.bounded(5));
        } else if (intPick < 75) {
            strKeys += u' ';
        } else if (intPick < 93) {
            strKeys += QChar(8);
        } else {
            strKeys += u'\r';
        }
    }
    strKeys += u'\r';
    for (const QChar chr : strKeys) {
        logic.CharHandler(chr);
    }

    QString strEditor = text.Text();
    strEditor.replace("\r\n", "\r");
    QCOMPARE(ControllerText(text.strlReleased), strEditor);
    for (const QString& strLine : text.strlLines) {
        QVERIFY2(strLine.size() <= intAutoLineFeed, qPrintable(strLine));
    }
}

void tst_TInputMemoLogic::LineLimitCountsLinesAsTyped() {
    TLinesText text;
    TInputMemoLogic logic(text);
    logic.SetNewTextMode(ntmCrOnly);
    logic.SetInputFifo(3);
    for (const QChar chr : QString("a\rb\r\r\rc\rd\r")) {
        logic.CharHandler(chr);
    }
    // An empty line after the last CR is where typing goes on; it is not counted.
    QCOMPARE(text.strlLines, QStringList({"", "c", "d", ""}));
    QCOMPARE(text.strlReleased.last(), "d\n\r");
    QCOMPARE(text.intLine, 3);
}

void tst_TInputMemoLogic::CorrectionOnAnEarlierLineSendsItAgain() {
    TLinesText text;
    TInputMemoLogic logic(text);
    logic.SetBackSpaceAktive(true);
    for (const QChar chr : QString("ab\rcd ") + QChar(8)) {
        logic.CharHandler(chr);
    }
    QVERIFY(logic.CorrectionActive());
    // While correcting, any key on an earlier line sends that line again and is dropped.
    text.SetCaret(0, 1);
    logic.CharHandler(u'x');
    QCOMPARE(text.strlReleased, QStringList({"ab\n\r", "cd ", "\b", "ab\n\r"}));
    QCOMPARE(text.Text(), "ab\r\ncd");
    QCOMPARE(text.intLine, 1);
    QCOMPARE(text.intColumn, 2);
}

void tst_TInputMemoLogic::NestedAddInputOnlyKeepsInsertion() {
    TLinesText text;
    TInputMemoLogic logic(text);
    // A control key inside inserted text is dropped; an echo started from a control key's
    // handler leaves the outer typing as it was.
    logic.AddInputOnly(QString("a") + QChar(4) + "b\r");
    QCOMPARE(text.Text(), "ab\r\n");
    QVERIFY(text.strCtrlKeys.isEmpty());
    QVERIFY(!logic.Inserting());
    for (const QChar chr : QString("xy")) {
        logic.CharHandler(chr);
    }
    logic.AddInputOnly("!");
    QVERIFY(!logic.Inserting());
    QVERIFY(!logic.BufferAktive());
    logic.CharHandler(u' ');
    // The echo ended the pending word: the blank has nothing to release.
    QCOMPARE(text.strlReleased, QStringList({""}));
}

QTEST_APPLESS_MAIN(tst_TInputMemoLogic)
#include "tst_TInputMemoLogic.moc"
