#pragma once
// A pseudo-terminal pair for link tests: the program opens the slave by its path, the test
// plays the controller on the master.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class TTestPty {
public:
    TTestPty() {
        int intSlave = -1;
        char chrName[256] = {};
        if (::openpty(&m_intMaster, &intSlave, chrName, nullptr, nullptr) != 0) {
            m_intMaster = -1;
            return;
        }
        m_strSlave = QString::fromLocal8Bit(chrName);
        // Raw from the start, so nothing is echoed or translated before the port is opened.
        termios recTio{};
        ::tcgetattr(intSlave, &recTio);
        ::cfmakeraw(&recTio);
        ::tcsetattr(intSlave, TCSANOW, &recTio);
        // Kept open (and never read) so the master does not report a hang-up while the
        // program has the port closed.
        m_intSlave = intSlave;
        ::fcntl(m_intMaster, F_SETFL, ::fcntl(m_intMaster, F_GETFL) | O_NONBLOCK);
    }
    ~TTestPty() {
        CloseMaster();
        if (m_intSlave >= 0) {
            ::close(m_intSlave);
        }
    }
    TTestPty(const TTestPty&) = delete;
    TTestPty& operator=(const TTestPty&) = delete;

    bool IsValid() const { return m_intMaster >= 0; }
    const QString& SlavePath() const { return m_strSlave; }
    int MasterFd() const { return m_intMaster; }

    // Bytes to the program.
    void Write(const QByteArray& bytData) const {
        qsizetype intDone = 0;
        while (m_intMaster >= 0 && intDone < bytData.size()) {
            const ssize_t intWritten = ::write(m_intMaster, bytData.constData() + intDone,
                                               static_cast<std::size_t>(bytData.size() - intDone));
            if (intWritten > 0) {
                intDone += intWritten;
            } else if (intWritten < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd recPoll{m_intMaster, POLLOUT, 0};
                ::poll(&recPoll, 1, 100);
            }
        }
    }
    // Everything the program has sent since the last call.
    QByteArray ReadAvailable() const {
        QByteArray bytData;
        char chrBuffer[4096];
        while (m_intMaster >= 0) {
            const ssize_t intRead = ::read(m_intMaster, chrBuffer, sizeof chrBuffer);
            if (intRead <= 0) {
                break;
            }
            bytData.append(chrBuffer, static_cast<qsizetype>(intRead));
        }
        return bytData;
    }
    void CloseMaster() {
        if (m_intMaster >= 0) {
            ::close(m_intMaster);
            m_intMaster = -1;
        }
    }

private:
    int m_intMaster = -1;
    int m_intSlave = -1;
    QString m_strSlave;
};
