#include "PlumoraApp/Shell/DeveloperClockJumps.h"

#include "PlumoraAppSupport/RealClock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcClockJumps, "com.plumora.app.clockjumps", QtInfoMsg)

const QByteArray kJumpCommand = QByteArrayLiteral("jump ");
// Longer lines are not ours.
constexpr qsizetype kJumpRequestLimit = 64;

} // namespace

std::unique_ptr<DeveloperClockJumps>
DeveloperClockJumps::startIfEnabled(RealClock& clock, const QProcessEnvironment& environment)
{
    if (environment.value(QString::fromLatin1(environmentSwitch)) != QStringLiteral("1"))
        return nullptr;
    auto jumps = std::make_unique<DeveloperClockJumps>(clock);
    if (!jumps->listen())
        return nullptr;
    return jumps;
}

QString DeveloperClockJumps::socketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/fablewisp-clock-jumps");
}

DeveloperClockJumps::DeveloperClockJumps(RealClock& clock) : m_clock(clock) {}

DeveloperClockJumps::~DeveloperClockJumps() = default;

bool DeveloperClockJumps::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only one instance runs per user (the single-instance lock is held by now): a file left
    // here belongs to a run that crashed.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        qCWarning(lcClockJumps) << "cannot listen for clock jumps:" << m_server->errorString();
        return false;
    }
    qCInfo(lcClockJumps) << "the program's clock jumps when asked at" << socketPath();
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
    return true;
}

void DeveloperClockJumps::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kJumpRequestLimit)
            socket->disconnectFromServer();
        return;
    }
    const QByteArray line = socket->readLine(kJumpRequestLimit).trimmed();
    bool number = false;
    const qint64 milliseconds =
        line.startsWith(kJumpCommand) ? line.mid(kJumpCommand.size()).toLongLong(&number) : 0;
    if (!number || milliseconds < 0) {
        socket->disconnectFromServer();
        return;
    }
    m_clock.jumpAhead(std::chrono::milliseconds(milliseconds));
    socket->write("ok\n");
    socket->flush();
}

} // namespace plumora
