#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace plumora {

// How one upload to a telemetry service ended.
struct TelemetryPostResult
{
    // The HTTP status, when the server answered.
    std::optional<int> status;
    QByteArray body;
    // Why the upload did not complete: no connection, a dropped or timed-out exchange, a status
    // outside 2xx. Empty when the server accepted it; the caller still judges the body.
    QString failure;

    bool accepted() const { return failure.isEmpty(); }
    // A status that will not change when the same upload is sent again (a 4xx other than 408
    // and 429): the upload is dropped rather than retried.
    bool rejectedForGood() const;
};

// POSTs `body` and reads the answer, at most `maxReplyBytes` of it. Never throws; a reply still
// open after `timeout` on `clock` (however slowly it arrives) is aborted and reported as timed
// out, one beyond the cap as too large. Main thread.
QCoro::Task<TelemetryPostResult> postTelemetry(QNetworkAccessManager& network, Clock& clock,
                                               QNetworkRequest request, QByteArray body, Duration timeout,
                                               std::int64_t maxReplyBytes);

} // namespace plumora
