#include "PlumoraPlatformKit/Notifications/DesktopUserNotifications.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace plumora {

namespace {

const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kNotificationsInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kMessageBusService = QStringLiteral("org.freedesktop.DBus");
const QString kMessageBusPath = QStringLiteral("/org/freedesktop/DBus");
constexpr int kNotifyTimeoutMs = 5000;

QCoro::Task<QDBusMessage> callMessageBus(QDBusConnection bus, QDBusMessage call)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, kNotifyTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    co_return reply;
}

QDBusMessage messageBusCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kMessageBusService, kMessageBusPath, kMessageBusService, method);
}

// Owned now, or started by the bus on the first call.
QCoro::Task<bool> notificationServiceAvailable(QDBusConnection bus)
{
    if (!bus.isConnected())
        co_return false;
    QDBusMessage ownerQuestion = messageBusCall(QStringLiteral("NameHasOwner"));
    ownerQuestion << kNotificationsService;
    const QDBusMessage owned = co_await callMessageBus(bus, ownerQuestion);
    if (owned.type() == QDBusMessage::ReplyMessage && !owned.arguments().isEmpty() &&
        owned.arguments().constFirst().toBool())
        co_return true;
    const QDBusMessage activatableQuestion = messageBusCall(QStringLiteral("ListActivatableNames"));
    const QDBusMessage names = co_await callMessageBus(bus, activatableQuestion);
    const bool activatable = names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty() &&
                             names.arguments().constFirst().toStringList().contains(kNotificationsService);
    co_return activatable;
}

} // namespace

DesktopUserNotifications::DesktopUserNotifications(QDBusConnection sessionBus, QObject* parent)
    : UserNotifications(parent), m_bus(std::move(sessionBus)),
      m_serviceWatcher(new QDBusServiceWatcher(kNotificationsService, m_bus,
                                               QDBusServiceWatcher::WatchForOwnerChange, this))
{
    if (!m_bus.isConnected()) {
        qCWarning(lcPlatform) << "No session bus: notifications are not shown";
        return;
    }
    // A new owner numbers its notifications afresh, and may read markup or not.
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        for (KeyState& state : m_keys)
            state.id = 0;
        askCapabilities();
    });
    askCapabilities();
    m_bus.connect(kNotificationsService, kNotificationsPath, kNotificationsInterface,
                  QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<bool> DesktopUserNotifications::isAuthorized()
{
    const QDBusConnection bus = m_bus;
    const bool available = co_await notificationServiceAvailable(bus);
    co_return available;
}

void DesktopUserNotifications::show(const UserNotification& notification)
{
    KeyState& state = m_keys[notification.key];
    if (state.inFlight) {
        state.waiting = notification;
        return;
    }
    send(notification);
}

void DesktopUserNotifications::send(const UserNotification& notification)
{
    KeyState& state = m_keys[notification.key];
    state.inFlight = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                                       kNotificationsInterface, QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(applicationIcon)}};
    if (!notification.playSound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    const QString body = m_bodyMarkup.value_or(true) ? notification.body.toHtmlEscaped() : notification.body;
    call << QString::fromLatin1(applicationName) << state.id << QString::fromLatin1(applicationIcon)
         << notification.title << body << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key = notification.key] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCWarning(lcPlatform) << "The desktop showed no notification:" << reply.error().name();
            onSent(key, std::nullopt);
            return;
        }
        onSent(key, reply.value());
    });
}

void DesktopUserNotifications::askCapabilities()
{
    m_bodyMarkup.reset();
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsInterface,
                                       QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        // A server that does not say is taken to read markup: the escaped text is safe there.
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    });
}

void DesktopUserNotifications::onSent(const QString& key, std::optional<uint> id)
{
    KeyState& state = m_keys[key];
    state.inFlight = false;
    // A failed call may still have shown it; the old id is the best guess for the next one.
    if (id)
        state.id = *id;
    if (state.waiting)
        send(*std::exchange(state.waiting, std::nullopt));
}

void DesktopUserNotifications::onNotificationClosed(uint id, uint /*reason*/)
{
    for (KeyState& state : m_keys) {
        if (state.id == id)
            state.id = 0;
    }
}

} // namespace plumora
