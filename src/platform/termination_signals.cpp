/*
 * Carries a termination signal from the handler into Qt's event loop through a socket pair.
 * onSignal() writes the signal number to one end; a notifier on the other calls readPending(),
 * which emits received() for each byte. g_writeFd links the handler to the one active object, so a
 * second instance stays inactive.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but process-wide state: the write end of the pair.
volatile sig_atomic_t g_writeFd = -1;

void onSignal(int signalNumber) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int fd = g_writeFd;
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_writeFd >= 0) return;  // one watcher per process: the handler has one pipe
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) return;
    // Non-blocking ends keep the handler from hanging on a full pair and let readPending() stop
    // when it is empty.
    for (int fd : m_fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    g_writeFd = m_fds[1];
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier) return;
    // Default handling comes back before the descriptors close; otherwise the handler could write
    // to a closed one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
    g_writeFd = -1;
    for (int fd : m_fds) ::close(fd);
}

void TerminationSignals::readPending() {
    unsigned char byte = 0;
    while (::read(m_fds[0], &byte, 1) == 1) emit received(byte);
}
