// The whole program in-process, started in the Velmar layout: the HF window is maximised with
// its Velmar title, and the APRS window stays hidden.
#include "TInprocProgram.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QtTest>

class TstVelmarLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsInVelmarLayout() {
        {
            TSettingsStore store;
            TProtectedStore protectedStore(store.KeyFilePath());
            TSetupModel setup(store, protectedStore);
            setup.LoadSettings();
            setup.SetInt({kKeyButton, "PrgLay"}, 1);
            QVERIFY(setup.SaveSettings(true));
        }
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
