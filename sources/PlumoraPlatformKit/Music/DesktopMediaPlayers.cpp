#include "PlumoraPlatformKit/Music/DesktopMediaPlayers.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace plumora {

namespace {

const QString kPlayerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
constexpr int kCallTimeoutMs = 3000;

bool isPlayerName(const QString& name)
{
    return name.startsWith(kPlayerPrefix) && name.size() > kPlayerPrefix.size();
}

QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, kCallTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    co_return reply;
}

// The bus's or the player's words for a failed call.
QString failureText(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return QStringLiteral("The player sent no answer.");
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

QDBusMessage propertyCall(const QString& busName, const QString& method)
{
    return QDBusMessage::createMethodCall(busName, kObjectPath, kPropertiesInterface, method);
}

// The property a Get answered, or why there is none.
QCoro::Task<MediaPlayerReply<QVariant>> playerProperty(QDBusConnection bus, QString busName, QString name)
{
    QDBusMessage get = propertyCall(busName, QStringLiteral("Get"));
    get << kPlayerInterface << name;
    const QDBusMessage reply = co_await call(bus, get);
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return MediaPlayerReply<QVariant>{std::nullopt, failureText(reply)};
    if (reply.arguments().isEmpty() || !reply.arguments().constFirst().canConvert<QDBusVariant>())
        co_return MediaPlayerReply<QVariant>{
            std::nullopt, QStringLiteral("The player's answer for %1 is malformed.").arg(name)};
    co_return MediaPlayerReply<QVariant>{reply.arguments().constFirst().value<QDBusVariant>().variant(), {}};
}

QVariantMap propertyMap(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>())
        return {};
    return qdbus_cast<QVariantMap>(first.value<QDBusArgument>());
}

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString commandMethod(MediaPlayerCommand command)
{
    switch (command) {
    case MediaPlayerCommand::play:
        return QStringLiteral("Play");
    case MediaPlayerCommand::pause:
        return QStringLiteral("Pause");
    case MediaPlayerCommand::next:
        return QStringLiteral("Next");
    case MediaPlayerCommand::previous:
        return QStringLiteral("Previous");
    }
    return {};
}

} // namespace

DesktopMediaPlayers::DesktopMediaPlayers(QDBusConnection sessionBus, QObject* parent)
    : MediaPlayers(parent), m_bus(std::move(sessionBus))
{
    if (!m_bus.isConnected()) {
        qCWarning(lcPlatform) << "No session bus: no music player can be controlled";
        return;
    }
    m_bus.connect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), this,
                  SLOT(onNameOwnerChanged(QString, QString, QString)));
    // Any sender: every player publishes on the same path.
    m_bus.connect(QString(), kObjectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
}

void DesktopMediaPlayers::markActive(const QString& busName)
{
    m_lastActive.insert(busName, ++m_activity);
}

void DesktopMediaPlayers::onNameOwnerChanged(const QString& name, const QString& oldOwner,
                                             const QString& newOwner)
{
    if (!isPlayerName(name))
        return;
    m_busNameOfOwner.remove(oldOwner);
    if (newOwner.isEmpty()) {
        m_lastActive.remove(name);
    } else {
        m_busNameOfOwner.insert(newOwner, name);
        markActive(name);
    }
    emit playersChanged();
}

void DesktopMediaPlayers::onPropertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != kPlayerInterface ||
        !arguments.at(1).canConvert<QDBusArgument>())
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1).value<QDBusArgument>());
    if (changed.value(QStringLiteral("PlaybackStatus")).toString() != QLatin1String("Playing"))
        return;
    const auto busName = m_busNameOfOwner.constFind(message.service());
    if (busName != m_busNameOfOwner.constEnd())
        markActive(*busName);
}

