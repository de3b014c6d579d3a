#include "PlumoraLocalBackend/Functions/Chat/LocalChatAnswerStream.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalChatLogging.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace plumora {

LocalChatAnswerStream::LocalChatAnswerStream(Parts parts, QObject* parent)
    : QObject(parent), m_model(parts.model), m_network(parts.network), m_clock(parts.clock),
      m_request(std::move(parts.completionRequest)), m_bounds(parts.bounds), m_deadline(parts.clock)
{
}

LocalChatAnswerStream::~LocalChatAnswerStream()
{
    m_ended = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void LocalChatAnswerStream::start()
{
    startTask(m_clock, this, QStringLiteral("chat answer stream"), [this](TaskContext) -> QCoro::Task<> {
        QCoro::Task<> asking = ask();
        co_await std::move(asking);
    });
}

QCoro::Task<> LocalChatAnswerStream::ask()
{
    QPointer<LocalChatAnswerStream> self(this);
    QCoro::Task<std::optional<LocalChatEndpoint>> finding = m_model.endpoint();
    const std::optional<LocalChatEndpoint> endpoint = co_await std::move(finding);
    if (!self || m_ended)
        co_return;
    if (!endpoint) {
        end(false, QStringLiteral("no chat model server answered"));
        co_return;
    }
    QNetworkRequest request(endpoint->completionsUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "text/event-stream");
    m_model.authorize(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_request["model"] = endpoint->model;
    m_request["stream"] = true;
    m_reply = m_network.post(request, QByteArray::fromStdString(m_request.dump()));
    connect(m_reply, &QNetworkReply::readyRead, this, &LocalChatAnswerStream::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &LocalChatAnswerStream::upstreamFinished);
    m_deadline.start(m_bounds.maximumDuration, [this] { end(false, QStringLiteral("it took too long")); });
}

void LocalChatAnswerStream::readAvailable()
{
    if (m_ended || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = m_reply->readAll();
    m_bytesRead += bytes.size();
    if (m_bytesRead > m_bounds.maximumBytes) {
        end(false, QStringLiteral("its answer was too long"));
        return;
    }
    // A failed request's body is the server's own error: read and dropped.
    if (status >= 300)
        return;
    QPointer<LocalChatAnswerStream> self(this);
    const auto outcome = m_reader.feed(bytes, [this, self](const QString& piece) {
        if (self && !m_ended)
            Q_EMIT textArrived(piece);
    });
    if (self && outcome)
        end(outcome->kind != LocalChatCompletionReader::Outcome::Kind::failed, outcome->failure);
}

void LocalChatAnswerStream::upstreamFinished()
{
    if (m_ended || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    if (status == 0 &&
        (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError)) {
        m_model.forget();
        end(false, QStringLiteral("the server is gone"));
        return;
    }
    if (status >= 300 || error != QNetworkReply::NoError) {
        end(false, QStringLiteral("status %1, %2").arg(status).arg(m_reply->errorString()));
        return;
    }
    QPointer<LocalChatAnswerStream> self(this);
    readAvailable();
    if (!self || m_ended)
        return;
    const LocalChatCompletionReader::Outcome outcome = m_reader.endOfBody([this, self](const QString& piece) {
        if (self && !m_ended)
            Q_EMIT textArrived(piece);
    });
    if (!self)
        return;
    end(outcome.kind != LocalChatCompletionReader::Outcome::Kind::failed, outcome.failure);
}

void LocalChatAnswerStream::end(bool whole, const QString& why)
{
    if (m_ended)
        return;
    m_ended = true;
    m_deadline.stop();
    if (!whole)
        qCInfo(lcLocalChat).noquote() << "the chat model's answer did not come whole:" << why;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    Q_EMIT ended(whole);
}

} // namespace plumora
