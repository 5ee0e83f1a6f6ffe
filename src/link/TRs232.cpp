/*
 * Drives the serial link to the controller through QSerialPort on a POSIX system, adding termios
 * and ioctl calls for kernel queue sizes, modem lines and flow-control flags. Received bytes are
 * gathered in blocks from Qt's buffer and then the kernel queue and handed to the m_fnRxBlock
 * callback; this happens on readyRead, from the clock's wait poll, on each 100 ms indicator tick
 * and in DrainRs232. WriteRs232 first waits until both transmit queues are empty. Port errors and
 * failed reads queue one alive check, which closes the port and aborts the clock's waits once the
 * device is gone. Indicator records go out after open, close, each transmit wait slice and each
 * tick.
 */
#include "link/TRs232.h"

#include "link/TxLog.h"
#include "support/TAfuClock.h"

#include <QFileInfo>
#include <QMetaObject>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcLinkTx, "veska.link")

namespace {
// Index n gives the rate, for example 5 gives 9600; entry 0 is 0, which OpenRs232 treats as an
// invalid rate.
constexpr std::array<int, 15> kBaudTable{0,     2400,  3600,  4800,  7200,  9600,  12000, 14400,
                                         16800, 19200, 28800, 38400, 57600, 76800, 115200};
// The indicator tick, which also checks whether the device is gone and reads bytes nobody
// announced.
constexpr int kIndicatorMs = 100;
// Length of one slice of the wait for an empty transmit queue.
constexpr int kTxWaitMs = 100;

const QString kErrInvalidPort = QStringLiteral("OpenRs232: COM-Port value is INVALID!");
const QString kErrOpen = QStringLiteral("OpenRs232: COM-Port open error!");
const QString kErrBaud = QStringLiteral("OpenRs232: Invalid baudrate!");
const QString kErrDcb = QStringLiteral("OpenRs232: DCB error!");

// Checks the effective and real group first, then the supplementary list; the second getgroups may
// report fewer groups than the first, and a failure (-1) leaves the loop empty.
bool UserInGroup(gid_t gidGroup) {
    if (::getegid() == gidGroup || ::getgid() == gidGroup) {
        return true;
    }
    const int intCount = ::getgroups(0, nullptr);
    if (intCount <= 0) {
        return false;
    }
    std::vector<gid_t> vecGroups(static_cast<std::size_t>(intCount));
    const int intGot = ::getgroups(intCount, vecGroups.data());
    for (int n = 0; n < intGot; ++n) {
        if (vecGroups[static_cast<std::size_t>(n)] == gidGroup) {
            return true;
        }
    }
    return false;
}
} // namespace

// Any index outside kBaudIndexMin..kBaudIndexMax gives 0 instead of reading outside the table.
int TRs232::BaudRate(int intBaudIndex) {
    return (intBaudIndex >= kBaudIndexMin && intBaudIndex <= kBaudIndexMax)
               ? kBaudTable[static_cast<std::size_t>(intBaudIndex)]
               : 0;
}

// Reverse lookup: 19200 gives 9; a rate not in the table gives 0, the same as the invalid slot.
int TRs232::BaudIndex(int intBaudRate) {
    for (int n = kBaudIndexMin; n <= kBaudIndexMax; ++n) {
        if (kBaudTable[static_cast<std::size_t>(n)] == intBaudRate) {
            return n;
        }
    }
    return 0;
}

TRs232::TRs232(TAfuClock& clock, QObject* pParent) : QObject(pParent), m_clock(clock) {
    qRegisterMetaType<TRs232IndicatorRec>();
    connect(&m_port, &QSerialPort::readyRead, this, &TRs232::ReadRs232Block);
    connect(&m_port, &QSerialPort::errorOccurred, this, &TRs232::OnPortError);
    connect(&m_timIndicators, &QTimer::timeout, this, &TRs232::OnIndicatorTick);
    // Waits read and dispatch what arrives meanwhile: inside a readyRead handler Qt would not
    // tell us again.
    m_clock.SetWaitPoll([this] {
        if (m_bolOpen && Rs232InCount() > 0) {
            ReadRs232Block();
        }
    });
}

