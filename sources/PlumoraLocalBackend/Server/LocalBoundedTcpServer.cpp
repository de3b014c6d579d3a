#include "PlumoraLocalBackend/Server/LocalBoundedTcpServer.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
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
constexpr const char* keyedProperty = "plumoraKeyPresented";

bool hasPresentedKey(const QTcpSocket& socket)
{
    return socket.property(keyedProperty).toBool();
}

// Answers what arrives no further and closes the connection, once the HTTP server's reader of
// the current signal is done with it.
void refuse(QTcpSocket& socket, int status, const char* message)
{
    socket.setProperty(refusedProperty, true);
    const QByteArray body = QByteArray::fromStdString(Json{{"message", message}}.dump());
    socket.write(localHttpWire::head(status, {{"Content-Type", "application/json"}, {"Connection", "close"}},
                                     body.size()) +
                 body);
    QMetaObject::invokeMethod(
        &socket, [&socket] { socket.disconnectFromHost(); }, Qt::QueuedConnection);
}

// The one deadline a connection is under at a time. A child of its socket, so it goes with it.
class LocalConnectionDeadline : public QObject
{
public:
    LocalConnectionDeadline(QTcpSocket& socket, Clock& clock, LocalConnectionBounds bounds)
        : QObject(&socket), m_socket(socket), m_timer(clock), m_bounds(bounds)
    {
        setObjectName(QLatin1StringView(objectNameOnSocket));
    }

    // Found by its name: without a meta-object of its own, a cast cannot tell it from the
    // socket's other children.
    static LocalConnectionDeadline* of(QTcpSocket& socket)
    {
        return static_cast<LocalConnectionDeadline*>(
            socket.findChild<QObject*>(QLatin1StringView(objectNameOnSocket), Qt::FindDirectChildrenOnly));
    }

    void waitForRequest()
    {
        m_phase = Phase::waiting;
        const bool keyed = hasPresentedKey(m_socket) || m_bounds.keyless <= Duration::zero();
        m_timer.start(keyed ? m_bounds.idle : m_bounds.keyless, [this, keyed] {
            qCDebug(lcLocalListener) << (keyed ? "an idle connection was closed"
                                               : "a connection that presented no key was closed");
            m_socket.disconnectFromHost();
        });
    }

    // Bytes that come while a request is served (the next one, sent ahead) wait for its answer.
    void requestStarted()
    {
        if (m_phase != Phase::waiting)
            return;
        m_phase = Phase::arriving;
        m_timer.start(m_bounds.requestArrival, [this] {
            qCWarning(lcLocalListener) << "a request still incomplete after"
                                       << toSeconds(m_bounds.requestArrival) << "s was refused";
            refuse(m_socket, 408, "Request timeout");
        });
    }

    void serving()
    {
        m_phase = Phase::serving;
        m_timer.stop();
    }

private:
    enum class Phase { waiting, arriving, serving };
    static constexpr const char* objectNameOnSocket = "plumoraConnectionDeadline";

    QTcpSocket& m_socket;
    ClockTimer m_timer;
    LocalConnectionBounds m_bounds;
    Phase m_phase = Phase::waiting;
};

} // namespace

LocalBoundedTcpServer::LocalBoundedTcpServer(Clock& clock, LocalConnectionBounds bounds, QObject* parent)
    : QTcpServer(parent), m_clock(clock), m_bounds(bounds)
{
}

void LocalBoundedTcpServer::received(QTcpSocket& socket)
{
    if (LocalConnectionDeadline* deadline = LocalConnectionDeadline::of(socket))
        deadline->serving();
}

void LocalBoundedTcpServer::answered(QTcpSocket& socket, Answer answer)
{
    socket.setProperty(unansweredProperty, qint64(0));
    LocalConnectionDeadline* deadline = LocalConnectionDeadline::of(socket);
    if (!deadline || isRefused(socket))
        return;
    if (answer == Answer::complete)
        deadline->waitForRequest();
    else
        deadline->serving();
}

void LocalBoundedTcpServer::upgraded(QTcpSocket& socket)
{
    socket.setProperty(upgradedProperty, true);
    delete LocalConnectionDeadline::of(socket);
}

void LocalBoundedTcpServer::keyPresented(QTcpSocket& socket)
{
    socket.setProperty(keyedProperty, true);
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
    (new LocalConnectionDeadline(*socket, m_clock, m_bounds))->waitForRequest();
    admitKeyless(*socket);
    addPendingConnection(socket);
}

void LocalBoundedTcpServer::admitKeyless(QTcpSocket& socket)
{
    if (m_bounds.keylessConnections <= 0)
        return;
    std::erase_if(m_keyless, [](const QPointer<QTcpSocket>& open) {
        return !open || hasPresentedKey(*open) || open->state() != QAbstractSocket::ConnectedState;
    });
    while (qsizetype(m_keyless.size()) >= m_bounds.keylessConnections) {
        // Aborted at once, so its descriptor is free before the next one is taken.
        QPointer<QTcpSocket> oldest = m_keyless.front();
        m_keyless.pop_front();
        qCDebug(lcLocalListener) << "too many connections without the key: the oldest was closed";
        oldest->abort();
    }
    m_keyless.emplace_back(&socket);
}

void LocalBoundedTcpServer::count(QTcpSocket& socket)
{
    if (socket.property(upgradedProperty).toBool() || isRefused(socket))
        return;
    const qint64 unanswered = socket.property(unansweredProperty).toLongLong() + socket.bytesAvailable();
    socket.setProperty(unansweredProperty, unanswered);
    if (unanswered > 0)
        if (LocalConnectionDeadline* deadline = LocalConnectionDeadline::of(socket))
            deadline->requestStarted();
    if (unanswered <= m_bounds.requestBytes)
        return;
    qCWarning(lcLocalListener) << "a request over" << m_bounds.requestBytes
                               << "bytes was refused while it arrived";
    refuse(socket, 413, "Payload too large");
}

} // namespace plumora