QCoro::Task<std::optional<MediaPlayer>> DesktopMediaPlayers::describe(QString busName)
{
    QPointer<DesktopMediaPlayers> self(this);
    const QDBusConnection bus = m_bus;
    QDBusMessage rootQuestion = propertyCall(busName, QStringLiteral("GetAll"));
    rootQuestion << kRootInterface;
    const QDBusMessage root = co_await call(bus, rootQuestion);
    // A player that does not answer on its own interface is gone or is no player.
    if (root.type() != QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    const QVariantMap rootProperties = propertyMap(root);
    MediaPlayerReply<QVariant> status =
        co_await playerProperty(bus, busName, QStringLiteral("PlaybackStatus"));
    if (!self)
        co_return std::nullopt;
    if (!root.service().isEmpty())
        m_busNameOfOwner.insert(root.service(), busName);
    MediaPlayer player{busName, rootProperties.value(QStringLiteral("Identity")).toString(),
                       rootProperties.value(QStringLiteral("DesktopEntry")).toString(),
                       status.ok() && status.value->metaType().id() == QMetaType::QString
                           ? status.value->toString()
                           : QString()};
    if (player.playbackStatus == QLatin1String("Playing"))
        markActive(busName);
    co_return player;
}

QCoro::Task<std::vector<MediaPlayer>> DesktopMediaPlayers::players()
{
    QPointer<DesktopMediaPlayers> self(this);
    const QDBusConnection bus = m_bus;
    if (!bus.isConnected())
        co_return std::vector<MediaPlayer>{};
    const QDBusMessage names = co_await call(
        bus, QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, QStringLiteral("ListNames")));
    if (!self)
        co_return std::vector<MediaPlayer>{};
    if (names.type() != QDBusMessage::ReplyMessage || names.arguments().isEmpty()) {
        qCWarning(lcPlatform) << "The session bus listed no names:" << failureText(names);
        co_return std::vector<MediaPlayer>{};
    }
    std::vector<MediaPlayer> found;
    for (const QString& name : names.arguments().constFirst().toStringList()) {
        if (!isPlayerName(name))
            continue;
        std::optional<MediaPlayer> player = co_await describe(name);
        if (!self)
            co_return std::vector<MediaPlayer>{};
        if (player)
            found.push_back(std::move(*player));
    }
    const auto playing = [](const MediaPlayer& player) {
        return player.playbackStatus == QLatin1String("Playing");
    };
    std::stable_sort(found.begin(), found.end(), [&](const MediaPlayer& a, const MediaPlayer& b) {
        if (playing(a) != playing(b))
            return playing(a);
        const quint64 activeA = m_lastActive.value(a.busName);
        const quint64 activeB = m_lastActive.value(b.busName);
        if (activeA != activeB)
            return activeA > activeB;
        return a.busName < b.busName;
    });
    co_return found;
}

QCoro::Task<MediaPlayerReply<bool>> DesktopMediaPlayers::send(QString busName, MediaPlayerCommand command)
{
    const QDBusMessage reply =
        co_await call(m_bus, QDBusMessage::createMethodCall(busName, kObjectPath, kPlayerInterface,
                                                            commandMethod(command)));
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return MediaPlayerReply<bool>{std::nullopt, failureText(reply)};
    co_return MediaPlayerReply<bool>{true, {}};
}

QCoro::Task<MediaPlayerReply<QString>> DesktopMediaPlayers::playbackStatus(QString busName)
{
    const MediaPlayerReply<QVariant> status =
        co_await playerProperty(m_bus, busName, QStringLiteral("PlaybackStatus"));
    if (!status.ok())
        co_return MediaPlayerReply<QString>{std::nullopt, status.error};
    if (status.value->metaType().id() != QMetaType::QString)
        co_return MediaPlayerReply<QString>{std::nullopt,
                                            QStringLiteral("The player's playback status is not a text.")};
    co_return MediaPlayerReply<QString>{status.value->toString(), {}};
}

QCoro::Task<MediaPlayerReply<double>> DesktopMediaPlayers::volumePercent(QString busName)
{
    const MediaPlayerReply<QVariant> volume =
        co_await playerProperty(m_bus, busName, QStringLiteral("Volume"));
    if (!volume.ok())
        co_return MediaPlayerReply<double>{std::nullopt, volume.error};
    if (!isNumber(*volume.value))
        co_return MediaPlayerReply<double>{std::nullopt,
                                           QStringLiteral("The player's volume is not a number.")};
    co_return MediaPlayerReply<double>{volume.value->toDouble() * 100.0, {}};
}

QCoro::Task<MediaPlayerReply<bool>> DesktopMediaPlayers::setVolumePercent(QString busName, int percent)
{
    QDBusMessage set = propertyCall(busName, QStringLiteral("Set"));
    set << kPlayerInterface << QStringLiteral("Volume")
        << QVariant::fromValue(QDBusVariant(double(percent) / 100.0));
    const QDBusMessage reply = co_await call(m_bus, set);
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return MediaPlayerReply<bool>{std::nullopt, failureText(reply)};
    co_return MediaPlayerReply<bool>{true, {}};
}

} // namespace plumora
