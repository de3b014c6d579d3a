#include "TestSupport/LoopbackServer.h"

#include "PlumoraLocalBackend/Server/LocalHttpWire.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

namespace plumora::testing {

namespace {

using localHttpWire::chunk;
using localHttpWire::lastChunk;
using localHttpWire::methodName;
using localHttpWire::statusLine;

bool hasHeader(const HeaderList& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray headerLines(const HeaderList& headers)
{
    QByteArray lines;
    for (const auto& [name, value] : headers)
        lines += name + ": " + value + "\r\n";
    return lines;
}

QByteArray encodeEvent(const ServerSentEvent& event)
{
    if (event.raw)
        return *event.raw;
    QByteArray text;
    if (!event.event.isEmpty())
        text += "event: " + event.event + '\n';
    if (!event.id.isEmpty())
        text += "id: " + event.id + '\n';
    const auto lines = event.data.split('\n');
    for (const QByteArray& line : lines)
        text += "data: " + line + '\n';
    return text + '\n';
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

Json RecordedRequest::json() const
{
    return parseJson(body);
}

ServerSentEvent ServerSentEvent::rawBytes(QByteArray bytes, std::chrono::milliseconds delay)
{
    ServerSentEvent event;
    event.raw = std::move(bytes);
    event.delay = delay;
    return event;
}

ScriptedReply ScriptedReply::json(const Json& body, int status)
{
    return text(QByteArray::fromStdString(body.dump()), status, "application/json");
}

ScriptedReply ScriptedReply::text(QByteArray body, int status, QByteArray contentType)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.emplaceBack("Content-Type", std::move(contentType));
    return reply;
}

ScriptedReply ScriptedReply::empty(int status)
{
    ScriptedReply reply;
    reply.status = status;
    return reply;
}

ScriptedReply ScriptedReply::file(const QString& path, int status, QByteArray contentType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "Cannot read the reply file " << path.toStdString() << ": "
                      << file.errorString().toStdString();
        return json({{"error", "missing reply file"}}, 500);
    }
    return text(file.readAll(), status, std::move(contentType));
}

ScriptedReply ScriptedReply::eventStream(std::vector<ServerSentEvent> events, StreamEnd end)
{
    ScriptedReply reply;
    reply.kind = Kind::eventStream;
    reply.events = std::move(events);
    reply.streamEnd = end;
    return reply;
}

ScriptedReply ScriptedReply::dropConnection()
{
    ScriptedReply reply;
    reply.kind = Kind::dropConnection;
    return reply;
}

ScriptedReply ScriptedReply::withHeader(QByteArray name, QByteArray value) const
{
    ScriptedReply copy = *this;
    copy.headers.emplaceBack(std::move(name), std::move(value));
    return copy;
}

ScriptedReply ScriptedReply::noAnswer()
{
    ScriptedReply reply;
    reply.kind = Kind::noAnswer;
    return reply;
}

ScriptedReply ScriptedReply::live(std::shared_ptr<LocalReplyStream> stream, int status, HeaderList headers)
{
    ScriptedReply reply;
    reply.kind = Kind::liveStream;
    reply.status = status;
    reply.headers = std::move(headers);
    reply.liveStream = std::move(stream);
    return reply;
}

ScriptedReply ScriptedReply::afterDelay(std::chrono::milliseconds wait) const
{
    ScriptedReply copy = *this;
    copy.delay = wait;
    return copy;
}

PathPattern PathPattern::prefix(QString pathPrefix)
{
    PathPattern pattern(std::move(pathPrefix));
    pattern.isPrefix = true;
    return pattern;
}

bool PathPattern::matches(const QString& candidate) const
{
    return isPrefix ? candidate.startsWith(path) : candidate == path;
}

// A stream in progress: the socket goes away when the client disconnects.
struct LoopbackServer::EventStream
{
    std::vector<ServerSentEvent> events;
    StreamEnd end = StreamEnd::finish;
    std::size_t next = 0;
    QPointer<QTcpSocket> socket;
};

LoopbackServer::LoopbackServer(QObject* parent) : QAbstractHttpServer(parent)
{
    // Upgrades are only handed over while this signal has a receiver.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &LoopbackServer::acceptWebSockets);
    m_port = listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        ADD_FAILURE() << "The loopback server could not listen on 127.0.0.1";
}

LoopbackServer::~LoopbackServer()
{
    // Closing a socket reports its close code into members that are about to go.
    for (const auto& socket : m_sockets)
        socket->disconnect(this);
    m_sockets.clear();
}

QUrl LoopbackServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

QUrl LoopbackServer::webSocketUrl(const QString& path) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LoopbackServer::on(const QByteArray& method, const PathPattern& path, ScriptedReply reply, Repeat repeat)
{
    on(
        method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; }, repeat);
}

void LoopbackServer::on(const QByteArray& method, const PathPattern& path, ReplyFunction reply, Repeat repeat)
{
    m_routes.push_back({method.toUpper(), path, std::move(reply), repeat});
}

std::vector<RecordedRequest> LoopbackServer::requestsTo(const QString& path) const
{
    std::vector<RecordedRequest> matching;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(matching),
                 [&](const RecordedRequest& request) { return request.path == path; });
    return matching;
}

