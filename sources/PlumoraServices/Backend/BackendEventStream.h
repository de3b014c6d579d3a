#pragma once

#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>

#include <functional>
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

// Sends `request` like sendBackendRequest and hands each event of the answer to `onEvent` as it
// arrives (`onEvent` must not throw). Ends when the stream does; a stream silent for `idleTimeout`
// on `clock`, a dropped connection and a status of 400 or more throw a BackendError.
QCoro::Task<> streamBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                   const BackendEndpoint& endpoint, BackendHttpRequest request,
                                   QString bearer, Duration idleTimeout, BackendEventHandler onEvent);

} // namespace plumora