// The poll and the callback are cleared before closing, so neither the clock nor the close step
// calls back into this object.
TRs232::~TRs232() {
    m_clock.SetWaitPoll(nullptr);
    m_fnRxBlock = nullptr;
    CloseRs232();
}

// Returns an empty string on success or one of the error texts; the checks run in order: empty
// name, folder, open, baud rate, line settings.
QString TRs232::OpenRs232(const QString& strDevice, int intBaudIndex) {
    if (m_bolOpen) {
        CloseRs232();
    }
    if (strDevice.trimmed().isEmpty()) {
        return kErrInvalidPort;
    }
    m_strDevice = strDevice;
    // A folder can never be a serial device; say so at once instead of asking the system.
    if (QFileInfo(strDevice).isDir()) {
        qCInfo(lcLinkTx) << "not a device:" << strDevice;
        return kErrOpen;
    }
    m_port.setPortName(strDevice);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError errOpen = m_port.error();
        qCInfo(lcLinkTx) << "open failed:" << strDevice << m_port.errorString();
        m_port.clearError();
        if (errOpen == QSerialPort::PermissionError) {
            const QString strHint = PermissionHint(strDevice);
            return strHint.isEmpty() ? kErrOpen : kErrOpen + QLatin1Char(' ') + strHint;
        }
        return kErrOpen;
    }
    // The rate is checked after the open, so the port has to be closed again before the error
    // returns.
    if (BaudRate(intBaudIndex) == 0) {
        m_port.close();
        return kErrBaud;
    }
    if (!ApplyLineSettings(intBaudIndex)) {
        qCInfo(lcLinkTx) << "line settings refused:" << strDevice << m_port.errorString();
        m_port.close();
        m_port.clearError();
        return kErrDcb;
    }
    // From here the port counts as open: counters reset, the indicator timer starts through the
    // clock, and PortOpened is emitted last.
    m_port.setReadBufferSize(kReadBufferSize);
    SetOutputLinesOff();
    m_port.clearError();
    m_bolOpen = true;
    m_bolRxSinceTick = false;
    m_bolTxFull = false;
    m_intRxBytes = 0;
    m_clock.StartTimer(m_timIndicators, kIndicatorMs);
    ShowModemLines();
    PublishIndicators();
    Q_EMIT PortOpened();
    return QString();
}

bool TRs232::ApplyLineSettings(int intBaudIndex) {
    // 8 data bits, no parity, one stop bit and XON/XOFF; a refusal of any of these makes OpenRs232
    // report a DCB error.
    if (!m_port.setBaudRate(BaudRate(intBaudIndex)) || !m_port.setDataBits(QSerialPort::Data8) ||
        !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop) ||
        !m_port.setFlowControl(QSerialPort::SoftwareControl)) {
        return false;
    }
    // Qt leaves IXANY set with software flow control: any received byte would then resume our
    // output after the controller's XOFF. Also no parity check, no marking, no stripping.
    termios recTio{};
    const int intFd = static_cast<int>(m_port.handle());
    if (::tcgetattr(intFd, &recTio) != 0) {
        return false;
    }
    // The CR/LF translations are cleared too, so every byte reaches the receive side unchanged;
    // IXON and IXOFF are set again explicitly.
    recTio.c_iflag &= ~static_cast<tcflag_t>(IXANY | INPCK | PARMRK | ISTRIP | IGNBRK | BRKINT |
                                             ICRNL | INLCR | IGNCR);
    recTio.c_iflag |= IXON | IXOFF;
    return ::tcsetattr(intFd, TCSANOW, &recTio) == 0;
}

void TRs232::SetOutputLinesOff() {
    // A pseudo-terminal has no modem lines: the failure is the line being off already.
    int intLines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCMBIC, &intLines) != 0) {
        qCDebug(lcLinkTx) << "DTR/RTS not settable on" << m_strDevice;
    }
}

void TRs232::CloseRs232() {
    // A port that is not open emits no signal; PortClosed only follows a close of a port OpenRs232
    // had fully opened.
    if (!m_port.isOpen()) {
        m_bolOpen = false;
        return;
    }
    const bool bolWasOpen = m_bolOpen;
    // The flag drops before anything else, so code reached during the close sees a closed port.
    m_bolOpen = false;
    m_timIndicators.stop();
    // Pending reads and writes are discarded, not sent late.
    ::tcflush(static_cast<int>(m_port.handle()), TCIOFLUSH);
    m_port.close();
    m_port.clearError();
    m_bolTxFull = false;
    m_bolRxSinceTick = false;
    m_bolCts = m_bolDsr = m_bolRlsd = m_bolRing = false;
    PublishIndicators();
    if (bolWasOpen) {
        Q_EMIT PortClosed();
    }
}

