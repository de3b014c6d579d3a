// A model server whose reply never ends: the relay reads it as it comes, holds the server back
// instead of buffering what it sends, and stops at the cap.

#include "LocalChatTestStreams.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ChatReplyReceiver;
using testing::waitUntil;

// Answers every request with a stream of text chunks up to `limit` bytes, written only as the
// connection takes them, on a thread of its own as a model server is a process of its own: it
// sends as fast as the other end takes bytes off the socket.
class EndlessModelServer
{
public:
    explicit EndlessModelServer(qint64 limit)
    {
        m_thread.start();
        m_worker = new Worker(limit, m_sent, m_closed);
        m_worker->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~EndlessModelServer()
    {
        QMetaObject::invokeMethod(
            m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QUrl v1Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port)); }
    qint64 sent() const { return m_sent; }
    bool closed() const { return m_closed; }

private:
    class Worker : public QObject
    {
    public:
        Worker(qint64 limit, std::atomic<qint64>& sent, std::atomic<bool>& closed)
            : m_limit(limit), m_sent(sent), m_closed(closed)
        {
            const std::string piece(4000, 'w');
            m_chunk = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray::fromStdString(piece) +
                      "\"}}]}\n\n";
        }

        quint16 listen()
        {
            auto* server = new QTcpServer(this);
            server->listen(QHostAddress::LocalHost);
            QObject::connect(server, &QTcpServer::newConnection, this, [this, server] {
                while (QTcpSocket* socket = server->nextPendingConnection())
                    serve(socket);
            });
            return server->serverPort();
        }

    private:
        void serve(QTcpSocket* socket)
        {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                if (m_answering || !m_request.contains("\r\n\r\n"))
                    return;
                m_answering = true;
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
                more(*socket);
            });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { more(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_closed = true;
                socket->deleteLater();
            });
        }

        void more(QTcpSocket& socket)
        {
            while (m_sent < m_limit && socket.bytesToWrite() < 64 * 1024) {
                socket.write(m_chunk);
                m_sent += m_chunk.size();
            }
        }

        qint64 m_limit;
        std::atomic<qint64>& m_sent;
        std::atomic<bool>& m_closed;
        QByteArray m_chunk;
        QByteArray m_request;
        bool m_answering = false;
    };

    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent{0};
    std::atomic<bool> m_closed{false};
};

LocalRequest endlessChatRequest()
{
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/ai-chat");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"companion_id":"pip","system_prompt":"You are Pip.","stream":true,
                       "messages":[{"role":"user","content":"Go on forever."}]})";
    return request;
}

// A gigabyte offered, two megabytes allowed: the reply ends at the cap with the failure frame,
// and the server never got to send much past what the relay read. Relaying the megabytes takes
// a few seconds of a loaded machine's time, so the end has longer to come than a plain wait.
TEST(LocalChatEndlessReply, IsReadAsItComesAndStoppedAtTheCap)
{
    constexpr qint64 gigabyte = qint64(1) << 30;
    EndlessModelServer model(gigabyte);
    VirtualClock clock;
    QNetworkAccessManager network;
    LocalChatModelSettings settings;
    settings.baseUrl = model.v1Url();
    settings.model = QStringLiteral("endless");
    settings.discoveryUrls = {};
    LocalChatFunction function(settings, clock, network);
    LocalChatRelayBounds bounds;
    bounds.maximumBytes = 2 * 1024 * 1024;
    function.setBounds(bounds);

    LocalCaller caller;
    caller.userId = QStringLiteral("0b6f1c8e-7d3a-4e52-9a41-2f0c5d8b7e19");
    ChatReplyReceiver receiver(testing::waitForTaskResult(function.handle(endlessChatRequest(), caller)));
    ASSERT_TRUE(receiver.waitForEnd(std::chrono::seconds(60)));
    const std::vector<Json> frames = receiver.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().value("type", ""), "error");
    EXPECT_EQ(frames.back().value("message", ""), "The chat model's reply was too long.");
    EXPECT_TRUE(waitUntil([&] { return model.closed(); })) << "the request to the model was not aborted";

    // What was sent beyond the cap sat in the read-ahead and the kernel's socket buffers, which
    // hold a few megabytes on loopback; a reader without a bound takes in all it is sent.
    EXPECT_LT(model.sent(), bounds.maximumBytes + 24 * 1024 * 1024)
        << "the relay took in far more than it read";
}

} // namespace
} // namespace plumora
