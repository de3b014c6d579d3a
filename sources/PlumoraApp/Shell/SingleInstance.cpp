#include "PlumoraApp/Shell/SingleInstance.h"

#include "PlumoraApp/Shell/IncomingLinkPolicy.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plumora {

namespace {

// A request line is a command and a link of bounded length; anything longer is not ours.
constexpr qsizetype kInstanceRequestLimit = IncomingLinkPolicy::maximumLinkBytes + 64;
// A client that neither finishes its line nor leaves is dropped.
constexpr Duration kInstanceClientPatience = seconds(5);

const QByteArray kOpenCommand = QByteArrayLiteral("open ");
const QByteArray kShowCommand = QByteArrayLiteral("show");
const QByteArray kConfirmation = QByteArrayLiteral("ok\n");

// Only the same user may talk to the running instance; the socket's mode says so already, and
// the peer's credentials confirm it.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

class InstanceClientSocket
{
public:
    InstanceClientSocket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~InstanceClientSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InstanceClientSocket(const InstanceClientSocket&) = delete;
    InstanceClientSocket& operator=(const InstanceClientSocket&) = delete;

    bool connectTo(const QByteArray& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd < 0 || path.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    bool writeAll(const QByteArray& bytes)
    {
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t count =
                ::send(m_fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            written += count;
        }
        return true;
    }

    // Reads until a newline, the peer closing, or the deadline.
    QByteArray readLine(const QElapsedTimer& since, std::chrono::milliseconds timeout)
    {
        QByteArray line;
        char buffer[64];
        while (!line.contains('\n')) {
            const qint64 left = timeout.count() - since.elapsed();
            if (left <= 0)
                break;
            pollfd ready{m_fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, int(left));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                break;
            const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            line.append(buffer, count);
        }
        return line;
    }

private:
    int m_fd;
};

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/fablewisp-instance");
}

QString SingleInstance::linkArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            return arguments.value(i + 1);
        // Options with a value of their own ("--runtime local") are no link either; a link always
        // has a scheme.
        if (!argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char(':')))
            return argument;
    }
    return {};
}

bool SingleInstance::handOff(const QString& socketPath, const QString& link,
                             std::chrono::milliseconds timeout)
{
    const QByteArray request = link.isEmpty() ? kShowCommand + '\n' : kOpenCommand + link.toUtf8() + '\n';
    if (request.size() > kInstanceRequestLimit)
        return false;
    QElapsedTimer since;
    since.start();
    // The running instance may still be starting: its lock is taken before it listens.
    for (;;) {
        InstanceClientSocket socket;
        if (socket.connectTo(QFile::encodeName(socketPath))) {
            if (!socket.writeAll(request))
                return false;
            return socket.readLine(since, timeout) == kConfirmation;
        }
        if (since.elapsed() >= timeout.count())
            return false;
        ::poll(nullptr, 0, 100);
    }
}

QString SingleInstance::notAnsweringMessage(qint64 processId)
{
    if (processId <= 0)
        return QStringLiteral("Fablewisp is already running but does not answer. If it still does not "
                              "answer in a minute, end it (for example in the system monitor) and start "
                              "Fablewisp again.\n");
    return QStringLiteral("Fablewisp is already running (process %1) but does not answer. If it still does "
                          "not answer in a minute, end it with \"kill %1\" and start Fablewisp again.\n")
        .arg(processId);
}

SingleInstanceLock::SingleInstanceLock(const QString& socketPath)
    : m_lock(socketPath + QStringLiteral(".lock"))
{
    // Held for the life of the instance: only a lock whose process is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

SingleInstanceLock::Outcome SingleInstanceLock::tryLock()
{
    if (m_lock.tryLock(0))
        return Outcome::running;
    if (m_lock.error() == QLockFile::LockFailedError)
        return Outcome::alreadyRunning;
    qCWarning(lcShell) << "cannot take the single-instance lock; later launches start instances of their own";
    return Outcome::unavailable;
}

qint64 SingleInstanceLock::holderProcessId() const
{
    qint64 processId = 0;
    QString hostName;
    QString application;
    if (!m_lock.getLockInfo(&processId, &hostName, &application))
        return 0;
    return processId;
}

SingleInstanceServer::SingleInstanceServer(Clock& clock, QString socketPath, QObject* parent)
    : QObject(parent), m_clock(clock), m_socketPath(std::move(socketPath))
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    if (m_server)
        m_server->close();
}

bool SingleInstanceServer::listen()
{
    // Left by an instance that crashed: nobody listens on it, and it would block listening.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcShell) << "cannot listen for later launches:" << m_server->errorString();
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceServer::accept);
    return true;
}

void SingleInstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcShell) << "refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        singleShot(m_clock, kInstanceClientPatience, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void SingleInstanceServer::readRequest(QLocalSocket* socket)
{
    const QByteArray available = socket->peek(kInstanceRequestLimit + 1);
    const qsizetype end = available.indexOf('\n');
    if (end < 0) {
        if (available.size() > kInstanceRequestLimit) {
            qCWarning(lcShell) << "refused a later launch's request: it is too long";
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->read(end + 1).chopped(1);
    std::optional<QString> link;
    if (line.startsWith(kOpenCommand)) {
        link = QString::fromUtf8(line.mid(kOpenCommand.size()));
    } else if (line != kShowCommand) {
        qCWarning(lcShell) << "refused a later launch's request it does not understand";
        socket->abort();
        return;
    }
    // Confirmed before it is acted on: the later launch ends either way, and this instance is
    // alive and has it.
    socket->write(kConfirmation);
    socket->disconnectFromServer();
    if (m_shellReady)
        deliver(link);
    else
        m_held.push_back(std::move(link));
}

void SingleInstanceServer::shellIsReady()
{
    m_shellReady = true;
    for (const std::optional<QString>& link : std::exchange(m_held, {}))
        deliver(link);
}

void SingleInstanceServer::deliver(const std::optional<QString>& link)
{
    if (link)
        Q_EMIT linkReceived(*link);
    else
        Q_EMIT showMenuPanelRequested();
}

} // namespace plumora
