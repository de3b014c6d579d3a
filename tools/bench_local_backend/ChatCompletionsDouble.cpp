#include "ChatCompletionsDouble.h"

#include <QHttpServerRequest>
#include <QTcpSocket>

namespace {

QByteArray chunk(const QByteArray& bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

QByteArray delta(const QByteArray& text)
{
    return "data: {\"id\":\"c\",\"object\":\"chat.completion.chunk\",\"model\":\"bench-model\","
           "\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" +
           text + "\"},\"finish_reason\":null}]}\n\n";
}

} // namespace

ChatCompletionsDouble::ChatCompletionsDouble()
{
    m_port = listen(QHostAddress::LocalHost, 0);
}

QUrl ChatCompletionsDouble::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port));
}

bool ChatCompletionsDouble::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    if (path == QLatin1StringView("/v1/models")) {
        const QByteArray body =
            "{\"object\":\"list\",\"data\":[{\"id\":\"bench-model\",\"object\":\"model\"}]}";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return true;
    }
    if (path != QLatin1StringView("/v1/chat/completions"))
        return false;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (const QByteArray& word : {QByteArray("Hello"), QByteArray(" there"), QByteArray("!")})
        socket->write(chunk(delta(word)));
    socket->write(chunk("data: [DONE]\n\n") + "0\r\n\r\n");
    return true;
}

void ChatCompletionsDouble::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
}
