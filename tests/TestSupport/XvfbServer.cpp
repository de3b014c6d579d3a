#include "TestSupport/XvfbServer.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plumora::testing {

namespace {
// The descriptor Xvfb writes its display number to.
constexpr int displayDescriptor = 9;
} // namespace

XvfbServer::XvfbServer(QSize screenSize) : m_screenSize(screenSize) {}

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool XvfbServer::start(QString* error)
{
    const QByteArray program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (program.isEmpty()) {
        *error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return false;
    }
    const QByteArray screen =
        QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height()).toLatin1();
    const QByteArray descriptor = QByteArray::number(displayDescriptor);
    // The last two, "-extension MIT-SHM", turn the extension off; where it stays on, the list
    // ends before them.
    const char* noSharedMemory = m_sharedMemory == SharedMemory::NoExtension ? "-extension" : nullptr;
    const char* arguments[] = {program.constData(), "-displayfd", descriptor.constData(),
                               "-screen",           "0",          screen.constData(),
                               "-nolisten",         "tcp",        "-noreset",
                               noSharedMemory,      "MIT-SHM",    nullptr};

    // Forked rather than spawned so that the server ends with this program however it ends: a
    // test program killed or crashed left its server running, and enough of them use up the
    // display numbers other servers pick from. Only async-signal-safe calls run in the child.
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        if (pipeEnds[1] == displayDescriptor)
            fcntl(displayDescriptor, F_SETFD, 0);
        else
            dup2(pipeEnds[1], displayDescriptor);
        // Without the privilege to make an IPC namespace, a user namespace brings it.
        if (m_sharedMemory == SharedMemory::OtherIpcNamespace && unshare(CLONE_NEWIPC) != 0 &&
            unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0)
            _exit(126);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execve(program.constData(), const_cast<char* const*>(arguments), environ);
        _exit(127);
    }
    if (devNull >= 0)
        close(devNull);
    close(pipeEnds[1]);
    if (m_pid < 0) {
        m_pid = -1;
        close(pipeEnds[0]);
        *error = QStringLiteral("cannot start Xvfb");
        return false;
    }

    // Xvfb writes the number once it accepts connections.
    QByteArray number;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!number.endsWith('\n') && elapsed.elapsed() < 10000) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, count);
    }
    close(pipeEnds[0]);
    if (!number.endsWith('\n')) {
        stop();
        *error = QStringLiteral("Xvfb did not report a display");
        return false;
    }
    m_displayName = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

void XvfbServer::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    QElapsedTimer elapsed;
    elapsed.start();
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (elapsed.elapsed() > 5000) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        usleep(10000);
    }
    m_pid = -1;
}

} // namespace plumora::testing
