#include "PlumoraServices/Network/CappedReplyRead.h"

#include "PlumoraAppSupport/ClockTimer.h"

#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>

namespace plumora {

namespace {

// What Qt may hold of a reply beyond what was read: the socket is not drained faster.
constexpr qint64 replyReadBufferBytes = 64 * 1024;

struct ReadState
{
    // Guarded: the manager may delete its replies (at quit) while the wait is pending.
    QPointer<QNetworkReply> reply;
    std::int64_t maxBytes = 0;
    CappedReplyEnd end = CappedReplyEnd::finished;
    QByteArray body;

    void take()
    {
        while (reply && end == CappedReplyEnd::finished && reply->bytesAvailable() > 0) {
            // One byte beyond the room tells a body at the cap from one over it.
            const std::int64_t room = maxBytes - body.size();
            const QByteArray chunk = reply->read(std::min<qint64>(room + 1, reply->bytesAvailable()));
            if (chunk.isEmpty())
                return;
            if (body.capacity() == 0)
                reserveForBody();
            if (chunk.size() > room) {
                body += chunk.left(room);
                end = CappedReplyEnd::tooLarge;
                reply->abort();
                return;
            }
            body += chunk;
        }
    }

    // Room for the whole body at once: growing by doubling would copy it at each step and
    // briefly hold up to three times the cap. Large reservations are mapped lazily, so pages
    // count only once they are written.
    void reserveForBody()
    {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        const std::int64_t expected = announced > 0 ? std::min<std::int64_t>(announced, maxBytes) : maxBytes;
        body.reserve(qsizetype(expected + 1));
    }
};

} // namespace

QString CappedReply::limitFailure() const
{
    switch (end) {
    case CappedReplyEnd::finished:
        return {};
    case CappedReplyEnd::tooLarge:
        return QStringLiteral("the reply is larger than %1").arg(byteCountText(limits.maxBodyBytes));
    case CappedReplyEnd::timedOut:
        return QStringLiteral("no answer within %1 s")
            .arg(std::max<std::int64_t>(1, std::chrono::ceil<std::chrono::seconds>(limits.deadline).count()));
    }
    return {};
}

QString byteCountText(std::int64_t bytes)
{
    constexpr std::int64_t kib = 1024;
    constexpr std::int64_t mib = 1024 * kib;
    if (bytes >= mib && bytes % mib == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mib);
    if (bytes >= kib && bytes % kib == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kib);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QCoro::Task<CappedReply> readCappedReply(Clock& clock, QNetworkReply& reply, ReplyLimits limits)
{
    // Shared with the connections, which the reply may outlive this wait with.
    auto state = std::make_shared<ReadState>();
    state->reply = &reply;
    state->maxBytes = std::max<std::int64_t>(0, limits.maxBodyBytes);
    reply.setReadBufferSize(replyReadBufferBytes);

    const QMetaObject::Connection reading =
        QObject::connect(&reply, &QNetworkReply::readyRead, &reply, [state] { state->take(); });
    ClockTimer deadline(clock);
    deadline.start(limits.deadline, [state] {
        if (!state->reply || state->end != CappedReplyEnd::finished || state->reply->isFinished())
            return;
        state->end = CappedReplyEnd::timedOut;
        state->reply->abort();
    });
    state->take();
    if (!reply.isFinished())
        co_await &reply;
    deadline.stop();
    QObject::disconnect(reading);
    // What arrived with the end of the reply.
    if (reply.isOpen())
        state->take();

    CappedReply result;
    result.end = state->end;
    result.body = std::move(state->body);
    result.limits = limits;
    co_return result;
}

} // namespace plumora
