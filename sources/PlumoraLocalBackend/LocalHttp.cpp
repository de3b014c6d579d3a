#include "PlumoraLocalBackend/LocalHttp.h"

#include "PlumoraAppSupport/Json.h"

#include <utility>

namespace plumora {

QByteArray LocalRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Json LocalRequest::json() const
{
    return parseJson(body);
}

Json LocalRequest::jsonOrNull() const
{
    try {
        return parseJson(body);
    } catch (const JsonDecodeError&) {
        return nullptr;
    }
}

void LocalReplyStream::write(const QByteArray& bytes)
{
    if (m_ended || m_cancelled || bytes.isEmpty())
        return;
    if (!m_attached) {
        m_pending += bytes;
        return;
    }
    Q_EMIT bytesWritten(bytes);
}

void LocalReplyStream::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_attached) {
        m_pendingEnd = End::finished;
        return;
    }
    Q_EMIT finished();
}

void LocalReplyStream::abort()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_attached) {
        m_pendingEnd = End::aborted;
        return;
    }
    Q_EMIT aborted();
}

void LocalReplyStream::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    if (!m_pending.isEmpty() && !m_cancelled)
        Q_EMIT bytesWritten(std::exchange(m_pending, {}));
    if (m_pendingEnd == End::finished)
        Q_EMIT finished();
    else if (m_pendingEnd == End::aborted)
        Q_EMIT aborted();
}

void LocalReplyStream::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

LocalReply LocalReply::json(const Json& body, int status)
{
    return bytes(QByteArray::fromStdString(body.dump()), "application/json", status);
}

LocalReply LocalReply::bytes(QByteArray body, QByteArray contentType, int status)
{
    LocalReply reply;
    reply.status = status;
    reply.headers.emplaceBack("Content-Type", std::move(contentType));
    reply.body = std::move(body);
    return reply;
}

LocalReply LocalReply::empty(int status)
{
    LocalReply reply;
    reply.status = status;
    return reply;
}

LocalReply LocalReply::streamed(std::shared_ptr<LocalReplyStream> stream, QByteArray contentType, int status)
{
    LocalReply reply;
    reply.status = status;
    reply.headers.emplaceBack("Content-Type", std::move(contentType));
    reply.stream = std::move(stream);
    return reply;
}

LocalReply LocalReply::withHeader(QByteArray name, QByteArray value) &&
{
    headers.emplaceBack(std::move(name), std::move(value));
    return std::move(*this);
}

QByteArray LocalReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LocalRequest LocalRequest::postJson(const QString& pathAndQuery, const Json& body, const QByteArray& apiKey,
                                    const QByteArray& bearer)
{
    LocalRequest request;
    request.method = "POST";
    const qsizetype queryAt = pathAndQuery.indexOf(u'?');
    request.path = pathAndQuery.left(queryAt);
    if (queryAt >= 0)
        request.query = QUrlQuery(pathAndQuery.mid(queryAt + 1));
    request.headers = {{"apikey", apiKey},
                       {"Authorization", "Bearer " + (bearer.isEmpty() ? apiKey : bearer)},
                       {"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

} // namespace plumora
