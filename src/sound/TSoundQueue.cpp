/*
 * Holds waiting wave files with their lengths and feeds them to the player one at a time. Each Add
 * method checks that a player exists and that sounds are enabled, resolves and measures the files,
 * then starts playback if the player is idle. The player's end handler calls PlaySoundList for the
 * next file. Enqueue, PlaySoundList and Clear keep m_intWaitingMs equal to the summed length of
 * the waiting files.
 */
#include "sound/TSoundQueue.h"

#include "sound/ISoundPlayer.h"
#include "sound/SoundLog.h"
#include "sound/TWaveInfo.h"
#include "support/TDataPaths.h"

Q_LOGGING_CATEGORY(lcSound, "veska.sound")

TSoundQueue::TSoundQueue(const TDataPaths& paths, ISoundPlayer* pPlayer)
    : m_paths(paths), m_pPlayer(pPlayer) {
    if (m_pPlayer != nullptr) {
        // Each finished file starts the next through this handler; the destructor unhooks it.
        m_pPlayer->SetEndHandler([this] { PlaySoundList(); });
    }
}

TSoundQueue::~TSoundQueue() {
    if (m_pPlayer != nullptr) {
        m_pPlayer->SetEndHandler({});
    }
}

bool TSoundQueue::Active() const {
    return m_pPlayer != nullptr && (!m_fnEnabled || m_fnEnabled());
}

void TSoundQueue::AddSound(int intSound) {
    if (!Active()) {
        return;
    }
    const QString strFile = SoundFile(intSound);
    if (!strFile.isEmpty()) {
        Enqueue(strFile);
    }
    // This runs even when nothing was queued, so files held back while the main timer stood get
    // another chance.
    StartIfIdle();
}

void TSoundQueue::AddStrAsSound(const QString& strWert, bool bolWait, TSpelling enuSpelling) {
    if (!Active()) {
        return;
    }
    for (const QString& strFile : SpellAsSoundFiles(strWert, bolWait, enuSpelling)) {
        Enqueue(strFile);
    }
    StartIfIdle();
}

void TSoundQueue::AddConnectSound(const QString& strWert, int intPrompt) {
    // AddSound and AddStrAsSound each check Active themselves; prompt 2 gives four sounds and no
    // spelled call.
    const QString strCall = strWert.trimmed();
    for (const int intSound : ConnectSounds(intPrompt)) {
        AddSound(intSound);
    }
    if (ConnectSpellsCall(intPrompt)) {
        AddStrAsSound(strCall, false);
    }
}

void TSoundQueue::AddFile(const QString& strRelative) {
    if (!Active()) {
        return;
    }
    Enqueue(strRelative);
    StartIfIdle();
}

bool TSoundQueue::Enqueue(const QString& strRelative) {
    const QString strPath = m_paths.FindProgramFile(strRelative);
    if (strPath.isEmpty()) {
        qCDebug(lcSound) << "no such sound file:" << strRelative;
        return false;
    }
    const qint64 intMs = DurationOf(strPath);
    if (intMs < 0) {
        qCDebug(lcSound) << "not a playable wave file:" << strPath;
        return false;
    }
    // The bound is tested before adding, so one file may push the total past it: 9000 ms waiting
    // plus a 4000 ms file makes 13000, and only after that are new files dropped.
    if (m_intWaitingMs > kMaxWaitingMs) {
        // Only the 1st, 51st and each further 50th drop is logged.
        if (m_intDropped++ % 50 == 0) {
            qCInfo(lcSound) << "sound queue full, dropping" << strRelative;
        }
        return false;
    }
    m_lisWaves.append({strPath, intMs});
    m_intWaitingMs += intMs;
    return true;
}

void TSoundQueue::StartIfIdle() {
    if (m_pPlayer != nullptr && !m_pPlayer->IsPlaying()) {
        PlaySoundList();
    }
}

void TSoundQueue::PlaySoundList() {
    if (m_lisWaves.isEmpty() || m_pPlayer == nullptr || m_pPlayer->IsPlaying()) {
        return;
    }
    // While the main timer stands, the files stay waiting until the next Add or end report.
    if (m_fnMainTimer && !m_fnMainTimer()) {
        return;
    }
    if (m_fnEnabled && !m_fnEnabled()) {
        // Switched off while files were waiting: none of them will play.
        Clear();
        return;
    }
    const TWaveRec rec = m_lisWaves.takeFirst();
    m_intWaitingMs -= rec.intMs;
    m_pPlayer->Play(rec.strPath);
}

QStringList TSoundQueue::Waves() const {
    QStringList lisPaths;
    lisPaths.reserve(m_lisWaves.size());
    for (const TWaveRec& rec : m_lisWaves) {
        lisPaths << rec.strPath;
    }
    return lisPaths;
}

void TSoundQueue::Clear() {
    m_lisWaves.clear();
    m_intWaitingMs = 0;
}

qint64 TSoundQueue::DurationOf(const QString& strPath) {
    const auto it = m_hashDurations.constFind(strPath);
    if (it != m_hashDurations.constEnd()) {
        return *it;
    }
    const TWaveInfo info = TWaveInfo::FromFile(strPath);
    const qint64 intMs = info.bolValid ? info.intDurationMs : -1;
    // A result of -1 is remembered too, so each path's header is read only once.
    m_hashDurations.insert(strPath, intMs);
    return intMs;
}
