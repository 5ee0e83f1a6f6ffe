/*
 * Plays each file through one QSoundEffect and turns its signals into an end report. Finish is the
 * single exit: the effect stopping while ready, a load error and the guard timer all reach it, and
 * m_bolBusy makes any later arrival do nothing.
 */
#include "sound/TQtSoundPlayer.h"

#include "sound/SoundLog.h"
#include "sound/TWaveInfo.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
// Beyond a file's own length, before the guard ends it.
constexpr int kGuardSlackMs = 3000;
} // namespace

std::unique_ptr<TQtSoundPlayer> TQtSoundPlayer::Create() {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCInfo(lcSound) << "no audio output: sounds are off";
        return nullptr;
    }
    return std::unique_ptr<TQtSoundPlayer>(new TQtSoundPlayer());
}

TQtSoundPlayer::TQtSoundPlayer() : m_pEffect(new QSoundEffect(this)) {
    m_timGuard.setSingleShot(true);
    connect(&m_timGuard, &QTimer::timeout, this, [this] {
        qCWarning(lcSound) << "the audio output did not report the end of"
                           << m_pEffect->source().toLocalFile();
        m_pEffect->stop();
        Finish();
    });
    connect(m_pEffect, &QSoundEffect::playingChanged, this, &TQtSoundPlayer::OnPlayingChanged);
    connect(m_pEffect, &QSoundEffect::statusChanged, this, &TQtSoundPlayer::OnStatusChanged);
}

TQtSoundPlayer::~TQtSoundPlayer() {
    // The handler is dropped first, so whatever stop() sets off no longer calls back into the
    // queue.
    SetEndHandler({});
    m_pEffect->stop();
}

void TQtSoundPlayer::Play(const QString& strPath) {
    // Busy is set before play(), so a signal that the effect emits at once already counts.
    m_bolBusy = true;
    m_timGuard.start(int(TWaveInfo::FromFile(strPath).intDurationMs) + kGuardSlackMs);
    m_pEffect->setSource(QUrl::fromLocalFile(strPath));
    m_pEffect->play();
}

void TQtSoundPlayer::OnPlayingChanged() {
    // Requiring Ready ignores the playing flag dropping while a new source is still loading; a
    // failed load ends through OnStatusChanged instead.
    if (m_bolBusy && !m_pEffect->isPlaying() && m_pEffect->status() == QSoundEffect::Ready) {
        Finish();
    }
}

void TQtSoundPlayer::OnStatusChanged() {
    if (m_bolBusy && m_pEffect->status() == QSoundEffect::Error) {
        qCWarning(lcSound) << "cannot play" << m_pEffect->source().toLocalFile();
        Finish();
    }
}

void TQtSoundPlayer::Finish() {
    if (!m_bolBusy) {
        return;
    }
    m_bolBusy = false;
    m_timGuard.stop();
    // The next file starts outside the sound effect's own signal.
    QMetaObject::invokeMethod(
        this, [this] { ReportEnd(); }, Qt::QueuedConnection);
}
