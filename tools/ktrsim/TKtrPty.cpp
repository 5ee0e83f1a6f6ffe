/*
 * Opens a pseudo-terminal pair and exchanges bytes, from Qt's event loop, with whatever program
 * opens its slave path. Bytes read from the non-blocking master are emitted by DataReceived;
 * outgoing data is queued as whole units and drained by Flush, which runs on each write and again
 * from a write notifier that is enabled only while the master would block. Priority bytes go out
 * ahead of the queued units and bypass pausing. Until Open succeeds, and after Close, writes are
 * ignored.
 */
#include "ktrsim/TKtrPty.h"

#include <QSocketNotifier>
#include <QtDebug>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

TKtrPty::TKtrPty(QObject* parent) : QObject(parent) {}

TKtrPty::~TKtrPty() {
    Close();
}

bool TKtrPty::Open() {
    // Reopening first releases any previous pair and clears its queued output.
    Close();
    int intMaster = -1;
    int intSlave = -1;
    char achrName[256] = {};
    if (::openpty(&intMaster, &intSlave, achrName, nullptr, nullptr) != 0) {
        m_strError = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Raw mode, but with the default control characters: a port that switches software flow
    // control on keeps VSTART/VSTOP as it finds them.
    struct termios tioRaw {};
    if (::tcgetattr(intSlave, &tioRaw) == 0) {
        cfmakeraw(&tioRaw);
        tioRaw.c_cflag |= CREAD | CLOCAL;
        // VMIN 1 with VTIME 0 makes a read on the slave return as soon as one byte is there.
        tioRaw.c_cc[VMIN] = 1;
        tioRaw.c_cc[VTIME] = 0;
        ::tcsetattr(intSlave, TCSANOW, &tioRaw);
    }
    // Close-on-exec keeps both descriptors out of any program this process starts.
    for (const int intFd : {intMaster, intSlave}) {
        ::fcntl(intFd, F_SETFD, ::fcntl(intFd, F_GETFD) | FD_CLOEXEC);
    }
    ::fcntl(intMaster, F_SETFL, ::fcntl(intMaster, F_GETFL) | O_NONBLOCK);
    m_intMaster = intMaster;
    m_intSlave = intSlave;
    // The device name that a client opens to reach the simulator.
    m_strSlavePath = QString::fromLocal8Bit(achrName);
    m_strError.clear();
    m_pReadNotifier = new QSocketNotifier(m_intMaster, QSocketNotifier::Read, this);
    connect(m_pReadNotifier, &QSocketNotifier::activated, this, &TKtrPty::OnReadable);
    m_pWriteNotifier = new QSocketNotifier(m_intMaster, QSocketNotifier::Write, this);
    // Disabled until Flush finds the master full, so a descriptor that is nearly always writable
    // does not wake the loop for nothing.
    m_pWriteNotifier->setEnabled(false);
    connect(m_pWriteNotifier, &QSocketNotifier::activated, this, &TKtrPty::Flush);
    return true;
}

void TKtrPty::Close() {
    // Close may run from a handler of these notifiers: release them later.
    for (QSocketNotifier* pNotifier : {m_pReadNotifier, m_pWriteNotifier}) {
        if (pNotifier) {
            pNotifier->setEnabled(false);
            pNotifier->deleteLater();
        }
    }
    m_pReadNotifier = nullptr;
    m_pWriteNotifier = nullptr;
    if (m_intMaster >= 0) {
        ::close(m_intMaster);
        m_intMaster = -1;
    }
    if (m_intSlave >= 0) {
        ::close(m_intSlave);
        m_intSlave = -1;
    }
    // Queued output of the old pair is discarded and pausing is lifted, so a new Open starts
    // empty.
    m_lisOut.clear();
    m_intOutOffset = 0;
    m_intPendingBytes = 0;
    m_strPriority.clear();
    m_bolPaused = false;
}

void TKtrPty::Write(const QByteArray& strUnit) {
    if (m_intMaster < 0 || strUnit.isEmpty()) {
        return;
    }
    // A unit that would push the pending count past kMaxPendingBytes is dropped whole, never cut.
    if (m_intPendingBytes + strUnit.size() > kMaxPendingBytes) {
        // Nobody reads the slave: keep memory bounded, as a controller's buffer would be.
        if (!m_bolDropWarned) {
            qWarning("ktrsim: output queue full, dropping output");
            m_bolDropWarned = true;
        }
        return;
    }
    m_lisOut.append(strUnit);
    m_intPendingBytes += strUnit.size();
    Flush();
}

void TKtrPty::WritePriority(char chrByte) {
    if (m_intMaster < 0) {
        return;
    }
    // Priority bytes are not counted against kMaxPendingBytes and are sent even while output is
    // paused.
    m_strPriority.append(chrByte);
    Flush();
}

void TKtrPty::SetOutputPaused(bool bolPaused) {
    m_bolPaused = bolPaused;
    // Pausing only stops further sending; resuming sends at once what piled up.
    if (!bolPaused) {
        Flush();
    }
}

qsizetype TKtrPty::WriteSome(const QByteArray& strData, qsizetype intOffset) {
    const ssize_t intDone =
        ::write(m_intMaster, strData.constData() + intOffset, size_t(strData.size() - intOffset));
    if (intDone >= 0) {
        return intDone;
    }
    // The try-again conditions return 0, which Flush treats as a blocked write; -1 is kept for
    // real errors, with errno still set for the warning in Flush.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return 0;
    }
    return -1;
}