int TRs232::KernelInCount() const {
    if (!m_bolOpen) {
        return 0;
    }
    int intCount = 0;
    // A closed port or a failing ioctl counts as an empty queue, never as an error.
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCINQ, &intCount) != 0 || intCount < 0) {
        return 0;
    }
    return intCount;
}

int TRs232::KernelOutCount() const {
    if (!m_bolOpen) {
        return 0;
    }
    int intCount = 0;
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCOUTQ, &intCount) != 0 || intCount < 0) {
        return 0;
    }
    return intCount;
}

int TRs232::Rs232InCount() const {
    if (!m_bolOpen) {
        return 0;
    }
    // Qt's buffer plus the kernel queue, capped at 2^30 so the conversion to int cannot overflow.
    return static_cast<int>(qMin<qint64>(m_port.bytesAvailable() + KernelInCount(), 1 << 30));
}

int TRs232::Rs232OutCount() const {
    if (!m_bolOpen) {
        return 0;
    }
    return static_cast<int>(qMin<qint64>(m_port.bytesToWrite() + KernelOutCount(), 1 << 30));
}

void TRs232::WriteRs232(const QByteArray& bytData) {
    if (!m_bolOpen) {
        return;
    }
    // Each write starts only when both queues are empty; the open flag is checked again because
    // the port can be lost during the wait.
    WaitTxEmpty();
    if (!m_bolOpen || bytData.isEmpty()) {
        return;
    }
    m_port.write(bytData);
    m_port.flush();
}

void TRs232::WaitTxEmpty() {
    // A wait aborted without the program ending does not stop the loop; only an empty queue, a
    // closed port or the ending clock do.
    while (m_bolOpen && Rs232OutCount() > 0) {
        // Hand Qt's buffer to the kernel again: a write refused while the controller held
        // the line with XOFF is not retried by itself.
        if (m_port.bytesToWrite() > 0) {
            m_port.flush();
        }
        // Raised for each slice so the indicators show a full transmitter while the wait lasts.
        m_bolTxFull = true;
        PublishIndicators();
        const bool bolWaited = m_clock.DelayMs(kTxWaitMs);
        m_bolTxFull = false;
        PublishIndicators();
        if (!bolWaited && m_clock.IsEnding()) {
            // The program ends: waits return at once, so do not spin here.
            break;
        }
    }
}

// Writes without waiting and returns how many bytes left Qt's buffer. Example: 0 queued before, 10
// written, 4 still queued after flush gives 6.
int TRs232::WriteRs232Direct(const QByteArray& bytData) {
    if (!m_bolOpen || bytData.isEmpty()) {
        return 0;
    }
    const qint64 intBefore = m_port.bytesToWrite();
    m_port.write(bytData);
    m_port.flush();
    const qint64 intLeft = qMax<qint64>(0, m_port.bytesToWrite() - intBefore);
    return static_cast<int>(qMax<qint64>(0, bytData.size() - intLeft));
}

QByteArray TRs232::ReadKernel(int intMax) {
    // Reads only as many bytes as the kernel reports, so the read does not wait for more.
    const int intWaiting = qMin(KernelInCount(), intMax);
    if (intWaiting <= 0) {
        return {};
    }
    QByteArray bytData(intWaiting, Qt::Uninitialized);
    const ssize_t intRead = ::read(static_cast<int>(m_port.handle()), bytData.data(),
                                   static_cast<std::size_t>(intWaiting));
    if (intRead > 0) {
        bytData.resize(static_cast<qsizetype>(intRead));
        return bytData;
    }
    // EAGAIN and EINTR are passing conditions; a read of 0 bytes or any other error queues the
    // alive check.
    if (intRead == 0 || (errno != EAGAIN && errno != EINTR)) {
        // Bytes were announced and none could be read: the device may be gone.
        QueueAliveCheck();
    }
    return {};
}

