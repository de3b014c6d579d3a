#include "PlumoraPlatformKit/SecretStore/SecretServiceProbe.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");

QCoro::Task<QDBusMessage> callWithTimeout(const QDBusConnection& bus, const QDBusMessage& call,
                                          std::chrono::milliseconds timeout)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(timeout.count())));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    co_return reply;
}

} // namespace

QCoro::Task<SecretServiceState> probeSecretService(QDBusConnection bus, std::chrono::milliseconds timeout)
{
    if (!bus.isConnected())
        co_return SecretServiceState::absent;

    QDBusMessage owned = QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                                        kBusService, QStringLiteral("NameHasOwner"));
    owned << kSecretService;
    const QDBusMessage ownedReply = co_await callWithTimeout(bus, owned, timeout);
    const bool hasOwner = ownedReply.type() == QDBusMessage::ReplyMessage &&
                          !ownedReply.arguments().isEmpty() && ownedReply.arguments().constFirst().toBool();
    if (!hasOwner) {
        const QDBusMessage activatable =
            QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"), kBusService,
                                           QStringLiteral("ListActivatableNames"));
        const QDBusMessage names = co_await callWithTimeout(bus, activatable, timeout);
        if (names.type() != QDBusMessage::ReplyMessage)
            co_return SecretServiceState::noAnswer;
        if (names.arguments().isEmpty() ||
            !names.arguments().constFirst().toStringList().contains(kSecretService))
            co_return SecretServiceState::absent;
    }

    QDBusMessage alias = QDBusMessage::createMethodCall(
        kSecretService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusMessage aliasReply = co_await callWithTimeout(bus, alias, timeout);
    if (aliasReply.type() != QDBusMessage::ReplyMessage || aliasReply.arguments().isEmpty()) {
        // Started on demand but gone before it answered: as good as absent.
        if (aliasReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            aliasReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            co_return SecretServiceState::absent;
        co_return SecretServiceState::noAnswer;
    }
    const QString path = aliasReply.arguments().constFirst().value<QDBusObjectPath>().path();
    co_return path.isEmpty() || path == QLatin1String("/") ? SecretServiceState::noDefaultCollection
                                                           : SecretServiceState::ready;
}

} // namespace plumora
