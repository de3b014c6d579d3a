#pragma once

#include <QAbstractHttpServer>
#include <QUrl>

// An OpenAI-compatible chat-completions server on 127.0.0.1 that streams a short reply at once,
// so a chat turn's time to first byte is the local backend's own.
class ChatCompletionsDouble : public QAbstractHttpServer
{
    Q_OBJECT

public:
    ChatCompletionsDouble();

    // "http://127.0.0.1:<port>/v1"
    QUrl baseUrl() const;
    static constexpr auto model = "bench-model";

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    quint16 m_port = 0;
};
