#pragma once
// The player on the system's audio output (QSoundEffect): one wave file at a time, with its end
// reported on the next turn of the event loop. Create() makes one only when the system has an
// audio output, which is also the program's sound-card flag.

#include "sound/ISoundPlayer.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QSoundEffect;

class TQtSoundPlayer : public QObject, public ISoundPlayer {
    Q_OBJECT
public:
    // nullptr when the system has no audio output.
    static std::unique_ptr<TQtSoundPlayer> Create();
    ~TQtSoundPlayer() override;

    void Play(const QString& strPath) override;
    bool IsPlaying() const override { return m_bolBusy; }

private:
    TQtSoundPlayer();
    void OnPlayingChanged();
    void OnStatusChanged();
    void Finish();

    QSoundEffect* m_pEffect;
    // Ends a file whose end the audio system never reports (a device that went away).
    QTimer m_timGuard;
    bool m_bolBusy = false;
};
