#pragma once

// Header only: only the test programs that link Qt's D-Bus module include it.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace plumora::testing {

inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString kMprisRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kMprisPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString kDBusPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A music player as MPRIS describes one, on a connection of its own: it owns
// "org.mpris.MediaPlayer2.<suffix>", answers the Properties interface for its Identity,
// DesktopEntry, PlaybackStatus and Volume, takes Play, Pause, PlayPause, Next and Previous, and
// announces a change of its PlaybackStatus. What it was told is kept in `received` ("Pause",
// "Volume=0.3"). It can answer its volume with a text, as a broken player would.
class StandInMprisPlayer : public QDBusVirtualObject
{
public:
    StandInMprisPlayer(const QString& busAddress, QString suffix, QString identity, QString desktopEntry)
        : m_connectionName(QStringLiteral("stand-in-mpris-") + suffix), m_suffix(std::move(suffix)),
          m_identity(std::move(identity)), m_desktopEntry(std::move(desktopEntry)),
          m_bus(
              std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(busAddress, m_connectionName)))
    {
    }
    ~StandInMprisPlayer() override
    {
        quit();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }

    QString busName() const { return QStringLiteral("org.mpris.MediaPlayer2.") + m_suffix; }

    // Comes onto the bus; false when it could not.
    bool start()
    {
        if (!m_bus->isConnected())
            return false;
        if (!m_registered)
            m_registered = m_bus->registerVirtualObject(kMprisPath, this);
        return m_registered && m_bus->registerService(busName());
    }
    // Leaves the bus, as a player that quits.
    void quit()
    {
        if (!m_registered || !m_bus)
            return;
        m_bus->unregisterService(busName());
        m_bus->unregisterObject(kMprisPath);
        m_registered = false;
    }

    // Plays or stops by itself, as the person's own click in the player would.
    void setPlaybackStatus(const QString& status)
    {
        playbackStatus = status;
        QDBusMessage changed = QDBusMessage::createSignal(kMprisPath, kDBusPropertiesInterface,
                                                          QStringLiteral("PropertiesChanged"));
        changed << kMprisPlayerInterface << QVariantMap{{QStringLiteral("PlaybackStatus"), status}}
                << QStringList();
        m_bus->send(changed);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        if (message.interface() == kDBusPropertiesInterface)
            return answerProperties(message, bus);
        if (message.interface() != kMprisPlayerInterface)
            return false;
        const QString member = message.member();
        if (member == QLatin1String("Play"))
            setPlaybackStatus(QStringLiteral("Playing"));
        else if (member == QLatin1String("Pause"))
            setPlaybackStatus(QStringLiteral("Paused"));
        else if (member == QLatin1String("PlayPause"))
            setPlaybackStatus(playbackStatus == QLatin1String("Playing") ? QStringLiteral("Paused")
                                                                         : QStringLiteral("Playing"));
        else if (member != QLatin1String("Next") && member != QLatin1String("Previous"))
            return false;
        received.push_back(member);
        // A hung player takes the call and never answers it.
        if (!hung)
            bus.send(message.createReply());
        return true;
    }

    QString playbackStatus = QStringLiteral("Stopped");
    double volume = 0.5;
    // Volume reads answer this text instead of a number.
    QString brokenVolume;
    bool hung = false;
    QStringList received;

private:
    QVariantMap rootProperties() const
    {
        return {{QStringLiteral("Identity"), m_identity},
                {QStringLiteral("DesktopEntry"), m_desktopEntry},
                {QStringLiteral("CanQuit"), false},
                {QStringLiteral("CanRaise"), false},
                {QStringLiteral("HasTrackList"), false},
                {QStringLiteral("SupportedUriSchemes"), QStringList()},
                {QStringLiteral("SupportedMimeTypes"), QStringList()}};
    }
    QVariantMap playerProperties() const
    {
        return {
            {QStringLiteral("PlaybackStatus"), playbackStatus},
            {QStringLiteral("Volume"), brokenVolume.isEmpty() ? QVariant(volume) : QVariant(brokenVolume)},
            {QStringLiteral("CanPlay"), true},
            {QStringLiteral("CanPause"), true},
            {QStringLiteral("CanGoNext"), true},
            {QStringLiteral("CanGoPrevious"), true},
            {QStringLiteral("CanControl"), true}};
    }

    bool answerProperties(const QDBusMessage& message, QDBusConnection& bus)
    {
        const QVariantList arguments = message.arguments();
        const QString interface = arguments.value(0).toString();
        const QVariantMap properties = interface == kMprisRootInterface     ? rootProperties()
                                       : interface == kMprisPlayerInterface ? playerProperties()
                                                                            : QVariantMap();
        if (message.member() == QLatin1String("GetAll")) {
            bus.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        const QString name = arguments.value(1).toString();
        if (message.member() == QLatin1String("Get")) {
            if (!properties.contains(name)) {
                bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                  QStringLiteral("No such property")));
                return true;
            }
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
            return true;
        }
        if (message.member() == QLatin1String("Set") && interface == kMprisPlayerInterface &&
            name == QLatin1String("Volume")) {
            volume = arguments.value(2).value<QDBusVariant>().variant().toDouble();
            received.push_back(QStringLiteral("Volume=%1").arg(volume));
            bus.send(message.createReply());
            return true;
        }
        return false;
    }

    QString m_connectionName;
    QString m_suffix;
    QString m_identity;
    QString m_desktopEntry;
    std::unique_ptr<QDBusConnection> m_bus;
    bool m_registered = false;
};

} // namespace plumora::testing
