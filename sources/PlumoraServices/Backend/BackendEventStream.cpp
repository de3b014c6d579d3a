#include "PlumoraServices/Backend/BackendEventStream.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Backend/BackendError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

std::vector<BackendServerSentEvent> BackendEventStreamParser::feed(const QByteArray& bytes)
{
    std::vector<BackendServerSentEvent> events;
    m_pending += bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const char c = m_pending[i];
        if (c == '\n' && m_skipLeadingNewline && i == start) {
            // The "\n" of a "\r\n" split across chunks.
            m_skipLeadingNewline = false;
            start = i + 1;
            continue;
        }
        m_skipLeadingNewline = false;
        if (c != '\n' && c != '\r')
            continue;
        takeLine(m_pending.mid(start, i - start), events);
        if (c == '\r') {
            if (i + 1 < m_pending.size()) {
                if (m_pending[i + 1] == '\n')
                    ++i;
            } else {
                m_skipLeadingNewline = true;
            }
        }
        start = i + 1;
    }
    m_pending.remove(0, start);
    return events;
}

void BackendEventStreamParser::takeLine(QByteArray line, std::vector<BackendServerSentEvent>& events)
{
    if (line.isEmpty()) {
        if (m_hasData)
            events.push_back(m_event);
        m_event = BackendServerSentEvent();
        m_hasData = false;
        return;
    }
    if (line.startsWith(':'))
        return;
    const qsizetype colon = line.indexOf(':');
    const QByteArray field = colon < 0 ? line : line.left(colon);
    QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);
    if (field == "data") {
        if (m_hasData)
            m_event.data += '\n';
        m_event.data += value;
        m_hasData = true;
    } else if (field == "event") {
        m_event.event = value.isEmpty() ? QByteArray("message") : value;
    } else if (field == "id") {
        m_event.id = value;
    }
}

void BackendStreamCancellation::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_abort)
        m_abort();
}

QCoro::Task<> streamBackendBytes(QNetworkAccessManager& network, Clock& clock,
                                 const BackendEndpoint& endpoint, BackendHttpRequest request, QString bearer,
                                 Duration idleTimeout, BackendByteHandler onBytes,
                                 std::shared_ptr<BackendStreamCancellation> cancellation)
{
    QNetworkRequest networkRequest = backendNetworkRequest(endpoint, request, bearer, "text/event-stream");

    if (!onBytes)
        onBytes = [](const QByteArray&) { return true; };
    if (cancellation && cancellation->isCancelled())
        co_return;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.sendCustomRequest(networkRequest, request.method, request.body), [](QNetworkReply* r) {
            // The handlers below point into this routine's frame: none may run after it ends.
            r->disconnect();
            r->deleteLater();
        });
    QNetworkReply* raw = reply.get();
    auto timedOut = std::make_shared<bool>(false);
    auto stopped = std::make_shared<bool>(false);
    // Aborting finishes the reply at once, which would resume this routine inside the caller of
    // the abort (a handler of this very reply): abort on the next turn of the event loop instead.
    QPointer<QNetworkReply> guarded(raw);
    const auto stop = [stopped, guarded] {
        if (*stopped)
            return;
        *stopped = true;
        QMetaObject::invokeMethod(
            guarded.data(),
            [guarded] {
                if (guarded)
                    guarded->abort();
            },
            Qt::QueuedConnection);
    };
    if (cancellation)
        cancellation->m_abort = stop;
    ClockTimer idle(clock);
    const auto armIdle = [&idle, idleTimeout, timedOut, raw] {
        idle.start(idleTimeout, [timedOut, raw] {
            *timedOut = true;
            raw->abort();
        });
    };
    armIdle();
    QByteArray errorBody;
    const auto deliver = [&](const QByteArray& bytes) {
        if (*stopped || bytes.isEmpty())
            return;
        if (!onBytes(bytes))
            stop();
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&, raw] {
        armIdle();
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) {
            errorBody += raw->readAll();
            return;
        }
        deliver(raw->readAll());
    });
    co_await raw;
    idle.stop();
    if (cancellation)
        cancellation->m_abort = nullptr;

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    if (*stopped)
        co_return;
    if (*timedOut)
        throw BackendError(BackendErrorKind::timedOut, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream fell silent"));
    if (status.isValid() && status.toInt() >= 400)
        throw BackendError::fromAnswer(request.method, request.path, status.toInt(),
                                       errorBody + raw->readAll());
    if (error == QNetworkReply::RemoteHostClosedError)
        throw BackendError(BackendErrorKind::connectionLost, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream broke off"));
    if (!status.isValid() || error != QNetworkReply::NoError)
        throw BackendError(BackendErrorKind::network, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream broke off"));
    deliver(raw->readAll());
}

QCoro::Task<> streamBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                   const BackendEndpoint& endpoint, BackendHttpRequest request,
                                   QString bearer, Duration idleTimeout, BackendEventHandler onEvent)
{
    if (!onEvent)
        onEvent = [](const BackendServerSentEvent&) {};
    auto parser = std::make_shared<BackendEventStreamParser>();
    BackendByteHandler onBytes = [parser, onEvent = std::move(onEvent)](const QByteArray& bytes) {
        for (const BackendServerSentEvent& event : parser->feed(bytes))
            onEvent(event);
        return true;
    };
    co_await streamBackendBytes(network, clock, endpoint, std::move(request), std::move(bearer), idleTimeout,
                                std::move(onBytes));
}

} // namespace plumora
