#pragma once
// The sound queue (strlWaves): wave files played one after the other through one player.
// Without a player (no audio output: the sound-card flag is clear) or while the setting
// "akustische Signale" is off nothing is queued. Files are looked up in the data root first
// and then in the shipped data folder; missing files and files that are not readable wave
// files are skipped. The queue is bounded: while more than kMaxWaitingMs of sound are waiting,
// new files are dropped, so a burst of events (or a long text to spell) cannot pile up minutes
// of sound.

#include "sound/SoundTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ISoundPlayer;
class TDataPaths;

class TSoundQueue {
public:
    static constexpr qint64 kMaxWaitingMs = 10000;

    // pPlayer: the player, or nullptr when the system has no audio output.
    TSoundQueue(const TDataPaths& paths, ISoundPlayer* pPlayer);
    ~TSoundQueue();
    TSoundQueue(const TSoundQueue&) = delete;
    TSoundQueue& operator=(const TSoundQueue&) = delete;

    // The setting "akustische Signale"; without a query sounds are on.
    void SetEnabledQuery(std::function<bool()> fnEnabled) { m_fnEnabled = std::move(fnEnabled); }
    // Whether the main timer runs; the queue only starts a file while it does.
    void SetMainTimerQuery(std::function<bool()> fnRuns) { m_fnMainTimer = std::move(fnRuns); }

    // bolSoundCard: the system has an audio output.
    bool SoundCard() const { return m_pPlayer != nullptr; }

    // Queues the file of a sound number (1..30); other numbers queue nothing.
    void AddSound(int intSound);
    // Spells a text (see SpellAsSoundFiles).
    void AddStrAsSound(const QString& strWert, bool bolWait,
                       TSpelling enuSpelling = TSpelling::SoundFolder);
    // The connect announcement for a call and a prompt code.
    void AddConnectSound(const QString& strWert, int intPrompt);
    // Queues a file of the sound folder by its path relative to the data folder
    // ("Sound/NewRx.wav").
    void AddFile(const QString& strRelative);
    // Starts the first waiting file when the player is idle and the main timer runs; also run
    // when the player reports the end of a file.
    void PlaySoundList();

    // The waiting files (full paths) and their total length.
    QStringList Waves() const;
    qint64 WaitingMs() const { return m_intWaitingMs; }
    // Files dropped because the queue was full, since the start.
    int DroppedCount() const { return m_intDropped; }
    void Clear();

private:
    struct TWaveRec {
        QString strPath;
        qint64 intMs = 0;
    };

    bool Active() const;
    bool Enqueue(const QString& strRelative);
    void StartIfIdle();
    // The length of a file in ms, -1 when it is not a readable wave file; remembered by path.
    qint64 DurationOf(const QString& strPath);

    const TDataPaths& m_paths;
    ISoundPlayer* m_pPlayer;
    std::function<bool()> m_fnEnabled;
    std::function<bool()> m_fnMainTimer;
    QList<TWaveRec> m_lisWaves;
    qint64 m_intWaitingMs = 0;
    int m_intDropped = 0;
    QHash<QString, qint64> m_hashDurations;
};