void TKtrPty::Flush() {
    if (m_intMaster < 0) {
        return;
    }
    bool bolBlocked = false;
    bool bolFailed = false;
    while (!bolBlocked && !bolFailed) {
        // Priority bytes are only sent between units, at offset 0, so they never land inside a
        // unit already half written.
        if (m_intOutOffset == 0 && !m_strPriority.isEmpty()) {
            const qsizetype intDone = WriteSome(m_strPriority, 0);
            if (intDone < 0) {
                bolFailed = true;
                break;
            }
            m_strPriority.remove(0, intDone);
            bolBlocked = !m_strPriority.isEmpty();
            continue;
        }
        if (m_bolPaused || m_lisOut.isEmpty()) {
            break;
        }
        const QByteArray& strUnit = m_lisOut.first();
        const qsizetype intDone = WriteSome(strUnit, m_intOutOffset);
        if (intDone < 0) {
            bolFailed = true;
            break;
        }
        // For a 10-byte unit of which write takes 4, the offset becomes 4 and the pending count
        // drops by 4; the loop stops as blocked and the notifier's next activation resumes at byte
        // 4.
        m_intOutOffset += intDone;
        m_intPendingBytes -= intDone;
        if (m_intOutOffset == strUnit.size()) {
            m_lisOut.removeFirst();
            m_intOutOffset = 0;
        } else {
            bolBlocked = true;
        }
    }
    // After an error all queued and priority output is thrown away rather than retried.
    if (bolFailed) {
        qWarning("ktrsim: writing the pseudo-terminal failed: %s", strerror(errno));
        m_lisOut.clear();
        m_intOutOffset = 0;
        m_intPendingBytes = 0;
        m_strPriority.clear();
    }
    const bool bolWaiting = !m_strPriority.isEmpty() || (!m_bolPaused && !m_lisOut.isEmpty());
    if (m_pWriteNotifier) {
        // The notifier is needed only when something still waits and the last write could not
        // finish.
        m_pWriteNotifier->setEnabled(bolBlocked && bolWaiting);
    }
}

void TKtrPty::OnReadable() {
    QByteArray strData;
    char achrBuf[4096];
    // Reads until the master reports no more data, so one DataReceived carries everything
    // available.
    for (;;) {
        const ssize_t intRead = ::read(m_intMaster, achrBuf, sizeof achrBuf);
        if (intRead > 0) {
            strData.append(achrBuf, qsizetype(intRead));
            continue;
        }
        if (intRead < 0 && errno == EINTR) {
            continue;
        }
        // End of file, or an error other than would-block, stops the watching of the master.
        if (intRead == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // No slave is open any more (cannot happen while the own descriptor is held).
            if (m_pReadNotifier) {
                m_pReadNotifier->setEnabled(false);
            }
        }
        break;
    }
    if (!strData.isEmpty()) {
        Q_EMIT DataReceived(strData);
    }
}
