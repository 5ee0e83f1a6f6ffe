// The whole program in-process with a player in place of the audio output: a partner's connect
// plays the Dovrix connect announcement with the call spelled, one file after the other, from
// the wave files the build ships.
#include "TInprocProgram.h"
#include "sound/TFakeSoundPlayer.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Ends each file the program plays, as the audio output would, until strLast has been heard
// (or nothing more comes); returns the file names heard.
QStringList ListenUntil(TFakeSoundPlayer& player, const QString& strLast) {
    QStringList lisHeard;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (!player.IsPlaying()) {
            QTest::qWait(10);
            continue;
        }
        lisHeard << QFileInfo(player.lisPlayed.last()).fileName();
        player.End();
        if (lisHeard.last() == strLast && lisHeard.size() > 1) {
            break;
        }
    }
    return lisHeard;
}
} // namespace

class TstConnectSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectIsAnnounced() {
        TFakeSoundPlayer player;
        TInprocProgram run("DL1ABC");
        run.options.pSoundPlayer = &player;
        QVERIFY(run.Start());
        TKtrSimulator& simKtr = run.simKtr;
        // Whatever the start played is done with.
        while (player.IsPlaying()) {
            player.End();
        }
        const qsizetype intBefore = player.lisPlayed.size();

        simKtr.Connect("DL2XYZ");
        const QStringList lisHeard = ListenUntil(player, "Z.wav");
        const QStringList lisAnnouncement{
            "HfDovrixCon.wav", "MsgCon.wav", "MsgIn.wav", "MsgDovrix.wav", "MsgTo.wav", "D.wav",
            "L.wav",           "2.wav",      "X.wav",     "Y.wav",         "Z.wav"};
        QCOMPARE(lisHeard.mid(lisHeard.indexOf("HfDovrixCon.wav")), lisAnnouncement);
        // The files come from the shipped data folder.
        QVERIFY(player.lisPlayed.at(intBefore).contains("/share/veska/Sound/"));

        QVERIFY(run.Close());
    }
};

QTEST_MAIN(TstConnectSound)
#include "tst_ConnectSound.moc"
