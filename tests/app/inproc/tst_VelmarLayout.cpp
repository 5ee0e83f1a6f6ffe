// The whole program in-process, started in the Velmar layout: the HF window is maximised with
// its Velmar title, and the APRS window stays hidden.
#include "TInprocProgram.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QtTest>

class TstVelmarLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsInVelmarLayout() {
        QVERIFY(StoreSettings([](TSetupModel& setup) { setup.SetInt({kKeyButton, "PrgLay"}, 1); }));
        TInprocProgram run("DL1ABC");
        QVERIFY(run.Start());
        auto* frmHf = FindTop<TfrmMainHf>("frmMainHf");
        QVERIFY(frmHf != nullptr);
        QTRY_VERIFY(frmHf->isMaximized());
        QCOMPARE(frmHf->windowTitle(), QStringLiteral("Velmar - Edition"));
        QWidget* frmAprs = FindTop<QWidget>("frmAprs");
        QVERIFY(frmAprs != nullptr && !frmAprs->isVisible());
        QVERIFY(run.Close());
    }
};

QTEST_MAIN(TstVelmarLayout)
#include "tst_VelmarLayout.moc"
