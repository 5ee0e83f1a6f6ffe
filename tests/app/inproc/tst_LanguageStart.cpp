// The language file at start-up: a new user gets English; "deutsch.spk" in the settings gives
// German after a restart; a configured file that is missing falls back to "english.spk", an
// unusable "english.spk" to "deutsch.spk", and with none usable the program does not start.
#include "TInprocProgram.h"
#include "config/TSettingsSchema.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const TTextSetting kSpeak{kKeySetup, "Speak"};

void StoreSpeak(const QString& strFile) {
    QVERIFY(StoreSettings([&strFile](TSetupModel& setup) { setup.SetText(kSpeak, strFile); }));
}

// A file in the data root's language folder that overrides the shipped one of that name and
// is no language file.
void PlaceUnusable(const QString& strDataRoot, const char* pchrName) {
    QVERIFY(QDir().mkpath(strDataRoot + QStringLiteral("/Speak")));
    QFile file(strDataRoot + QStringLiteral("/Speak/") + QLatin1String(pchrName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200, 'x'));
}

} // namespace

class TestLanguageStart : public QObject {
    Q_OBJECT

    // Starts the program, reads the caption of "actTxFile" and the setting, and closes it.
    static void RunOnce(TInprocProgram& run, QString& strCaption) {
        QVERIFY(run.Start());
        QAction* actTxFile = MainAction("actTxFile");
        QVERIFY(actTxFile != nullptr);
        strCaption = actTxFile->text();
        QVERIFY(run.Close());
    }

private Q_SLOTS:
    // In order: each case starts from the settings the one before left.
    void newUserGetsEnglishAndGermanAfterRestart() {
        QString strCaption;
        {
            TInprocProgram run("DL1ABC");
            RunOnce(run, strCaption);
        }
        QCOMPARE(strCaption, QStringLiteral("Send file..."));

        StoreSpeak(QStringLiteral("deutsch.spk"));
        {
            TInprocProgram run("DL1ABC");
            RunOnce(run, strCaption);
        }
        QCOMPARE(strCaption, QStringLiteral("Datei aussenden..."));
    }

    void missingFileFallsBackToEnglish() {
        StoreSpeak(QStringLiteral("klingonisch.spk"));
        QString strCaption;
        {
            TInprocProgram run("DL1ABC");
            RunOnce(run, strCaption);
        }
        QCOMPARE(strCaption, QStringLiteral("Send file..."));
    }

    void unusableEnglishFallsBackToGerman() {
        StoreSpeak(QStringLiteral("klingonisch.spk"));
        QString strCaption;
        {
            TInprocProgram run("DL1ABC");
            PlaceUnusable(run.tmpData.path(), "english.spk");
            RunOnce(run, strCaption);
        }
        QCOMPARE(strCaption, QStringLiteral("Datei aussenden..."));
    }

    void noUsableFileEndsWithoutMainWindow() {
        StoreSpeak(QStringLiteral("klingonisch.spk"));
        TInprocProgram run("DL1ABC");
        PlaceUnusable(run.tmpData.path(), "english.spk");
        PlaceUnusable(run.tmpData.path(), "deutsch.spk");
        QVERIFY(!run.Start());
        QWidget* frmMain = FindTop<QWidget>("frmMain");
        QVERIFY(frmMain == nullptr || !frmMain->isVisible());
    }
};

QTEST_MAIN(TestLanguageStart)
#include "tst_LanguageStart.moc"