QByteArray TRs232::ReadRs232(int intCount) {
    if (!m_bolOpen || intCount <= 0) {
        return {};
    }
    // Qt's buffer first: it holds what arrived before anything still in the kernel queue.
    QByteArray bytData = m_port.read(intCount);
    if (bytData.size() < intCount) {
        bytData += ReadKernel(intCount - static_cast<int>(bytData.size()));
    }
    return bytData;
}

void TRs232::ReadRs232Block() {
    ReadAndDispatch();
}

int TRs232::ReadAndDispatch() {
    if (!m_bolOpen) {
        return 0;
    }
    QByteArray bytBlock;
    // Collects until kMaxBlock bytes, an empty count or an empty read, whichever comes first.
    while (m_bolOpen && bytBlock.size() < kMaxBlock) {
        const int intWaiting = qMin(Rs232InCount(), kMaxBlock - static_cast<int>(bytBlock.size()));
        if (intWaiting <= 0) {
            break;
        }
        const QByteArray bytPart = ReadRs232(intWaiting);
        if (bytPart.isEmpty()) {
            break;
        }
        bytBlock += bytPart;
    }
    if (!bytBlock.isEmpty()) {
        m_bolRxSinceTick = true;
        m_intRxBytes += bytBlock.size();
    }
    const int intSize = static_cast<int>(bytBlock.size());
    // The callback also gets an empty block; the return value is the block's size.
    if (m_fnRxBlock) {
        m_fnRxBlock(bytBlock);
    }
    return intSize;
}

void TRs232::DrainRs232() {
    while (m_bolOpen && Rs232InCount() > 0) {
        // Bytes announced that cannot be read: do not spin.
        if (ReadAndDispatch() == 0) {
            break;
        }
    }
}

// Maps the TIOCM bits to the four line flags, RLSD from carrier detect; a failing ioctl clears all
// four.
void TRs232::ShowModemLines() {
    int intStatus = 0;
    if (!m_bolOpen || ::ioctl(static_cast<int>(m_port.handle()), TIOCMGET, &intStatus) != 0) {
        intStatus = 0; // no modem lines (pseudo-terminal): every line off
    }
    m_bolCts = (intStatus & TIOCM_CTS) != 0;
    m_bolDsr = (intStatus & TIOCM_DSR) != 0;
    m_bolRing = (intStatus & TIOCM_RNG) != 0;
    m_bolRlsd = (intStatus & TIOCM_CAR) != 0;
}

void TRs232::OnPortError(QSerialPort::SerialPortError errError) {
    // Only these kinds of error, and only while the port is open, lead to an alive check; every
    // other kind is ignored.
    switch (errError) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError:
    case QSerialPort::DeviceNotFoundError:
        if (m_bolOpen) {
            QueueAliveCheck();
        }
        break;
    default:
        break;
    }
}

void TRs232::QueueAliveCheck() {
    // The flag keeps at most one check pending, however many errors arrive before it runs.
    if (m_bolAliveCheckQueued) {
        return;
    }
    m_bolAliveCheckQueued = true;
    // Not from inside Qt's own notification: closing the port there would pull the ground
    // from under it.
    QMetaObject::invokeMethod(this, &TRs232::CheckPortAlive, Qt::QueuedConnection);
}

void TRs232::CheckPortAlive() {
    // Cleared first, so an error during this check can queue a new one.
    m_bolAliveCheckQueued = false;
    if (!m_bolOpen) {
        return;
    }
    if (DeviceGone()) {
        HandlePortLost();
        return;
    }
    // A passing error (a read that found nothing after all): clear it, and read again, which
    // also switches Qt's read notification back on.
    m_port.clearError();
    if (Rs232InCount() > 0) {
        ReadRs232Block();
    } else {
        m_port.readAll();
    }
}

