/*
 * Drives TMyInputMemo, an input editor widget, with simulated keys. It checks what the editor
 * releases through OnNewTextInput, which characters IsReleasedAt marks as sent, which control keys
 * it reports and how many keys it refuses. TEditorFixture wires those three signals to recorders,
 * Type turns a script string into key clicks, and ReleaseMap reads the release marks back per
 * line. The Typing table covers the three release modes (word, line, every key), breaking lines at
 * AutoLineFeed, backspace corrections, edits on earlier lines and control keys. Further slots
 * cover the line limit, echo without release, mode switches, chunked paste, other input paths and
 * text round trips.
 */
#include "terminal/ui/TMyInputMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>

// Needed so TNewTextMode can be a QTest data column.
Q_DECLARE_METATYPE(TNewTextMode)

namespace {

// An editor with what it releases and the control keys it reports.
struct TEditorFixture {
    TMyInputMemo memo;
    // Every OnNewTextInput string, in the order emitted.
    QStringList strlReleased;
    // Control characters from OnCtrlKeyPress, concatenated.
    QString strCtrlKeys;
    // Counts KeyRefused emissions.
    int intRefused = 0;

    TEditorFixture() {
        QObject::connect(&memo, &TMyInputMemo::OnNewTextInput,
                         [this](TMyInputMemo* pSender, QString& strNew) {
                             // The sender argument must be this fixture's editor.
                             QVERIFY(pSender == &memo);
                             strlReleased << strNew;
                         });
        QObject::connect(&memo, &TMyInputMemo::OnCtrlKeyPress,
                         [this](TMyInputMemo*, QChar& chrKey) { strCtrlKeys += chrKey; });
        QObject::connect(&memo, &TMyInputMemo::KeyRefused, [this] { ++intRefused; });
        // Shown and focused so QTest key clicks reach the widget as user input would.
        memo.resize(600, 300);
        memo.show();
        memo.setFocus();
    }

    // Types a script key by key: CR is Enter, BS Backspace, ESC Escape, other codes below 32
    // Ctrl with the letter; the arrows ← ↑ → ↓ are the cursor keys.
    void Type(const QString& strScript) {
        for (const QChar chr : strScript) {
            switch (chr.unicode()) {
            case u'\r':
                QTest::keyClick(&memo, Qt::Key_Return);
                break;
            // BS (8) and ESC (27) are matched before the generic control branch, so they become
            // Backspace and Escape rather than Ctrl-H and Ctrl-[.
            case 8:
                QTest::keyClick(&memo, Qt::Key_Backspace);
                break;
            case 27:
                QTest::keyClick(&memo, Qt::Key_Escape);
                break;
            case u'←':
                QTest::keyClick(&memo, Qt::Key_Left);
                break;
            case u'↑':
                QTest::keyClick(&memo, Qt::Key_Up);
                break;
            case u'→':
                QTest::keyClick(&memo, Qt::Key_Right);
                break;
            case u'↓':
                QTest::keyClick(&memo, Qt::Key_Down);
                break;
            default:
                // Code n becomes Ctrl with the n-th letter. For example, 4 gives Ctrl-D, 17 Ctrl-Q
                // and 19 Ctrl-S.
                if (chr.unicode() < 32) {
                    QTest::keyClick(&memo, static_cast<Qt::Key>(Qt::Key_A + chr.unicode() - 1),
                                    Qt::ControlModifier);
                } else {
                    // Scripts use only ASCII here, so toLatin1 keeps the character.
                    QTest::keyClick(&memo, chr.toLatin1());
                }
            }
        }
    }

    // Characters of the document shown as released: '1' released, '0' not, '|' a line break.
    QString ReleaseMap() const {
        QString strMap;
        for (QTextBlock blk = memo.document()->begin(); blk.isValid(); blk = blk.next()) {
            // '|' goes between blocks, so a text ending in a line break ends in '|'; the empty
            // last block adds no characters.
            if (blk != memo.document()->begin()) {
                strMap += u'|';
            }
            // QTextBlock::length counts the block separator, hence the -1. Positions are document
            // positions, block start plus offset.
            for (int n = 0; n < blk.length() - 1; ++n) {
                strMap += memo.IsReleasedAt(blk.position() + n) ? u'1' : u'0';
            }
        }
        return strMap;
    }
};

} // namespace

