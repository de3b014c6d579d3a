#pragma once

#include "PlumoraPlatformKit/Notifications/UserNotifications.h"

#include <QDBusConnection>
#include <QHash>

#include <optional>

class QDBusServiceWatcher;

namespace plumora {

// org.freedesktop.Notifications on the session bus. Each key remembers the id the service gave
// its last notification and passes it as replaces_id, so the next one for the key takes its
// place; a close or a restart of the service forgets the ids, which would otherwise replace
// someone else's notification. A server that reads markup in the body (its "body-markup"
// capability, or one that has not said yet) gets the body escaped, so the text shows as it was
// written, whoever wrote it. Nothing waits for the bus.
class DesktopUserNotifications final : public UserNotifications
{
    Q_OBJECT

public:
    static constexpr auto applicationName = "Fablewisp";
    // The icon name and the .desktop file the program installs.
    static constexpr auto applicationIcon = "fablewisp";

    explicit DesktopUserNotifications(QDBusConnection sessionBus, QObject* parent = nullptr);

    QCoro::Task<bool> isAuthorized() override;
    void show(const UserNotification& notification) override;

private slots:
    void onNotificationClosed(uint id, uint reason);

private:
    struct KeyState
    {
        // The service's id of the key's notification on screen; 0 for none.
        uint id = 0;
        // A Notify call is on its way: the next notification waits for its id.
        bool inFlight = false;
        // The newest notification that waits; any older one would be replaced at once.
        std::optional<UserNotification> waiting;
    };

    void send(const UserNotification& notification);
    void onSent(const QString& key, std::optional<uint> id);
    void askCapabilities();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_serviceWatcher;
    QHash<QString, KeyState> m_keys;
    // Whether the server reads markup in the body; none until it has answered.
    std::optional<bool> m_bodyMarkup;
};

} // namespace plumora
