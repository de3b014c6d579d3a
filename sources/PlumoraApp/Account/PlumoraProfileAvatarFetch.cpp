#include "PlumoraApp/Account/PlumoraProfileAvatarFetch.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace plumora {

PlumoraProfileAvatarFetch::PlumoraProfileAvatarFetch(const Parts& parts, QObject* parent)
    : QObject(parent), m_deadline(parts.clock)
{
    QNetworkRequest request(parts.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = parts.network.get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maximumPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &PlumoraProfileAvatarFetch::finish);
    m_deadline.start(deadline, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

PlumoraProfileAvatarFetch::~PlumoraProfileAvatarFetch()
{
    // Aborting finishes the reply at once; it must not call back into this half-destroyed fetch.
    if (QNetworkReply* reply = m_reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void PlumoraProfileAvatarFetch::finish()
{
    m_deadline.stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // A failed, aborted or unreadable picture is no picture.
    QImage picture;
    if (reply->error() == QNetworkReply::NoError) {
        QByteArray bytes = reply->readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    Q_EMIT finished(picture);
}

} // namespace plumora