class tst_TMyInputMemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void Defaults();
    void Typing_data();
    void Typing();
    void LineLimitKeepsInputFifoLines();
    void AddInputOnlyShowsWithoutRelease();
    void CtrlKeyEchoFromOwner();
    void ModeSwitchClearsPendingWord();
    void PasteIsTypedInSlicesAtTheEnd();
    void OtherWaysOfTyping();
    void TextRoundTrip();
};

void tst_TMyInputMemo::Defaults() {
    TMyInputMemo memo;
    // Out of the box the editor releases word by word, breaks lines itself at 78 columns, keeps
    // 500 lines, holds nothing and leaves widget wrapping off.
    QCOMPARE(memo.NewTextMode(), ntmCrAndSpace);
    QCOMPARE(memo.AutoLineFeed(), 78);
    QCOMPARE(memo.InputFifo(), 500);
    QVERIFY(!memo.BufferAktive());
    QVERIFY(!memo.WordHoldActive());
    QVERIFY(!memo.BackSpaceAktive());
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
}

void tst_TMyInputMemo::Typing_data() {
    QTest::addColumn<TNewTextMode>("enuMode");
    QTest::addColumn<bool>("bolBackSpace");
    QTest::addColumn<int>("intAutoLineFeed");
    QTest::addColumn<QString>("strKeys");
    QTest::addColumn<QStringList>("strlReleased");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strReleaseMap");
    QTest::addColumn<QString>("strCtrlKeys");
    QTest::addColumn<int>("intRefused");

    // Backspace (8) as a one-character string for building scripts.
    const QString bs(QChar(8));
    // Word by word: the word and its blank go out at the blank, the last word with LF CR at CR.
    QTest::newRow("word release") << ntmCrAndSpace << false << 78 << "abc de\r"
                                  << QStringList{"abc ", "de\n\r"} << "abc de\r\n"
                                  << "111111|"
                                  << "" << 0;
    // Without a closing blank the word stays held and its characters map to '0'.
    QTest::newRow("held word is shown unreleased")
        << ntmCrAndSpace << false << 78 << "abc de" << QStringList{"abc "} << "abc de"
        << "111100"
        << "" << 0;
    // Backspace on a held character edits it locally without releasing \b, even with
    // BackSpaceAktive off.
    QTest::newRow("held word corrected locally")
        << ntmCrAndSpace << false << 78 << "abc dx" + bs + "e " << QStringList{"abc ", "de "}
        << "abc de "
        << "1111111"
        << "" << 0;
    QTest::newRow("blank after blank goes out alone")
        << ntmCrAndSpace << false << 78 << "ab  " << QStringList{"ab ", " "} << "ab  "
        << "1111"
        << "" << 0;
    // Line by line; backspace edits locally.
    QTest::newRow("line release") << ntmCrOnly << false << 78 << "abc de\r"
                                  << QStringList{"abc de\n\r"} << "abc de\r\n"
                                  << "111111|"
                                  << "" << 0;
    QTest::newRow("line release after local backspace")
        << ntmCrOnly << true << 78 << "abc dx" + bs + "e\r" << QStringList{"abc de\n\r"}
        << "abc de\r\n"
        << "111111|"
        << "" << 0;
    // Every key at once.
    QTest::newRow("all keys") << ntmAllKeys << false << 78 << "ab c\r"
                              << QStringList{"a", "b", " ", "c", "\r"} << "ab c\r\n"
                              << "1111|"
                              << "" << 0;
    // With BackSpaceAktive on, all-keys mode releases \b and removes the character. With it off,
    // the next row shows the key is refused and the text kept.
    QTest::newRow("all keys backspace")
        << ntmAllKeys << true << 78 << "ab" + bs << QStringList{"a", "b", "\b"} << "a"
        << "1"
        << "" << 0;
    QTest::newRow("all keys backspace refused")
        << ntmAllKeys << false << 78 << "ab" + bs << QStringList{"a", "b"} << "ab"
        << "11"
        << "" << 1;
    // Wrapping at AutoLineFeed.
    QTest::newRow("word moves to the new line, line only")
        << ntmCrOnly << false << 10 << "aaaa bbbbbc" << QStringList{"aaaa \n\r"}
        << "aaaa \r\nbbbbbc"
        << "11111|000000"
        << "" << 0;
    QTest::newRow("word moves to the new line, word by word")
        << ntmCrAndSpace << false << 10 << "aaaa bbbbbc " << QStringList{"aaaa ", "\n\r", "bbbbbc "}
        << "aaaa \r\nbbbbbc "
        << "11111|1111111"
        << "" << 0;
    // A word longer than the width cannot move, so the line is cut after ten characters and 'b'
    // starts the next line, held.
    QTest::newRow("long word broken hard") << ntmCrAndSpace << false << 10 << "aaaaaaaaaab"
                                           << QStringList{"aaaaaaaaaa\n\r"} << "aaaaaaaaaa\r\nb"
                                           << "1111111111|0"
                                           << "" << 0;
    QTest::newRow("long word broken hard, line only")
        << ntmCrOnly << false << 10 << "aaaaaaaaaab" << QStringList{"aaaaaaaaaa\n\r"}
        << "aaaaaaaaaa\r\nb"
        << "1111111111|0"
        << "" << 0;
    // In all-keys mode the forced break goes out as a bare \r, without LF, between the released
    // keys.
    QTest::newRow("all keys break hard")
        << ntmAllKeys << false << 4 << "ab cd" << QStringList{"a", "b", " ", "c", "\r", "d"}
        << "ab c\r\nd"
        << "1111|1"
        << "" << 0;
    // A blank typed at full width is not inserted; it becomes the line break instead.
    QTest::newRow("blank at full width is CR") << ntmCrOnly << false << 10 << "aaaaaaaaaa b"
                                               << QStringList{"aaaaaaaaaa\n\r"} << "aaaaaaaaaa\r\nb"
                                               << "1111111111|0"
                                               << "" << 0;
    // Backspace rules.
    QTest::newRow("backspace in column 0")
        << ntmCrAndSpace << true << 78 << "ab\r" + bs << QStringList{"ab\n\r"} << "ab\r\n"
        << "11|"
        << "" << 1;
    QTest::newRow("backspace on empty text") << ntmCrOnly << true << 78 << bs << QStringList{} << ""
                                             << ""
                                             << "" << 1;
    // Removing a released blank with BackSpaceAktive releases \b and switches to releasing each
    // key until the next blank. After that, word mode resumes with "ef ".
    QTest::newRow("correction releases each key, blank ends it")
        << ntmCrAndSpace << true << 78 << "abc " + bs + "d ef "
        << QStringList{"abc ", "\b", "d", " ", "ef "} << "abcd ef "
        << "11111111"
        << "" << 0;
    // CR ends the correction as a bare \r instead of LF CR.
    QTest::newRow("correction then CR releases one CR")
        << ntmCrAndSpace << true << 78 << "abc " + bs + "\r" << QStringList{"abc ", "\b", "\r"}
        << "abc\r\n"
        << "111|"
        << "" << 0;
    QTest::newRow("correction of the last letter")
        << ntmCrAndSpace << true << 78 << "ab " + bs + bs + "x\r"
        << QStringList{"ab ", "\b", "\b", "x", "\r"} << "ax\r\n"
        << "11|"
        << "" << 0;
    QTest::newRow("released blank not removable")
        << ntmCrAndSpace << false << 78 << "abc " + bs << QStringList{"abc "} << "abc "
        << "1111"
        << "" << 1;
    // Deleting back to column 0 ends the correction, so "bc" is held again and maps to "00".
    QTest::newRow("backspace to column 0 lets the next word be held")
        << ntmCrAndSpace << true << 78 << "a " + bs + bs + "bc" << QStringList{"a ", "\b", "\b"}
        << "bc"
        << "00"
        << "" << 0;
    // Width 6: "ab cde" fills the line during a correction, so 'f' breaks it at once with a
    // released \r instead of moving the word cde down.
    QTest::newRow("wrap while correcting breaks where it is")
        << ntmCrAndSpace << true << 6 << "ab cd " + bs + "ef "
        << QStringList{"ab ", "cd ", "\b", "e", "\r", "f", " "} << "ab cde\r\nf "
        << "111111|11"
        << "" << 0;
    // Earlier lines.
    QTest::newRow("CR on an earlier line sends it again")
        << ntmCrAndSpace << false << 78 << "ab cd\ref\r↑\rx"
        << QStringList{"ab ", "cd\n\r", "ef\n\r", "ef\n\r"} << "ab cd\r\nef\r\nx"
        << "11111|11|0"
        << "" << 0;
    // The caret is two characters back, yet CR releases the whole line and does not split it.
    QTest::newRow("CR inside the last line sends it and opens a new one")
        << ntmCrOnly << false << 78 << "abc←←\rd" << QStringList{"abc\n\r"} << "abc\r\nd"
        << "111|0"
        << "" << 0;
    // z typed on an earlier line in all-keys mode releases that line again, with LF CR, and is
    // itself neither inserted nor released.
    QTest::newRow("all keys on an earlier line send it again")
        << ntmAllKeys << false << 78 << "a\rb↑z" << QStringList{"a", "\r", "b", "a\n\r"} << "a\r\nb"
        << "1|1"
        << "" << 0;
    // x is inserted into the earlier line unreleased; ↓ returns to the last line, where c is held.
    QTest::newRow("local insertion in an earlier line")
        << ntmCrAndSpace << false << 78 << "ab\r↑x↓c" << QStringList{"ab\n\r"} << "xab\r\nc"
        << "011|0"
        << "" << 0;
    // ↓ on an already empty last line adds one more line.
    QTest::newRow("down on an empty last line opens another")
        << ntmCrAndSpace << false << 78 << "ab\r↓c" << QStringList{"ab\n\r"} << "ab\r\n\r\nc"
        << "11||0"
        << "" << 0;
    // The earlier line already holds three characters at width 3, so the insertion is refused.
    QTest::newRow("local insertion refused on a full line")
        << ntmCrOnly << false << 3 << "abc\r↑x" << QStringList{"abc\n\r"} << "abc\r\n"
        << "111|"
        << "" << 1;
    // Down key on the last line.
    QTest::newRow("down opens a new line")
        << ntmCrOnly << false << 78 << "ab↓c\r" << QStringList{"c\n\r"} << "ab\r\nc\r\n"
        << "00|1|"
        << "" << 0;
    // Control keys.
    QTest::newRow("control key releases the held word first")
        << ntmCrAndSpace << false << 78 << "ab" + QString(QChar(4)) << QStringList{"ab "} << "ab "
        << "111"
        << "\x04" << 0;
    // Escape is reported like a control key but leaves the word held.
    QTest::newRow("escape holds the word")
        << ntmCrAndSpace << false << 78 << "ab\x1b" << QStringList{} << "ab"
        << "00"
        << "\x1b" << 0;
    QTest::newRow("control key in all keys")
        << ntmAllKeys << false << 78 << "a" + QString(QChar(2)) << QStringList{"a"} << "a"
        << "1"
        << "\x02" << 0;
    // Ctrl-Q and Ctrl-S are refused and not reported.
    QTest::newRow("XON and XOFF refused")
        << ntmAllKeys << false << 78 << QString(QChar(17)) + QString(QChar(19)) << QStringList{}
        << ""
        << ""
        << "" << 2;
}

