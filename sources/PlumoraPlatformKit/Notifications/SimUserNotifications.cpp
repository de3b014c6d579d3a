#include "PlumoraPlatformKit/Notifications/SimUserNotifications.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace plumora {

QCoro::Task<bool> SimUserNotifications::isAuthorized()
{
    const bool authorized = m_authorized;
    co_return authorized;
}

void SimUserNotifications::show(const UserNotification& notification)
{
    if (m_authorized)
        m_shown.push_back(notification);
}

std::vector<UserNotification> SimUserNotifications::onScreen() const
{
    std::vector<UserNotification> screen;
    for (const UserNotification& notification : m_shown) {
        const auto sameKey = std::find_if(screen.begin(), screen.end(), [&](const UserNotification& shown) {
            return shown.key == notification.key;
        });
        if (sameKey == screen.end())
            screen.push_back(notification);
        else
            *sameKey = notification;
    }
    return screen;
}

} // namespace plumora
