#include "PlumoraServices/ErrorReporting/TelemetryTransport.h"

#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

bool TelemetryPostResult::rejectedForGood() const
{
    return status && *status >= 400 && *status < 500 && *status != 408 && *status != 429;
}

QCoro::Task<TelemetryPostResult> postTelemetry(QNetworkAccessManager& network, Clock& clock,
                                               QNetworkRequest request, QByteArray body, Duration timeout,
                                               std::int64_t maxReplyBytes)
{
    TelemetryPostResult result;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.post(request, body), [](QNetworkReply* r) { r->deleteLater(); });
    const ReplyLimits limits{.maxBodyBytes = maxReplyBytes, .deadline = timeout};
    CappedReply read = co_await readCappedReply(clock, *reply, limits);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    result.body = std::move(read.body);
    const QNetworkReply::NetworkError error = reply->error();
    if (read.end == CappedReplyEnd::timedOut) {
        result.failure = QStringLiteral("timed out");
    } else if (read.end == CappedReplyEnd::tooLarge) {
        result.failure = read.limitFailure();
    } else if (error != QNetworkReply::NoError &&
               (error < QNetworkReply::ContentAccessDenied || !result.status)) {
        // Connection, proxy and transfer errors; a status read before the connection dropped
        // does not make the exchange complete.
        result.failure = QStringLiteral("network error: ") + reply->errorString();
    } else if (!result.status) {
        result.failure = QStringLiteral("no HTTP answer");
    } else if (*result.status < 200 || *result.status > 299) {
        result.failure = QStringLiteral("HTTP status %1").arg(*result.status);
    }
    co_return result;
}

} // namespace plumora