void tst_TMyInputMemo::Typing() {
    QFETCH(TNewTextMode, enuMode);
    QFETCH(bool, bolBackSpace);
    QFETCH(int, intAutoLineFeed);
    QFETCH(QString, strKeys);
    QFETCH(QStringList, strlReleased);
    QFETCH(QString, strText);
    QFETCH(QString, strReleaseMap);
    QFETCH(QString, strCtrlKeys);
    QFETCH(int, intRefused);

    TEditorFixture fix;
    // Settings are applied before typing, since the mode decides how each key is released.
    fix.memo.SetNewTextMode(enuMode);
    fix.memo.SetBackSpaceAktive(bolBackSpace);
    // Narrowed because the setter takes a byte; the rows use widths 3 to 78.
    fix.memo.SetAutoLineFeed(static_cast<std::uint8_t>(intAutoLineFeed));
    fix.Type(strKeys);

    QCOMPARE(fix.strlReleased, strlReleased);
    QCOMPARE(fix.memo.Text(), strText);
    QCOMPARE(fix.ReleaseMap(), strReleaseMap);
    QCOMPARE(fix.strCtrlKeys, strCtrlKeys);
    QCOMPARE(fix.intRefused, intRefused);
}

void tst_TMyInputMemo::LineLimitKeepsInputFifoLines() {
    TEditorFixture fix;
    QStringList strlLines;
    for (int n = 1; n <= 501; ++n) {
        strlLines << "line " + QString::number(n);
    }
    // Loaded text is 501 lines, one more than the default limit of 500.
    fix.memo.SetText(strlLines.join("\r\n"));
    fix.memo.ScrollDown();
    fix.Type("\r");
    // 500 lines are kept and the new line begins after them.
    QCOMPARE(fix.memo.document()->blockCount(), 501);
    QCOMPARE(fix.memo.document()->firstBlock().text(), "line 2");
    QCOMPARE(fix.memo.textCursor().blockNumber(), 500);
    // The limit only acts on CR at the end: a CR inside keeps every line.
    fix.memo.SetInputFifo(3);
    QTest::keyClick(&fix.memo, Qt::Key_Up);
    fix.Type("\r");
    QCOMPARE(fix.memo.document()->blockCount(), 501);
    fix.Type("x\r");
    QCOMPARE(fix.memo.Text(), "line 500\r\nline 501\r\nx\r\n");
}

