#include "PlumoraServices/ErrorReporting/TelemetryTransport.h"

#include "PlumoraAppSupport/ClockTimer.h"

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
                                               QNetworkRequest request, QByteArray body, Duration timeout)
{
    TelemetryPostResult result;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.post(request, body), [](QNetworkReply* r) { r->deleteLater(); });
    auto timedOut = std::make_shared<bool>(false);
    singleShot(clock, timeout, reply.get(), [timedOut, raw = reply.get()] {
        *timedOut = true;
        raw->abort();
    });
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    if (*timedOut) {
        result.failure = QStringLiteral("timed out");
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
