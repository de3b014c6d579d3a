#pragma once

#include "PlumoraPlatformKit/Notifications/UserNotifications.h"

#include <vector>

namespace plumora {

// Records what the program showed. Authorised until the test says otherwise; while it is not,
// notifications are lost as on a desktop without a notification service.
class SimUserNotifications final : public UserNotifications
{
    Q_OBJECT

public:
    using UserNotifications::UserNotifications;

    QCoro::Task<bool> isAuthorized() override;
    void show(const UserNotification& notification) override;

    void setAuthorized(bool authorized) { m_authorized = authorized; }
    // Every notification shown, in order.
    const std::vector<UserNotification>& shown() const { return m_shown; }
    // What the user sees now: the newest notification of each key, in the order the keys first
    // appeared.
    std::vector<UserNotification> onScreen() const;

private:
    bool m_authorized = true;
    std::vector<UserNotification> m_shown;
};

} // namespace plumora
