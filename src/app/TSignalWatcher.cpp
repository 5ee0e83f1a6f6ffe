/*
 * Turns SIGTERM and SIGINT into TerminationRequested through a socket pair. The handler writes the
 * signal number as one byte to one end, which is held at namespace scope because the handler
 * cannot reach the object. A QSocketNotifier reads the other end in the event loop.
 */
#include "app/TSignalWatcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_intSignalFds[2] = {-1, -1};

void OnSignal(int intSignal) {
    const unsigned char bytSignal = static_cast<unsigned char>(intSignal);
    // Only async-signal-safe calls here; a full pipe just drops the repeat.
    [[maybe_unused]] const ssize_t n = ::write(g_intSignalFds[0], &bytSignal, 1);
}
} // namespace

TSignalWatcher::TSignalWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_intSignalFds) != 0) {
        return;
    }
    ::fcntl(g_intSignalFds[0], F_SETFL, O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(g_intSignalFds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] {
        unsigned char bytSignal = 0;
        if (::read(g_intSignalFds[1], &bytSignal, 1) == 1) {
            Q_EMIT TerminationRequested(bytSignal);
        }
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// Default handlers come back before the descriptors close, so a later signal no longer reaches a
// handler whose descriptors are gone.
TSignalWatcher::~TSignalWatcher() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete m_pNotifier;
    m_pNotifier = nullptr;
    for (int& fd : g_intSignalFds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}
