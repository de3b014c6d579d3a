#include "PlumoraApp/Shell/UnixSignalWatcher.h"

#include "PlumoraApp/Shell/ShellLogging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace plumora {

namespace {
// [0] is read by the event loop, [1] written by the handler. -1 while no watcher exists.
int g_sockets[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: should the socket ever be full, dropping a repeat signal beats hanging here.
    [[maybe_unused]] const auto written = ::write(g_sockets[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent)
{
    if (g_sockets[0] != -1)
        throw std::runtime_error("only one UnixSignalWatcher may exist at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_sockets) != 0) {
        g_sockets[0] = g_sockets[1] = -1;
        throw std::runtime_error(std::string("socketpair failed: ") + std::strerror(errno));
    }

    m_notifier = new QSocketNotifier(g_sockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readPending);

    for (const int signalNumber : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = handleSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        Installed installed{signalNumber, {}};
        if (::sigaction(signalNumber, &action, &installed.previous) == 0)
            m_installed.push_back(installed);
        else
            qCWarning(lcShell) << "cannot watch signal" << signalNumber << ":" << std::strerror(errno);
    }
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    for (auto it = m_installed.rbegin(); it != m_installed.rend(); ++it)
        ::sigaction(it->signalNumber, &it->previous, nullptr);
    delete m_notifier;
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

void UnixSignalWatcher::readPending()
{
    unsigned char buffer[64];
    for (;;) {
        const auto count = ::read(g_sockets[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        for (ssize_t index = 0; index < count; ++index)
            Q_EMIT signalReceived(buffer[index]);
    }
}

} // namespace plumora