void tst_TMyInputMemo::AddInputOnlyShowsWithoutRelease() {
    TEditorFixture fix;
    fix.Type("ab");
    fix.memo.AddInputOnly("[CTRL-D]\r");
    QCOMPARE(fix.memo.Text(), "ab[CTRL-D]\r\n");
    QVERIFY(fix.strlReleased.isEmpty());
    // The held "ab" stays in the text unreleased, and BufferAktive reports false afterward.
    QVERIFY(!fix.memo.BufferAktive());
    // Echoed text counts as sent; LF and control characters are dropped, BS deletes.
    QCOMPARE(fix.ReleaseMap(), "0011111111|");
    // x, LF dropped, y, then BS removes y, z, Ctrl-D dropped, CR breaks the line: the visible
    // result is "xz".
    fix.memo.AddInputOnly(QString("x\ny") + QChar(8) + "z" + QChar(4) + "\r");
    QCOMPARE(fix.memo.Text(), "ab[CTRL-D]\r\nxz\r\n");
    QVERIFY(fix.strlReleased.isEmpty());
    QVERIFY(fix.strCtrlKeys.isEmpty());
}

void tst_TMyInputMemo::CtrlKeyEchoFromOwner() {
    // The owner sends a control key and shows it with AddInputOnly from inside the event.
    TEditorFixture fix;
    QObject::connect(
        &fix.memo, &TMyInputMemo::OnCtrlKeyPress, [&fix](TMyInputMemo* pSender, QChar& chrKey) {
            // chrKey 4 plus 64 gives 'D', shown as "[CTRL-D]".
            pSender->AddInputOnly(QString("[CTRL-%1]\r").arg(QChar(chrKey.unicode() + 64)));
        });
    fix.Type("hi" + QString(QChar(4)) + "ok ");
    // The held "hi" is released with a blank before the echo, so the echo follows "hi " in the
    // text.
    QCOMPARE(fix.strlReleased, QStringList({"hi ", "ok "}));
    QCOMPARE(fix.memo.Text(), "hi [CTRL-D]\r\nok ");
    // characterCount includes the final paragraph separator, so minus one is the end: the caret
    // stays after the echo and "ok ".
    QCOMPARE(fix.memo.textCursor().position(), fix.memo.document()->characterCount() - 1);
}

