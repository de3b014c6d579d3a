#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace plumora {

// The ways the desktop can send files on: a message, an e-mail, a nearby device.
enum class ShareService { composeMessage, composeEmail, sendToNearbyDevice };

// Hands files to the desktop's sharing programs. Main thread.
class ShareServices : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ShareServices() override = default;

    // Whether the desktop has the service and it takes these files.
    virtual bool canPerform(ShareService service, const QList<QUrl>& items) const = 0;
    // Starts the service with the files; false when it could not be started.
    virtual bool perform(ShareService service, const QList<QUrl>& items) = 0;
    // Opens the one file in the program the desktop opens its kind with; false when none started.
    virtual bool openWithDefaultApplication(const QUrl& item) = 0;
};

} // namespace plumora
