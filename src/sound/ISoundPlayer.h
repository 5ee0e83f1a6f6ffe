#pragma once
// Plays one wave file at a time and reports when it has ended. The queue owns the order; a
// player only ever holds the file it plays.

#include <QString>

#include <functional>

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    // Starts playing the file; the end handler runs once when it has ended or could not play.
    virtual void Play(const QString& strPath) = 0;
    // True from Play until the end has been reported.
    virtual bool IsPlaying() const = 0;

    void SetEndHandler(std::function<void()> fnEnd) { m_fnEnd = std::move(fnEnd); }

protected:
    void ReportEnd() {
        if (m_fnEnd) {
            m_fnEnd();
        }
    }

private:
    std::function<void()> m_fnEnd;
};
