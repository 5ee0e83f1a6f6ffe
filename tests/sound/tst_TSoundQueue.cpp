// The sound queue through a fake player: one file after the other in the order queued, the
// connect announcements and spelled texts as files, the bound on waiting sound, and the cases
// in which nothing plays (no audio output, "akustische Signale" off, main timer stopped).
#include "TFakeSoundPlayer.h"
#include "WaveWriter.h"
#include "sound/SoundTable.h"
#include "sound/TSoundQueue.h"
#include "support/TDataPaths.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// The file names (without folder) of full paths.
QStringList Names(const QStringList& lisPaths) {
    QStringList lisNames;
    for (const QString& strPath : lisPaths) {
        // section(-2) keeps the last two path parts, so ".../share/veska/Sound/PrgUp.wav" gives
        // "Sound/PrgUp.wav" and root and shipped files compare alike.
        lisNames << strPath.section(QLatin1Char('/'), -2);
    }
    return lisNames;
}
} // namespace

class TstSoundQueue : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_strRoot;
    QString m_strShipped;

    // Every numbered sound and spelled character, 100 ms each, shipped; but for "LogOff.wav".
    void ShipAll() {
        for (int n = 1; n <= 30; ++n) {
            // Sound 21 is left out, so filesAreFoundAndCheckedBeforeQueueing can queue a number
            // whose file exists nowhere.
            if (n != 21) {
                QVERIFY(WriteFile(m_strShipped + "/" + SoundFile(n), WaveBytes(100)));
            }
        }
        const QString strChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,./ ");
        // Each spelling folder gets a file for every character it can produce; the talk set adds
        // '-' for its stroke file.
        for (const QString& strFile :
             SpellAsSoundFiles(strChars, true, TSpelling::SoundFolder) +
                 SpellAsSoundFiles(strChars + "-", false, TSpelling::TalkFolder)) {
            QVERIFY(WriteFile(m_strShipped + "/" + strFile, WaveBytes(100)));
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        m_strRoot = m_tmp.path() + "/root";
        // Shipped files sit under share/veska beside the bin folder that each test passes to
        // TDataPaths; they are written once here and kept for all tests.
        m_strShipped = m_tmp.path() + "/share/veska";
        QVERIFY(QDir().mkpath(m_tmp.path() + "/bin"));
        ShipAll();
    }
    // Each test starts with an empty data root.
    void init() {
        // Removing the root each time also removes the 3000 ms overrides that queueIsBounded
        // writes there.
        QDir(m_strRoot).removeRecursively();
        QVERIFY(QDir().mkpath(m_strRoot + "/Sound"));
    }

    void playsOneFileAfterTheOtherInOrder() {
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        QVERIFY(queue.SoundCard());
        // 1, 20 and 2 are PrgUp, LogOn and PrgDown, as the checks below show; each shipped file
        // lasts 100 ms, so two waiting files make 200 ms.
        queue.AddSound(1);
        queue.AddSound(20);
        queue.AddSound(2);
        // The first plays at once, the others wait for its end.
        QCOMPARE(Names(player.lisPlayed), QStringList{"Sound/PrgUp.wav"});
        QCOMPARE(Names(queue.Waves()), (QStringList{"Sound/LogOn.wav", "Sound/PrgDown.wav"}));
        QCOMPARE(queue.WaitingMs(), 200);
        player.End();
        QCOMPARE(Names(player.lisPlayed), (QStringList{"Sound/PrgUp.wav", "Sound/LogOn.wav"}));
        player.End();
        // The third End comes with nothing waiting and starts nothing, so three files were played
        // in all.
        player.End();
        QCOMPARE(Names(player.lisPlayed).last(), "Sound/PrgDown.wav");
        QCOMPARE(player.lisPlayed.size(), 3);
        QVERIFY(!player.IsPlaying());
        QCOMPARE(queue.WaitingMs(), 0);
        // An idle player starts the next sound at once.
        queue.AddSound(30);
        QCOMPARE(Names(player.lisPlayed).last(), "Sound/ConAlert.wav");
    }

    void numbersOutsideTheTableQueueNothing() {
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        // ShipAll fills numbers 1 to 30; 0, 31 and -1 lie outside them and neither play nor wait.
        queue.AddSound(0);
        queue.AddSound(31);
        queue.AddSound(-1);
        QVERIFY(player.lisPlayed.isEmpty());
        QVERIFY(queue.Waves().isEmpty());
    }

    void connectAnnouncement_data() {
        QTest::addColumn<QString>("strCall");
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<QStringList>("lisFiles");
        const QStringList lisDovrix{"HfDovrixCon.wav", "MsgCon.wav", "MsgIn.wav", "MsgDovrix.wav",
                                    "MsgTo.wav"};
        // The call is trimmed and upper-cased before spelling, and '/' is spelled as Strich.wav.
        QTest::newRow("Dovrix, call spelled")
            << "  dl1abc/p " << 1
            << lisDovrix + QStringList{"D.wav", "L.wav", "1.wav",      "A.wav",
                                       "B.wav", "C.wav", "Strich.wav", "P.wav"};
        QTest::newRow("AMTOR, no call")
            << "DL1ABC" << 2
            << QStringList{"HfAmtorCon.wav", "MsgCon.wav", "MsgIn.wav", "MsgAmtor.wav"};
        // In the sound folder the '-' of "OE3X-1" gives no file.
        QTest::newRow("packet radio, call spelled")
            << "OE3X-1" << 10
            << QStringList{"PrCon.wav", "MsgCon.wav", "MsgIn.wav", "MsgPr.wav", "MsgTo.wav",
                           "O.wav",     "E.wav",      "3.wav",     "X.wav",     "1.wav"};
        QTest::newRow("other prompt") << "DL1ABC" << 5 << QStringList{};
    }
    void connectAnnouncement() {
        QFETCH(QString, strCall);
        QFETCH(int, intPrompt);
        QFETCH(QStringList, lisFiles);
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        queue.AddConnectSound(strCall, intPrompt);
        QStringList lisHeard;
        // Ending each file starts the next one, so the loop hears the whole announcement and stops
        // once the queue runs dry.
        while (player.IsPlaying()) {
            lisHeard << player.lisPlayed.last().section(QLatin1Char('/'), -1);
            player.End();
        }
        QCOMPARE(lisHeard, lisFiles);
    }

    void spelling_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolWait");
        QTest::addColumn<bool>("bolTalk");
        QTest::addColumn<QStringList>("lisFiles");
        QTest::newRow("upper-cased, blank is a pause, others nothing")
            << "a b?" << false << false << QStringList{"A.wav", "100ms.wav", "B.wav"};
        QTest::newRow("comma, point, stroke")
            << ",./-" << false << false << QStringList{",.wav", "..wav", "Strich.wav"};
        QTest::newRow("wait: a pause after every character")
            << "k1" << true << false << QStringList{"K.wav", "100ms.wav", "1.wav", "100ms.wav"};
        QTest::newRow("talk folder: the dash is the stroke")
            << "db0-9/" << false << true
            << QStringList{"Talk/D.wav", "Talk/B.wav", "Talk/0.wav", "Talk/STROKE.wav",
                           "Talk/9.wav"};
        // A character outside the spelling table gives no file.
        QTest::newRow("umlaut") << "\u00e4" << false << false << QStringList{};
    }
    void spelling() {
        QFETCH(QString, strText);
        QFETCH(bool, bolWait);
        QFETCH(bool, bolTalk);
        QFETCH(QStringList, lisFiles);
        const QStringList lisGot = SpellAsSoundFiles(
            strText, bolWait, bolTalk ? TSpelling::TalkFolder : TSpelling::SoundFolder);
        QStringList lisWanted;
        for (const QString& strFile : lisFiles) {
            lisWanted << "Sound/" + strFile;
        }
        QCOMPARE(lisGot, lisWanted);
    }

    // While more than ten seconds of sound wait, new files are dropped; once the queue has
    // played down below that, files are taken again.
    void queueIsBounded() {
        for (int n = 1; n <= 6; ++n) {
            QVERIFY(WriteFile(m_strRoot + "/" + SoundFile(n), WaveBytes(3000)));
        }
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        for (int n = 1; n <= 6; ++n) {
            queue.AddSound(n);
        }
        // 1 plays; 2..5 wait (12 s, the last taken while 9 s waited); 6 is dropped.
        QCOMPARE(player.lisPlayed.size(), 1);
        QCOMPARE(queue.Waves().size(), 4);
        QCOMPARE(queue.WaitingMs(), 12000);
        QCOMPARE(queue.DroppedCount(), 1);
        // A long text to spell stops at the bound too.
        queue.AddStrAsSound(QString(200, QLatin1Char('A')), false);
        QCOMPARE(queue.Waves().size(), 4);
        QCOMPARE(queue.DroppedCount(), 201);
        player.End(); // 2 plays, 9 s wait
        // After End, 2 plays and 9000 ms wait, so 6 is taken again; sound 6 is PrCon.wav.
        queue.AddSound(6);
        QCOMPARE(Names(queue.Waves()).last(), "Sound/PrCon.wav");
        QCOMPARE(queue.WaitingMs(), 12000);
    }

    void nothingPlaysWithoutAudioOutputOrWhenSwitchedOff() {
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        {
            // Without a player nothing is even queued, not merely left unplayed.
            TSoundQueue queue(paths, nullptr);
            QVERIFY(!queue.SoundCard());
            queue.AddSound(1);
            queue.AddConnectSound("DL1ABC", 1);
            QVERIFY(queue.Waves().isEmpty());
        }
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        bool bolOn = false;
        queue.SetEnabledQuery([&] { return bolOn; });
        queue.AddSound(1);
        queue.AddStrAsSound("AB", true);
        queue.AddFile(NewRxSoundFile());
        QVERIFY(player.lisPlayed.isEmpty());
        QVERIFY(queue.Waves().isEmpty());
        // Switched off while files wait: what waits is not played.
        bolOn = true;
        queue.AddSound(1);
        queue.AddSound(2);
        QCOMPARE(player.lisPlayed.size(), 1);
        // Switched off before the playing file ends: the waiting file is discarded instead of
        // started.
        bolOn = false;
        player.End();
        QCOMPARE(player.lisPlayed.size(), 1);
        QVERIFY(queue.Waves().isEmpty());
    }

    void waitsWhileTheMainTimerIsStopped() {
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        bool bolTimer = false;
        queue.SetMainTimerQuery([&] { return bolTimer; });
        // With the timer stopped the file waits instead of playing; the next AddSound after the
        // timer runs starts the first waiting file and queues its own.
        queue.AddSound(1);
        QVERIFY(player.lisPlayed.isEmpty());
        QCOMPARE(queue.Waves().size(), 1);
        bolTimer = true;
        queue.AddSound(2);
        QCOMPARE(Names(player.lisPlayed), QStringList{"Sound/PrgUp.wav"});
        QCOMPARE(Names(queue.Waves()), QStringList{"Sound/PrgDown.wav"});
    }

    // The data root overrides a shipped file, names match whatever their case; missing files
    // and files that are not wave files are skipped.
    void filesAreFoundAndCheckedBeforeQueueing() {
        // PRGDOWN.wav in the root matches PrgDown.wav whatever its case and wins over the shipped
        // file; its 700 ms is the whole wait.
        QVERIFY(WriteFile(m_strRoot + "/Sound/PRGDOWN.wav", WaveBytes(700)));
        // 30 bytes are fewer than the 44-byte header, so this root LogOn.wav is no wave file; the
        // test expects it skipped, not replaced by the shipped LogOn.wav.
        QVERIFY(WriteFile(m_strRoot + "/Sound/LogOn.wav", WaveBytes(100).left(30)));
        TDataPaths paths(m_strRoot, m_tmp.path() + "/bin");
        TFakeSoundPlayer player;
        TSoundQueue queue(paths, &player);
        queue.AddSound(1);
        queue.AddSound(2);
        queue.AddSound(20);
        // Sound 21 was not shipped and has no root file, so it queues nothing.
        queue.AddSound(21);
        QCOMPARE(player.lisPlayed, QStringList{m_strShipped + "/Sound/PrgUp.wav"});
        QCOMPARE(queue.Waves(), QStringList{m_strRoot + "/Sound/PRGDOWN.wav"});
        QCOMPARE(queue.WaitingMs(), 700);
    }
};

QTEST_GUILESS_MAIN(TstSoundQueue)
#include "tst_TSoundQueue.moc"
