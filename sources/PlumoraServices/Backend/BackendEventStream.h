#pragma once

#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace plumora {

// One server-sent event: its type ("message" when the stream names none), data lines joined by
// "\n", and its id.
struct BackendServerSentEvent
{
    QByteArray event = "message";
    QByteArray data;
    QByteArray id;

    bool operator==(const BackendServerSentEvent&) const = default;
};

// Splits a text/event-stream into events as bytes arrive, in any chunking. Comments and unknown
// fields are skipped; an event without data is not dispatched; an event the stream ends in the
// middle of is dropped.
class BackendEventStreamParser
{
public:
    std::vector<BackendServerSentEvent> feed(const QByteArray& bytes);

private:
    void takeLine(QByteArray line, std::vector<BackendServerSentEvent>& events);

    QByteArray m_pending;
    bool m_skipLeadingNewline = false;
    BackendServerSentEvent m_event;
    bool m_hasData = false;
};

using BackendEventHandler = std::function<void(const BackendServerSentEvent&)>;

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
// answer's error.
QCoro::Task<> streamBackendBytes(QNetworkAccessManager& network, Clock& clock,
                                 const BackendEndpoint& endpoint, BackendHttpRequest request, QString bearer,
                                 Duration idleTimeout, BackendByteHandler onBytes,
                                 std::shared_ptr<BackendStreamCancellation> cancellation = {});

// Sends `request` like sendBackendRequest and hands each event of the answer to `onEvent` as it
// arrives (`onEvent` must not throw). Ends when the stream does; a stream silent for `idleTimeout`
// on `clock`, a dropped connection and a status of 400 or more throw a BackendError.
QCoro::Task<> streamBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                   const BackendEndpoint& endpoint, BackendHttpRequest request,
                                   QString bearer, Duration idleTimeout, BackendEventHandler onEvent);

} // namespace plumora