void tst_TMyInputMemo::ModeSwitchClearsPendingWord() {
    TEditorFixture fix;
    fix.Type("ab");
    QVERIFY(fix.memo.BufferAktive());
    QVERIFY(fix.memo.WordHoldActive());
    // Setting the mode already in use keeps the held word.
    fix.memo.SetNewTextMode(ntmCrAndSpace);
    QVERIFY(fix.memo.BufferAktive());
    // Switching to all-keys drops the held state, though "ab" stays in the text.
    fix.memo.SetNewTextMode(ntmAllKeys);
    QVERIFY(!fix.memo.BufferAktive());
    fix.memo.SetNewTextMode(ntmCrAndSpace);
    // Adds one line break; the second call, on the already empty line, adds nothing.
    fix.memo.SetCaretToNewLine();
    QCOMPARE(fix.memo.Text(), "ab\r\n");
    fix.memo.SetCaretToNewLine();
    QCOMPARE(fix.memo.Text(), "ab\r\n");
    // Nothing was pending after the switch: the blank goes out as an empty release.
    fix.Type(" ");
    QCOMPARE(fix.strlReleased, QStringList({""}));
    fix.memo.ClearAllLines();
    QCOMPARE(fix.memo.Text(), "");
    // After clearing, the scroll range collapses to 0.
    QCOMPARE(fix.memo.verticalScrollBar()->maximum(), 0);
}

