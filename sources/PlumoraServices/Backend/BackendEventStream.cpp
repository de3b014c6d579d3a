#include "PlumoraServices/Backend/BackendEventStream.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Backend/BackendError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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

QCoro::Task<> streamBackendRequest(QNetworkAccessManager& network, Clock& clock,
                                   const BackendEndpoint& endpoint, BackendHttpRequest request,
                                   QString bearer, Duration idleTimeout, BackendEventHandler onEvent)
{
    QNetworkRequest networkRequest = backendNetworkRequest(endpoint, request, bearer, "text/event-stream");

    if (!onEvent)
        onEvent = [](const BackendServerSentEvent&) {};
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.sendCustomRequest(networkRequest, request.method, request.body), [](QNetworkReply* r) {
            // The handlers below point into this routine's frame: none may run after it ends.
            r->disconnect();
            r->deleteLater();
        });
    QNetworkReply* raw = reply.get();
    auto timedOut = std::make_shared<bool>(false);
    ClockTimer idle(clock);
    const auto armIdle = [&idle, idleTimeout, timedOut, raw] {
        idle.start(idleTimeout, [timedOut, raw] {
            *timedOut = true;
            raw->abort();
        });
    };
    armIdle();
    BackendEventStreamParser parser;
    QByteArray errorBody;
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&, raw] {
        armIdle();
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) {
            errorBody += raw->readAll();
            return;
        }
        for (const BackendServerSentEvent& event : parser.feed(raw->readAll()))
            onEvent(event);
    });
    co_await raw;
    idle.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    if (*timedOut)
        throw BackendError(BackendErrorKind::timedOut, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream fell silent"));
    if (status.isValid() && status.toInt() >= 400)
        throw BackendError::fromAnswer(request.method, request.path, status.toInt(),
                                       errorBody + raw->readAll());
    if (!status.isValid() || error != QNetworkReply::NoError)
        throw BackendError(BackendErrorKind::network, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream broke off"));
    for (const BackendServerSentEvent& event : parser.feed(raw->readAll()))
        onEvent(event);
}

} // namespace plumora
