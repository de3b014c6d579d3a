#include "PlumoraLocalBackend/Functions/Chat/LocalChatRelay.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatLogging.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace plumora {

namespace {

// Errors that mean no server is there at all, as opposed to one that failed.
bool meansNoServer(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
}

} // namespace

LocalChatRelay::LocalChatRelay(Parts parts, QObject* parent)
    : QObject(parent), m_model(&parts.model), m_stream(std::move(parts.stream)), m_bounds(parts.bounds),
      m_deadline(parts.clock)
{
    QNetworkRequest request(parts.endpoint.completionsUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "text/event-stream");
    parts.model.authorize(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = parts.network.post(request, QByteArray::fromStdString(parts.completionRequest.dump()));
    // Without a bound Qt reads the whole body into memory as fast as the server sends it,
    // however much of it the cap below would refuse. Qt hands the bound to its network thread
    // only once the request runs there: it is set again on the next turn, which comes after
    // the request has been handed over and before any answer, and once more with the head.
    m_reply->setReadBufferSize(m_bounds.readAheadBytes);
    const auto bound = [this] {
        if (m_reply)
            m_reply->setReadBufferSize(m_bounds.readAheadBytes);
    };
    QMetaObject::invokeMethod(this, bound, Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, bound);
    connect(m_reply, &QNetworkReply::readyRead, this, &LocalChatRelay::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &LocalChatRelay::upstreamFinished);
    connect(m_stream.get(), &LocalReplyStream::cancelled, this, &LocalChatRelay::end);
    m_deadline.start(m_bounds.maximumDuration,
                     [this] { failWith(QStringLiteral("The chat model took too long to answer.")); });
}

LocalChatRelay::~LocalChatRelay()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void LocalChatRelay::readAvailable()
{
    if (m_ended || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = m_reply->readAll();
    m_bytesRead += bytes.size();
    if (m_bytesRead > m_bounds.maximumBytes) {
        failWith(QStringLiteral("The chat model's reply was too long."));
        return;
    }
    // A failed request's body is the server's own error: read, so it cannot pile up, and dropped.
    if (status >= 300)
        return;
    const auto outcome = m_reader.feed(
        bytes, [this](const QString& piece) { m_stream->write(LocalChatStreamFrames::text(piece)); });
    if (outcome)
        writeOutcome(*outcome);
}

void LocalChatRelay::upstreamFinished()
{
    if (m_ended || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    if (status == 0 && meansNoServer(error)) {
        qCInfo(lcLocalChat) << "the chat model server is gone:" << error;
        if (m_model)
            m_model->forget();
        m_stream->write(LocalChatStreamFrames::noModelReply());
        m_stream->finish();
        end();
        return;
    }
    if (status >= 300 || (status == 0 && error != QNetworkReply::NoError)) {
        qCWarning(lcLocalChat) << "the chat model failed: status" << status << error;
        failWith(status ? QStringLiteral("The chat model answered with an error (HTTP %1).").arg(status)
                        : QStringLiteral("The chat model's reply broke off."));
        return;
    }
    readAvailable();
    if (m_ended)
        return;
    if (error != QNetworkReply::NoError) {
        failWith(QStringLiteral("The chat model's reply broke off."));
        return;
    }
    writeOutcome(m_reader.endOfBody(
        [this](const QString& piece) { m_stream->write(LocalChatStreamFrames::text(piece)); }));
}

void LocalChatRelay::writeOutcome(const LocalChatCompletionReader::Outcome& outcome)
{
    using Kind = LocalChatCompletionReader::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::finished:
        m_stream->write(LocalChatStreamFrames::done());
        break;
    case Kind::toolCall:
        m_stream->write(LocalChatStreamFrames::toolCall(outcome.call));
        break;
    case Kind::failed:
        failWith(outcome.failure);
        return;
    }
    m_stream->finish();
    end();
}

void LocalChatRelay::failWith(const QString& failure)
{
    if (m_ended)
        return;
    qCWarning(lcLocalChat).noquote() << failure;
    // Said in a frame and the body ended properly: a body broken off would read as a dropped
    // connection, and one before any text would be sent to the model again.
    m_stream->write(LocalChatStreamFrames::failure(failure));
    m_stream->finish();
    end();
}

void LocalChatRelay::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    deleteLater();
}

} // namespace plumora