void tst_TMyInputMemo::PasteIsTypedInSlicesAtTheEnd() {
    TEditorFixture fix;
    // Limits of 20 lines and 40 columns force trimming and line breaks all through the paste.
    fix.memo.SetInputFifo(20);
    fix.memo.SetAutoLineFeed(40);
    QString strPaste;
    for (int n = 0; strPaste.size() < 30000; ++n) {
        // Words are separated by tabs, and every 13th word (n % 13 == 12) is followed by CR LF,
        // until at least 30000 characters.
        strPaste += "word" + QString::number(n) + (n % 13 == 12 ? "\r\n" : "\t");
    }
    fix.Type("start");
    // Home puts the caret before "start", yet the paste is typed at the end, so "start" runs into
    // the first pasted word.
    QTest::keyClick(&fix.memo, Qt::Key_Home);
    QApplication::clipboard()->setText(strPaste);
    fix.memo.paste();
    // The paste returns at once; the rest is typed on the event loop.
    QVERIFY(fix.memo.InputPending());
    QVERIFY(fix.memo.document()->characterCount() < strPaste.size());
    // A key typed meanwhile follows the pasted text.
    fix.Type("Z");
    // Polls for up to 120 seconds while the event loop types the remaining slices.
    QTRY_VERIFY_WITH_TIMEOUT(!fix.memo.InputPending(), 120000);
    // At most 20 kept lines plus the current one.
    QVERIFY(fix.memo.document()->blockCount() <= 21);
    for (QTextBlock blk = fix.memo.document()->begin(); blk.isValid(); blk = blk.next()) {
        QVERIFY(blk.length() - 1 <= 40);
    }
    QVERIFY(fix.memo.Text().endsWith("Z"));
    // Typed at the end, word by word: nothing lost, nothing doubled.
    QString strSent = fix.strlReleased.join(QString());
    strSent.remove(QChar(u'\n'));
    strSent.replace(QChar(u'\r'), QChar(u' '));
    QString strExpected = "start" + strPaste;
    strExpected.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    strExpected.replace(QChar(u'\t'), QChar(u' '));
    QCOMPARE(strSent.simplified(), strExpected.simplified());
}

void tst_TMyInputMemo::OtherWaysOfTyping() {
    TEditorFixture fix;
    // A composed character is a typed key; a character without a Windows-1252 byte is refused.
    QInputMethodEvent evtCompose;
    evtCompose.setCommitString(QStringLiteral("\u00e4"));
    QCoreApplication::sendEvent(&fix.memo, &evtCompose);
    QKeyEvent evtPolish(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QStringLiteral("\u0142"));
    // A key event whose text has no Windows-1252 byte is refused; this is the single refusal
    // counted.
    QCoreApplication::sendEvent(&fix.memo, &evtPolish);
    QCOMPARE(fix.intRefused, 1);
    // Alt with a letter types nothing; Tab moves the focus and is no control key.
    QTest::keyClick(&fix.memo, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&fix.memo, Qt::Key_Tab);
    QVERIFY(fix.strCtrlKeys.isEmpty());
    // The main window types its characters through the same handling.
    fix.memo.KeyPress(QChar(u' '));
    QCOMPARE(fix.strlReleased, QStringList({QStringLiteral("\u00e4 ")}));
    QCOMPARE(fix.memo.Text(), QStringLiteral("\u00e4 "));
    // Drag and drop is disabled on the editor.
    QVERIFY(!fix.memo.acceptDrops());
}

void tst_TMyInputMemo::TextRoundTrip() {
    TEditorFixture fix;
    // SetText marks all loaded text as released, and Text() returns the CR LF line ends unchanged.
    fix.memo.SetText("one\r\ntwo\r\n");
    QCOMPARE(fix.memo.Text(), "one\r\ntwo\r\n");
    QCOMPARE(fix.ReleaseMap(), "111|111|");
    // x lands in the empty last line and is held.
    fix.Type("x");
    QCOMPARE(fix.memo.Text(), "one\r\ntwo\r\nx");
}

QTEST_MAIN(tst_TMyInputMemo)
#include "tst_TMyInputMemo.moc"
