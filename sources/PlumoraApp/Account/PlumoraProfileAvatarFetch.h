#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace plumora {

// One fetch of an avatar picture, bounded in size and in time: a body over the size bound or an
// exchange still open at the deadline ends the fetch without a picture, so a server that
// trickles a byte at a time cannot hold it open. Destroying the fetch aborts it without a signal.
// Main thread.
class PlumoraProfileAvatarFetch : public QObject
{
    Q_OBJECT

public:
    // Pictures larger than this are not read.
    static constexpr qint64 maximumPictureBytes = 16 * 1024 * 1024;
    // The whole exchange, from the request to the last byte.
    static constexpr Duration deadline = std::chrono::seconds(30);

    struct Parts
    {
        QNetworkAccessManager& network;
        // Outlives the fetch.
        Clock& clock;
        QUrl url;
    };

    // Starts at once.
    explicit PlumoraProfileAvatarFetch(const Parts& parts, QObject* parent = nullptr);
    ~PlumoraProfileAvatarFetch() override;

Q_SIGNALS:
    // Once; `picture` is null when the fetch failed, was too large, timed out or was not a picture.
    void finished(const QImage& picture);

private:
    void finish();

    QPointer<QNetworkReply> m_reply;
    ClockTimer m_deadline;
};

} // namespace plumora
