#include "PlumoraServices/Backend/BackendExchange.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

namespace {

// Qt's own error strings may quote the whole address, query included: keep to these.
QString networkFailureText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("connection timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::NoError:
        return QStringLiteral("no HTTP answer");
    default:
        break;
    }
    return QStringLiteral("network error %1").arg(static_cast<int>(error));
}

BackendTransportFailure transportFailureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return BackendTransportFailure::connectionRefused;
    case QNetworkReply::RemoteHostClosedError:
        return BackendTransportFailure::remoteClosed;
    case QNetworkReply::HostNotFoundError:
        return BackendTransportFailure::hostNotFound;
    case QNetworkReply::TimeoutError:
        return BackendTransportFailure::timedOut;
    case QNetworkReply::NetworkSessionFailedError:
        return BackendTransportFailure::sessionFailed;
    case QNetworkReply::SslHandshakeFailedError:
        return BackendTransportFailure::secureConnectionFailed;
    default:
        break;
    }
    return BackendTransportFailure::other;
}

// A JSON body in either key order.
template <typename Document>
BackendHttpRequest jsonRequest(QByteArray method, QString path, const Document& body)
{
    BackendHttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = QByteArray::fromStdString(body.dump());
    request.contentType = "application/json";
    return request;
}

} // namespace

BackendHttpRequest BackendHttpRequest::json(QByteArray method, QString path, const Json& body)
{
    return jsonRequest(std::move(method), std::move(path), body);
}

BackendHttpRequest BackendHttpRequest::orderedJson(QByteArray method, QString path, const OrderedJson& body)
{
    return jsonRequest(std::move(method), std::move(path), body);
}

Json BackendHttpReply::json(const QByteArray& method, const QString& path) const
{
    if (body.trimmed().isEmpty())
        return Json();
    try {
        return parseJson(body);
    } catch (const std::exception&) {
        throw BackendError(BackendErrorKind::malformedReply, method, path, std::nullopt, {},
                           QStringLiteral("the reply is not JSON"));
    }
}

QNetworkRequest backendNetworkRequest(const BackendEndpoint& endpoint, const BackendHttpRequest& request,
                                      const QString& bearer, const QByteArray& accept)
{
    QUrl url = endpoint.baseUrl;
    url.setPath(endpoint.baseUrl.path() + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("apikey", endpoint.publishableKey.toUtf8());
    networkRequest.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    networkRequest.setRawHeader("Accept", accept);
    if (!request.contentType.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    return networkRequest;
}

QCoro::Task<BackendHttpReply> sendBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                                 const BackendEndpoint& endpoint, BackendHttpRequest request,
                                                 QString bearer, Duration timeout)
{
    QNetworkRequest networkRequest = backendNetworkRequest(endpoint, request, bearer, "application/json");
    // Redirects are answers the caller reads (the authorisation address), not followed.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.sendCustomRequest(networkRequest, request.method, request.body),
        [](QNetworkReply* r) { r->deleteLater(); });
    const ReplyLimits limits{.maxBodyBytes = request.maxReplyBytes, .deadline = timeout};
    CappedReply read = co_await readCappedReply(clock, *reply, limits);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (read.end == CappedReplyEnd::timedOut)
        throw BackendError(BackendErrorKind::timedOut, request.method, request.path, std::nullopt, {},
                           read.limitFailure());
    if (read.end == CappedReplyEnd::tooLarge)
        throw BackendError(BackendErrorKind::malformedReply, request.method, request.path,
                           status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt, {},
                           read.limitFailure());
    if (status.isValid() && status.toInt() >= 400)
        throw BackendError::fromAnswer(request.method, request.path, status.toInt(), read.body);
    // With a 2xx or 3xx status, any error is a connection or transfer that broke off.
    if (!status.isValid() || error != QNetworkReply::NoError)
        throw BackendError::transport(request.method, request.path, transportFailureOf(error),
                                      networkFailureText(error));
    BackendHttpReply answer;
    answer.status = status.toInt();
    answer.body = std::move(read.body);
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.headers = reply->rawHeaderPairs();
    co_return answer;
}

} // namespace plumora
