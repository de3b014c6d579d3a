#pragma once

#include <QObject>
#include <QString>

// The bundle's header includes this one; users of isAuthorized() include <qcoro/qcorotask.h>.
namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

// One notification for the desktop to show at once.
struct UserNotification
{
    // The caller's name for what it is about ("plumora.care-warning.<companion>"): a later
    // notification with the same key takes the place of the one shown before.
    QString key;
    QString title;
    QString body;
    // False asks the desktop to show it without its sound.
    bool playSound = true;

    bool operator==(const UserNotification&) const = default;
};

// Notifications to the user, shown by the desktop outside the program's windows.
class UserNotifications : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~UserNotifications() override = default;

    // Whether notifications can be shown. The Linux desktop asks the user no permission: this
    // is whether a notification service is on the session bus (running, or started on demand).
    virtual QCoro::Task<bool> isAuthorized() = 0;
    // Shows the notification as the desktop shows any (its own sound, if it plays one) and
    // returns at once. One that the desktop cannot show is lost quietly (with a line in the log).
    virtual void show(const UserNotification& notification) = 0;
};

} // namespace plumora
