#pragma once

#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace plumora {

// Ends a byte stream from outside its handler, for a reader that lost interest. The request is
// aborted on the next turn of the event loop and the stream then ends normally.
class BackendStreamCancellation
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend QCoro::Task<> streamBackendBytes(QNetworkAccessManager&, Clock&, const BackendEndpoint&,
                                            BackendHttpRequest, QString, Duration,
                                            std::function<bool(const QByteArray&)>,
                                            std::shared_ptr<BackendStreamCancellation>);
    std::function<void()> m_abort;
    bool m_cancelled = false;
};

// Takes the next bytes of an answer's body; answers whether to go on reading.
using BackendByteHandler = std::function<bool(const QByteArray&)>;

// Sends `request` and hands the body of a 2xx answer to `onBytes` as it arrives, in arrival
// order (`onBytes` must not throw). Ends normally with the body, when `onBytes` answers false or
// when `cancellation` is cancelled; the request is then aborted. A stream silent for
// `idleTimeout` on `clock` throws timedOut, a connection the server closes before the body is
// complete connectionLost, another transport failure network, a status of 400 or more the
// answer's error. Qt 6.4 can report a chunked body cut short as complete: a caller whose
// format shows where a body may end checks that itself.
QCoro::Task<> streamBackendBytes(QNetworkAccessManager& network, Clock& clock,
                                 const BackendEndpoint& endpoint, BackendHttpRequest request, QString bearer,
                                 Duration idleTimeout, BackendByteHandler onBytes,
                                 std::shared_ptr<BackendStreamCancellation> cancellation = {});

} // namespace plumora
