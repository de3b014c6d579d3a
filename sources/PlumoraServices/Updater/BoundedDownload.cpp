#include "PlumoraServices/Updater/BoundedDownload.h"

#include "PlumoraServices/Updater/UpdateFeed.h"
#include "PlumoraServices/Updater/UpdaterLogging.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace plumora {

namespace {

constexpr qint64 downloadReadBufferBytes = 256 * 1024;

} // namespace

BoundedDownload::BoundedDownload(Clock& clock, QNetworkAccessManager& network, QUrl url, Limits limits,
                                 QIODevice& sink, QObject* parent)
    : QObject(parent), m_network(network), m_url(std::move(url)), m_limits(limits), m_sink(sink),
      m_stallTimer(clock), m_deadlineTimer(clock)
{
}

BoundedDownload::~BoundedDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void BoundedDownload::start(Completion done)
{
    m_done = std::move(done);
    if (!isAcceptableUpdateAddress(m_url, m_limits.allowLoopbackHttp)) {
        fail(UpdateErrorCode::insecureAddress,
             QStringLiteral("The update is not offered over a secure connection."));
        return;
    }
    QNetworkRequest request(m_url);
    // Never from https down to http, and not forever.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // The bytes as published: the signature and the lengths are about them, not a decoded form.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(downloadReadBufferBytes);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (!isAcceptableUpdateAddress(target, m_limits.allowLoopbackHttp))
            fail(UpdateErrorCode::insecureAddress,
                 QStringLiteral("The update was redirected to an insecure address."));
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedDownload::checkHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedDownload::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedDownload::replyFinished);
    armStallTimer();
    m_deadlineTimer.start(m_limits.deadline, [this] {
        fail(UpdateErrorCode::stalled, QStringLiteral("The update download did not finish in time."));
    });
}

void BoundedDownload::armStallTimer()
{
    m_stallTimer.start(m_limits.stallTimeout, [this] {
        fail(UpdateErrorCode::stalled, QStringLiteral("The update download stopped making progress."));
    });
}

void BoundedDownload::checkHeaders()
{
    if (m_finished || !m_reply || m_headersChecked)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || (status.toInt() >= 300 && status.toInt() < 400))
        return; // a redirect's own headers; the final reply's follow
    m_headersChecked = true;
    // An error page's length says nothing about the update; its status is judged at the end.
    const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!declared.isValid() || status.toInt() < 200 || status.toInt() >= 300)
        return;
    const qint64 length = declared.toLongLong();
    if (m_limits.exactLength && length != *m_limits.exactLength)
        fail(UpdateErrorCode::lengthMismatch, QStringLiteral("The update's size is not the size announced."));
    else if (length > m_limits.maxBytes)
        fail(UpdateErrorCode::tooLarge, QStringLiteral("The update is larger than allowed."));
}

void BoundedDownload::readBody()
{
    if (m_finished || !m_reply)
        return;
    checkHeaders();
    if (m_finished)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        m_reply->readAll(); // an error page: read and dropped, judged when it ends
        return;
    }
    const QByteArray chunk = m_reply->read(std::max<qint64>(0, m_limits.maxBytes - m_received + 1));
    m_received += chunk.size();
    if (m_received > m_limits.maxBytes) {
        fail(UpdateErrorCode::tooLarge, QStringLiteral("The update is larger than allowed."));
        return;
    }
    if (m_sink.write(chunk) != chunk.size()) {
        fail(UpdateErrorCode::installFailed, QStringLiteral("The update could not be stored."));
        return;
    }
    armStallTimer();
    // More may have arrived than one read took.
    if (m_reply->bytesAvailable() > 0)
        readBody();
}

void BoundedDownload::replyFinished()
{
    if (m_finished || !m_reply)
        return;
    if (m_reply->error() == QNetworkReply::NoError)
        readBody();
    if (m_finished)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_reply->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() < 200 ||
        status.toInt() >= 300) {
        const QString reason =
            status.isValid() ? QStringLiteral("HTTP %1").arg(status.toInt()) : m_reply->errorString();
        fail(UpdateErrorCode::network,
             QStringLiteral("The update could not be downloaded (%1).").arg(reason));
        return;
    }
    if (m_limits.exactLength && m_received != *m_limits.exactLength) {
        fail(UpdateErrorCode::lengthMismatch, QStringLiteral("The update's size is not the size announced."));
        return;
    }
    complete(std::nullopt);
}

void BoundedDownload::fail(UpdateErrorCode code, const QString& message)
{
    qCInfo(lcUpdater) << "download ended:" << message;
    complete(UpdateError{.code = code, .message = message});
}

void BoundedDownload::complete(std::optional<UpdateError> error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_stallTimer.stop();
    m_deadlineTimer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Reported from the event loop, never from inside start() or a reply's signal: the owner
    // may destroy this download in its completion.
    Completion done = std::move(m_done);
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), error] {
            if (done)
                done(error);
        },
        Qt::QueuedConnection);
}

} // namespace plumora
