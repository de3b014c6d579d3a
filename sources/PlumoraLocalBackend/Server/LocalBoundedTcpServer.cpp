#include "PlumoraLocalBackend/Server/LocalBoundedTcpServer.h"

#include "PlumoraLocalBackend/LocalHttp.h"
#include "PlumoraLocalBackend/Server/LocalHttpWire.h"

#include <QLoggingCategory>
#include <QTcpSocket>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcLocalListener, "com.plumora.localbackend.server")

constexpr const char* unansweredProperty = "plumoraUnansweredBytes";
constexpr const char* upgradedProperty = "plumoraUpgraded";
constexpr const char* refusedProperty = "plumoraRefused";

} // namespace

LocalBoundedTcpServer::LocalBoundedTcpServer(qint64 requestBudget, QObject* parent)
    : QTcpServer(parent), m_requestBudget(requestBudget)
{
}

void LocalBoundedTcpServer::answered(QTcpSocket& socket)
{
    socket.setProperty(unansweredProperty, qint64(0));
}

void LocalBoundedTcpServer::upgraded(QTcpSocket& socket)
{
    socket.setProperty(upgradedProperty, true);
}

bool LocalBoundedTcpServer::isRefused(const QTcpSocket& socket)
{
    return socket.property(refusedProperty).toBool();
}

void LocalBoundedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own reader, so each piece is counted before it is
    // parsed: what is still unread then is what just arrived.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { count(*socket); });
    addPendingConnection(socket);
}

void LocalBoundedTcpServer::count(QTcpSocket& socket)
{
    if (socket.property(upgradedProperty).toBool() || isRefused(socket))
        return;
    const qint64 unanswered = socket.property(unansweredProperty).toLongLong() + socket.bytesAvailable();
    socket.setProperty(unansweredProperty, unanswered);
    if (unanswered <= m_requestBudget)
        return;
    qCWarning(lcLocalListener) << "a request over" << m_requestBudget << "bytes was refused while it arrived";
    socket.setProperty(refusedProperty, true);
    const QByteArray body = QByteArray::fromStdString(Json{{"message", "Payload too large"}}.dump());
    socket.write(localHttpWire::head(413, {{"Content-Type", "application/json"}, {"Connection", "close"}},
                                     body.size()) +
                 body);
    // Closed on the next turn: the HTTP server's reader of this very signal still runs now.
    QMetaObject::invokeMethod(
        &socket, [&socket] { socket.disconnectFromHost(); }, Qt::QueuedConnection);
}

} // namespace plumora
