#pragma once

#include "PlumoraPlatformKit/Music/MediaPlayers.h"

#include <QDBusConnection>
#include <QHash>

class QDBusMessage;

namespace plumora {

// The MPRIS players on the session bus ("org.mpris.MediaPlayer2.*"). Each listing asks the bus
// afresh, so a player that came or went since is seen; what the bus cannot tell (when a player
// last played) is kept from its signals. Calls time out after three seconds.
class DesktopMediaPlayers final : public MediaPlayers
{
    Q_OBJECT

public:
    explicit DesktopMediaPlayers(QDBusConnection sessionBus, QObject* parent = nullptr);

    QCoro::Task<std::vector<MediaPlayer>> players() override;
    QCoro::Task<MediaPlayerReply<bool>> send(QString busName, MediaPlayerCommand command) override;
    QCoro::Task<MediaPlayerReply<QString>> playbackStatus(QString busName) override;
    QCoro::Task<MediaPlayerReply<double>> volumePercent(QString busName) override;
    QCoro::Task<MediaPlayerReply<bool>> setVolumePercent(QString busName, int percent) override;

private slots:
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QDBusMessage& message);

private:
    QCoro::Task<std::optional<MediaPlayer>> describe(QString busName);
    void markActive(const QString& busName);

    QDBusConnection m_bus;
    // Bus name to the order of its last activity (started playing, or appeared); higher is later.
    QHash<QString, quint64> m_lastActive;
    // A player's unique connection name to its bus name: its signals carry the former.
    QHash<QString, QString> m_busNameOfOwner;
    quint64 m_activity = 0;
};

} // namespace plumora