std::string LoopbackServer::describeRequests() const
{
    std::string text;
    for (const auto& request : m_requests)
        text += "\n  " + request.method.toStdString() + ' ' + request.path.toStdString();
    return text;
}

::testing::AssertionResult LoopbackServer::waitForRequests(std::size_t count,
                                                           std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return m_requests.size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "The server received " << m_requests.size() << " of " << count << " requests within "
           << timeout.count() << " ms:" << describeRequests();
}

std::optional<ReplyFunction> LoopbackServer::takeReply(const RecordedRequest& request)
{
    for (auto route = m_routes.begin(); route != m_routes.end(); ++route) {
        if ((!route->method.isEmpty() && route->method != request.method) ||
            !route->path.matches(request.path))
            continue;
        ReplyFunction reply = route->reply;
        if (route->repeat == Repeat::once)
            m_routes.erase(route);
        return reply;
    }
    return std::nullopt;
}

bool LoopbackServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // The base class asks before it hands an upgrade to its WebSocket server; accepting
    // without an answer lets the handshake go ahead. The connection is recorded once open.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    m_requests.push_back({methodName(request.method()), request.url().path(), request.query(),
                          request.headers(), request.body(), QDateTime::currentDateTimeUtc()});
    const RecordedRequest recorded = m_requests.back();

    ScriptedReply reply;
    if (auto replyFunction = takeReply(recorded)) {
        // An exception must not unwind through the event loop; the test fails instead.
        try {
            reply = (*replyFunction)(recorded);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "The reply to " << recorded.method.toStdString() << ' '
                          << recorded.path.toStdString() << " threw: " << error.what();
            reply = ScriptedReply::json({{"error", error.what()}}, 500);
        }
    } else if (m_fallback) {
        answerLater(recorded, socket);
        Q_EMIT requestReceived();
        return true;
    } else {
        reply = ScriptedReply::json({{"error", "no scripted reply"},
                                     {"method", recorded.method.toStdString()},
                                     {"path", recorded.path.toStdString()}},
                                    404);
    }
    if (reply.delay > std::chrono::milliseconds::zero()) {
        QTimer::singleShot(reply.delay, this, [this, reply, recorded, socket = QPointer<QTcpSocket>(socket)] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                answer(reply, recorded, socket);
        });
    } else {
        answer(reply, recorded, socket);
    }
    Q_EMIT requestReceived();
    return true;
}

void LoopbackServer::answerLater(RecordedRequest request, QTcpSocket* socket)
{
    // The fallback may finish after the client has gone, or after this server.
    [](QPointer<LoopbackServer> self, FallbackReply fallback, RecordedRequest request,
       QPointer<QTcpSocket> socket) -> QCoro::Task<> {
        ScriptedReply reply;
        try {
            reply = co_await fallback(request);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "The fallback reply to " << request.method.toStdString() << ' '
                          << request.path.toStdString() << " threw: " << error.what();
            reply = ScriptedReply::json({{"error", error.what()}}, 500);
        }
        if (!self || !socket || socket->state() != QAbstractSocket::ConnectedState) {
            if (reply.liveStream)
                reply.liveStream->cancel();
            co_return;
        }
        self->answer(reply, request, socket);
    }(this, m_fallback, std::move(request), socket);
}

void LoopbackServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Only reached when the base class declines a request itself; answered like any
    // unscripted one.
    handleRequest(request, socket);
}

void LoopbackServer::answer(const ScriptedReply& reply, const RecordedRequest& request, QTcpSocket* socket)
{
    switch (reply.kind) {
    case ScriptedReply::Kind::dropConnection:
        socket->disconnectFromHost();
        return;
    case ScriptedReply::Kind::eventStream:
        streamEvents(reply, socket);
        return;
    case ScriptedReply::Kind::noAnswer:
        return;
    case ScriptedReply::Kind::liveStream:
        streamLive(reply, socket);
        return;
    case ScriptedReply::Kind::response:
        break;
    }
    QByteArray head = statusLine(reply.status) + headerLines(reply.headers);
    if (!hasHeader(reply.headers, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(head + "\r\n");
    if (request.method != "HEAD")
        socket->write(reply.body);
}

void LoopbackServer::streamEvents(const ScriptedReply& reply, QTcpSocket* socket)
{
    HeaderList headers = reply.headers;
    if (!hasHeader(headers, "Content-Type"))
        headers.emplaceBack("Content-Type", "text/event-stream");
    if (!hasHeader(headers, "Cache-Control"))
        headers.emplaceBack("Cache-Control", "no-cache");
    // Chunked, so that a dropped connection is told apart from the stream's end.
    headers.emplaceBack("Transfer-Encoding", "chunked");
    socket->write(statusLine(reply.status) + headerLines(headers) + "\r\n");

    auto stream = std::make_shared<EventStream>();
    stream->events = reply.events;
    stream->end = reply.streamEnd;
    stream->socket = socket;
    continueStream(stream);
}

void LoopbackServer::streamLive(const ScriptedReply& reply, QTcpSocket* socket)
{
    HeaderList headers = reply.headers;
    headers.emplaceBack("Transfer-Encoding", "chunked");
    socket->write(statusLine(reply.status) + headerLines(headers) + "\r\n");
    const std::shared_ptr<LocalReplyStream> stream = reply.liveStream;
    QPointer<QTcpSocket> guarded(socket);
    // The connections hold the stream alive until it ends.
    // What the socket has not sent yet, for producers that pace themselves to the reader.
    const auto noteBacklog = [guarded, stream] {
        if (guarded)
            stream->setProperty(unsentBytesProperty, guarded->bytesToWrite());
    };
    connect(stream.get(), &LocalReplyStream::bytesWritten, socket,
            [guarded, noteBacklog](const QByteArray& bytes) {
                if (guarded)
                    guarded->write(chunk(bytes));
                noteBacklog();
            });
    connect(socket, &QTcpSocket::bytesWritten, stream.get(), noteBacklog);
    connect(stream.get(), &LocalReplyStream::finished, socket, [guarded, stream] {
        if (guarded)
            guarded->write(lastChunk());
        QObject::disconnect(stream.get(), nullptr, guarded, nullptr);
    });
    connect(stream.get(), &LocalReplyStream::aborted, socket, [guarded, stream] {
        if (guarded)
            guarded->disconnectFromHost();
        QObject::disconnect(stream.get(), nullptr, guarded, nullptr);
    });
    connect(socket, &QTcpSocket::disconnected, stream.get(), [stream] { stream->cancel(); });
    stream->attach();
}

void LoopbackServer::continueStream(const std::shared_ptr<EventStream>& stream)
{
    QTcpSocket* socket = stream->socket;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (stream->next == stream->events.size()) {
        if (stream->end == StreamEnd::finish)
            socket->write(lastChunk());
        else
            socket->disconnectFromHost();
        return;
    }
    const ServerSentEvent& event = stream->events[stream->next];
    auto send = [this, stream] {
        if (!stream->socket)
            return;
        const QByteArray bytes = encodeEvent(stream->events[stream->next++]);
        if (!bytes.isEmpty())
            stream->socket->write(chunk(bytes));
        continueStream(stream);
    };
    if (event.delay > std::chrono::milliseconds::zero())
        QTimer::singleShot(event.delay, this, send);
    else
        send();
}

} // namespace plumora::testing
