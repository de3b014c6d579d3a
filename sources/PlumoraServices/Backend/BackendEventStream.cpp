#include "PlumoraServices/Backend/BackendEventStream.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

namespace {
constexpr qint64 streamReadBufferBytes = 64 * 1024;
} // namespace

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
            // The handlers below point into this routine's frame: none may run after it ends. Only
            // ours (their receiver is the reply): Qt's own carry the abort to the connection.
            r->disconnect(r);
            r->deleteLater();
        });
    QNetworkReply* raw = reply.get();
    // Qt reads no further ahead of the handlers than this: a flood stays on the wire.
    raw->setReadBufferSize(streamReadBufferBytes);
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
    // An error page is read whole to name the error, but no further than the request's cap.
    QByteArray errorBody;
    bool errorBodyTooLarge = false;
    const auto takeErrorBody = [&] {
        if (!raw->isOpen())
            return;
        errorBody += raw->read(std::max<qint64>(0, request.maxReplyBytes - errorBody.size() + 1));
        if (errorBody.size() > request.maxReplyBytes && !errorBodyTooLarge) {
            errorBodyTooLarge = true;
            errorBody.truncate(request.maxReplyBytes);
            stop();
        }
        raw->skip(raw->bytesAvailable());
    };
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
            takeErrorBody();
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
    const auto tooLarge = [&] {
        return BackendError(
            BackendErrorKind::malformedReply, request.method, request.path, status.toInt(), {},
            QStringLiteral("the reply is larger than %1").arg(byteCountText(request.maxReplyBytes)));
    };
    if (errorBodyTooLarge)
        throw tooLarge();
    if (*stopped)
        co_return;
    if (*timedOut)
        throw BackendError(BackendErrorKind::timedOut, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream fell silent"));
    if (status.isValid() && status.toInt() >= 400) {
        takeErrorBody();
        if (errorBodyTooLarge)
            throw tooLarge();
        throw BackendError::fromAnswer(request.method, request.path, status.toInt(), errorBody);
    }
    if (error == QNetworkReply::RemoteHostClosedError)
        throw BackendError(BackendErrorKind::connectionLost, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream broke off"));
    if (!status.isValid() || error != QNetworkReply::NoError)
        throw BackendError(BackendErrorKind::network, request.method, request.path, std::nullopt, {},
                           QStringLiteral("the stream broke off"));
    deliver(raw->readAll());
}

} // namespace plumora
