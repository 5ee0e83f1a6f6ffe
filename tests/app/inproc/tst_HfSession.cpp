// The whole program in-process against the simulated controller on a pseudo-terminal: the mode
// actions show the HF window and its tool panel, a partner connects, received text and the
// echo of typed text appear in the receive pane, the direction changes over and back, and the
// disconnect ends the link with a log record.
#include "TInprocProgram.h"
#include "link/TRvDocument.h"
#include "terminal/ui/TMyInputMemo.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

class TstHfSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectTypeEchoChangeoverDisconnect() {
        TInprocProgram run("DL1ABC");
        QVERIFY(run.Start());
        TKtrSimulator& simKtr = run.simKtr;
        auto* frmHf = FindTop<TfrmMainHf>("frmMainHf");
        QVERIFY(frmHf != nullptr);

        // Mode actions: the HF window first, then the level; its tool panel follows the prompt.
        // Another terminal window is active (the text editor): the HF window is shown first.
        frmHf->hide();
        MainAction("actTextEditor")->trigger();
        QWidget* frmEdit = FindTop<QWidget>("frmEdit");
        QVERIFY(frmEdit != nullptr);
        QTRY_VERIFY(frmEdit->isActiveWindow());
        QAction* actRtty = MainAction("actRtty");
        QTRY_VERIFY(actRtty->isEnabled());
        actRtty->trigger();
        QVERIFY(frmHf->isVisible());
        QTRY_VERIFY(frmHf->isActiveWindow());
        QTRY_COMPARE_WITH_TIMEOUT(simKtr.PromptLevel(), int(TKtrSimulator::plRtty), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(frmHf->ShownToolPanel()), 4, 10000);
        frmHf->findChild<QToolButton*>("mbtnRttyShift")->menu()->actions().at(1)->trigger();
        QTRY_COMPARE(simKtr.Setting("TR"), QByteArray("1"));
        MainAction("actPsk31")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(int(frmHf->ShownToolPanel()), 6, 10000);
        MainAction("actDovrix")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(simKtr.PromptLevel(), int(TKtrSimulator::plCmd), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(frmHf->ShownToolPanel()), 0, 10000);

        // A partner calls in: the QSO row takes the call; its text arrives in the receive pane.
        frmHf->findChild<QToolButton*>("mbtnEcho")->setChecked(true);
        simKtr.Connect("DL2XYZ");
        QTRY_COMPARE_WITH_TIMEOUT(frmHf->Field(TfrmMainHf::hfCall), QString("DL2XYZ"), 10000);
        simKtr.InjectHfText("GM OM\r");
        QTextDocument& docRx = frmHf->RxDocument().Document();
        QTRY_VERIFY_WITH_TIMEOUT(docRx.toPlainText().contains("GM OM"), 10000);

        // Break-in, type a line: it leaves word by word and comes back as the echo.
        QAction* actBreak = MainAction("actBreak");
        QTRY_VERIFY_WITH_TIMEOUT(actBreak->isEnabled(), 10000);
        actBreak->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(simKtr.IsTx(), 10000);
        QTest::keyClicks(&frmHf->InputMemo(), "tnx fer call");
        QTest::keyClick(&frmHf->InputMemo(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(docRx.toPlainText().contains("tnx fer call"), 10000);
        QVERIFY(simKtr.ReceivedText().contains("tnx fer call\r"));

        // A transmission of known size: the echo counts until the total, then the statistics
        // stop by themselves. (With VESKA_SCREENSHOT_DIR set, a longer one is photographed.)
        const QString strShotDir = qEnvironmentVariable("VESKA_SCREENSHOT_DIR");
        const int intWords = strShotDir.isEmpty() ? 40 : 1200;
        frmHf->InitialSpeedTimer(2);
        frmHf->SetTransferTotal(intWords * 5);
        frmHf->SetTransferFileName("words.txt");
        frmHf->ShowTransferPanel(true);
        frmHf->StartSpeedTimer();
        for (int n = 0; n < intWords; ++n) {
            QTest::keyClicks(&frmHf->InputMemo(), "abcd ");
            if (!strShotDir.isEmpty() && n == intWords * 2 / 3) {
                QTRY_VERIFY_WITH_TIMEOUT(frmHf->TransferCount() > intWords * 3, 30000);
                frmHf->grab().save(strShotDir + "/hf-window-transfer.png");
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!frmHf->SpeedTimerRunning(), 30000);
        QCOMPARE(frmHf->TransferLabel("lblRx"), QString("TX:%1/%1 (100.00%)").arg(intWords * 5));

        // Changeover: the partner transmits again.
        QAction* actRx = MainAction("actRx");
        QTRY_VERIFY_WITH_TIMEOUT(actRx->isEnabled(), 10000);
        actRx->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simKtr.IsTx(), 10000);
        QVERIFY(simKtr.IsConnected());

        // Break in again and disconnect.
        QTRY_VERIFY_WITH_TIMEOUT(actBreak->isEnabled(), 10000);
        actBreak->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(simKtr.IsTx(), 10000);
        QAction* actDisc = MainAction("actDisc");
        QTRY_VERIFY_WITH_TIMEOUT(actDisc->isEnabled(), 10000);
        actDisc->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simKtr.IsConnected(), 10000);
        QFile fileLog(run.tmpData.path() + "/LBook/log.csv");
        QTRY_VERIFY_WITH_TIMEOUT(fileLog.exists() && fileLog.size() > 0, 10000);
        QVERIFY(fileLog.open(QIODevice::ReadOnly));
        QVERIFY(fileLog.readAll().startsWith("\"DL2XYZ\";"));

        QVERIFY(run.Close());
    }
};

QTEST_MAIN(TstHfSession)
#include "tst_HfSession.moc"
