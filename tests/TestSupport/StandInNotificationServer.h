#pragma once

// Header only: only the test programs that link Qt's D-Bus module include it.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <ostream>
#include <vector>

namespace plumora::testing {

inline const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
inline const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
inline const QString kNotificationsInterface = QStringLiteral("org.freedesktop.Notifications");

// What the user sees of one notification.
struct ShownNotification
{
    QString title;
    QString body;
    bool operator==(const ShownNotification&) const = default;
};

inline void PrintTo(const ShownNotification& shown, std::ostream* os)
{
    *os << '"' << shown.title.toStdString() << "\" / \"" << shown.body.toStdString() << '"';
}

// A notification server as the desktop runs one: Notify shows or replaces, CloseNotification
// (the user dismissing it) sends NotificationClosed. Replies can be held back to play a slow
// server. Register it on a bus's connection at kNotificationsPath and own kNotificationsService.
class StandInNotificationServer : public QDBusVirtualObject
{
public:
    struct Request
    {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = 0;
    };

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != kNotificationsInterface)
            return false;
        if (message.member() == QStringLiteral("GetCapabilities")) {
            QDBusConnection(connection).send(message.createReply(QVariant::fromValue(capabilities)));
            return true;
        }
        if (message.member() != QStringLiteral("Notify"))
            return false;
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 8)
            return false;
        Request request{arguments.at(0).toString(), arguments.at(1).toUInt(),
                        arguments.at(2).toString(), arguments.at(3).toString(),
                        arguments.at(4).toString(), qdbus_cast<QVariantMap>(arguments.at(6)),
                        arguments.at(7).toInt()};
        requests.push_back(request);
        uint id = request.replacesId;
        if (id == 0 || !onScreen.contains(id))
            id = ++m_lastId;
        onScreen[id] = ShownNotification{request.summary, request.body};
        const QDBusMessage reply = message.createReply(QVariant::fromValue(id));
        if (holdReplies)
            held.push_back(reply);
        else
            QDBusConnection(connection).send(reply);
        return true;
    }

    void releaseHeld(QDBusConnection& bus)
    {
        for (const QDBusMessage& reply : held)
            bus.send(reply);
        held.clear();
    }

    // The user closes the notification.
    void close(uint id, QDBusConnection& bus)
    {
        onScreen.erase(id);
        QDBusMessage closed = QDBusMessage::createSignal(kNotificationsPath, kNotificationsInterface,
                                                         QStringLiteral("NotificationClosed"));
        closed << id << 2u;
        bus.send(closed);
    }

    std::vector<ShownNotification> shown() const
    {
        std::vector<ShownNotification> all;
        for (const auto& [id, notification] : onScreen)
            all.push_back(notification);
        return all;
    }

    // What GetCapabilities answers: most desktops' servers read markup in the body.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
    std::vector<Request> requests;
    std::map<uint, ShownNotification> onScreen;
    bool holdReplies = false;
    std::vector<QDBusMessage> held;

private:
    uint m_lastId = 0;
};

} // namespace plumora::testing
