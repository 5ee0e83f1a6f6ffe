#pragma once
// A player that plays nothing: it records what it was asked to play, and the test ends each
// file with End(), as the audio output would.

#include "sound/ISoundPlayer.h"

#include <QStringList>

class TFakeSoundPlayer : public ISoundPlayer {
public:
    QStringList lisPlayed; // every file started, in order

    void Play(const QString& strPath) override {
        lisPlayed << strPath;
        m_bolPlaying = true;
    }
    bool IsPlaying() const override { return m_bolPlaying; }
    // The current file has ended.
    void End() {
        m_bolPlaying = false;
        ReportEnd();
    }

private:
    bool m_bolPlaying = false;
};