bool TRs232::DeviceGone() const {
    // Gone when the handle is invalid, poll reports hangup, error or invalid descriptor, or the
    // device path no longer exists; poll uses a zero timeout and EINTR does not count as gone.
    const int intFd = static_cast<int>(m_port.handle());
    if (intFd < 0) {
        return true;
    }
    pollfd recPoll{intFd, POLLIN, 0};
    const int intReady = ::poll(&recPoll, 1, 0);
    if (intReady < 0 && errno != EINTR) {
        return true;
    }
    if (intReady > 0 && (recPoll.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    struct stat recStat {};
    return ::stat(m_strDevice.toLocal8Bit().constData(), &recStat) != 0;
}

void TRs232::HandlePortLost() {
    if (!m_bolOpen) {
        return;
    }
    const QString strDevice = m_strDevice;
    qCWarning(lcLinkTx) << "serial device lost:" << strDevice;
    // Closed before the signal, so its receivers already see the port closed; the waits are
    // aborted last.
    CloseRs232();
    Q_EMIT PortLost(QStringLiteral("The serial device %1 is no longer available (unplugged, or "
                                   "its other end closed). The port to the controller has been "
                                   "closed.")
                        .arg(strDevice));
    // A sequence that waits now ends at its next step instead of talking to nothing.
    m_clock.AbortWaits();
}

void TRs232::OnIndicatorTick() {
    if (!m_bolOpen) {
        return;
    }
    if (DeviceGone()) {
        HandlePortLost();
        return;
    }
    // Bytes that no notification announced (or that arrived while one was on the stack).
    if (Rs232InCount() > 0) {
        ReadRs232Block();
        if (!m_bolOpen) {
            return;
        }
    }
    // Qt's buffer is handed to the kernel again in case a write was refused while the controller
    // held the line.
    if (m_port.bytesToWrite() > 0) {
        m_port.flush();
    }
    ShowModemLines();
    PublishIndicators();
    // Cleared after publishing, so each record shows whether bytes arrived since the tick before.
    m_bolRxSinceTick = false;
}

void TRs232::PublishIndicators() {
    // A complete new record each time, stored before it is emitted; the texts read like
    // "KTR>PC:12".
    TRs232IndicatorRec recNew;
    recNew.bolOpen = m_bolOpen;
    recNew.bolRxActivity = m_bolOpen && m_bolRxSinceTick;
    recNew.intInCount = Rs232InCount();
    recNew.intOutCount = Rs232OutCount();
    recNew.bolTxNotEmpty = recNew.intOutCount > 0;
    recNew.bolTxFull = m_bolOpen && m_bolTxFull;
    recNew.bolCts = m_bolCts;
    recNew.bolDsr = m_bolDsr;
    recNew.bolRlsd = m_bolRlsd;
    recNew.bolRing = m_bolRing;
    recNew.strIn = QStringLiteral("KTR>PC:%1").arg(recNew.intInCount);
    recNew.strOut = QStringLiteral("PC>KTR:%1").arg(recNew.intOutCount);
    m_recIndicators = recNew;
    Q_EMIT IndicatorsChanged(m_recIndicators);
}

QString TRs232::PermissionHint(const QString& strDevice) {
    const QByteArray bytPath = strDevice.toLocal8Bit();
    struct stat recStat {};
    // A device that cannot be inspected gives no hint, and OpenRs232 returns the plain open error.
    if (::stat(bytPath.constData(), &recStat) != 0) {
        return {};
    }
    // Read and write allowed yet the open failed: the hint names another program holding the
    // device.
    if (::access(bytPath.constData(), R_OK | W_OK) == 0) {
        return QStringLiteral("%1 is in use by another program (it is locked or opened "
                              "exclusively). Close that program and try again.")
            .arg(strDevice);
    }
    const group* pGroup = ::getgrgid(recStat.st_gid);
    const QString strGroup = pGroup != nullptr ? QString::fromLocal8Bit(pGroup->gr_name)
                                               : QString::number(recStat.st_gid);
    // Permission bits in octal, for example "660".
    const QString strMode = QString::number(recStat.st_mode & 0777, 8);
    if (!UserInGroup(recStat.st_gid)) {
        return QStringLiteral("Permission denied: %1 belongs to the group \"%2\" (mode %3), and "
                              "this user is not a member of that group. Add the user to the "
                              "group (for example: sudo usermod -aG %2 $USER), then log out and "
                              "in again.")
            .arg(strDevice, strGroup, strMode);
    }
    return QStringLiteral("Permission denied: %1 (group \"%2\", mode %3) does not let this user "
                          "read and write it.")
        .arg(strDevice, strGroup, strMode);
}
