#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

// Where the backend is and the key every request carries.
struct BackendEndpoint
{
    QUrl baseUrl; // "https://<project>.example" or "http://127.0.0.1:<port>"
    QString publishableKey;
};

// One HTTP request to the backend, path relative to its base ("/rest/v1/items").
struct BackendHttpRequest
{
    QByteArray method = "GET";
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType; // empty: no body type
    // How long this request may take; none: the client's time-out.
    std::optional<Duration> timeout;
    // The largest answer body taken (error pages included); a longer one fails while it is
    // still arriving. Table rows and auth answers are far smaller; audio asks for more.
    std::int64_t maxReplyBytes = 8 * 1024 * 1024;

    static BackendHttpRequest json(QByteArray method, QString path, const Json& body);
    // The body written with its objects' members in the order they were put in.
    static BackendHttpRequest orderedJson(QByteArray method, QString path, const OrderedJson& body);
};

// A 2xx or 3xx answer (redirects are not followed).
struct BackendHttpReply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Every header of the answer, as received.
    QList<QPair<QByteArray, QByteArray>> headers;

    // The body as JSON; an empty body is null. A body that is not JSON throws a BackendError of
    // kind malformedReply naming `method` and `path`.
    Json json(const QByteArray& method, const QString& path) const;
};

// The network request for `request`: its address under the endpoint, the key, `bearer`, what it
// accepts (`accept`), its content type and extra headers.
QNetworkRequest backendNetworkRequest(const BackendEndpoint& endpoint, const BackendHttpRequest& request,
                                      const QString& bearer, const QByteArray& accept);

// Sends `request` with the key and `bearer` ("Authorization: Bearer ...") and reads the whole
// answer. A failed connection, a reply still open after `timeout` on `clock` (however slowly
// it is still arriving), a body beyond `request.maxReplyBytes` and any status of 400 or more
// throw a BackendError; nothing else is thrown. Main thread.
QCoro::Task<BackendHttpReply> sendBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                                 const BackendEndpoint& endpoint, BackendHttpRequest request,
                                                 QString bearer, Duration timeout);

} // namespace plumora
