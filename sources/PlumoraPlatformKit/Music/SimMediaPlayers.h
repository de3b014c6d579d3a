#pragma once

#include "PlumoraPlatformKit/Music/MediaPlayers.h"

#include <QHash>

namespace plumora {

// Players in memory that take every command at once and keep what they were sent. A test can
// make one fail a call, vanish when it is next called, or answer a volume that is no number.
class SimMediaPlayers final : public MediaPlayers
{
    Q_OBJECT

public:
    struct Sent
    {
        QString busName;
        // "Play", "Pause", "Next", "Previous" or "Volume=<percent>".
        QString what;

        bool operator==(const Sent&) const = default;
    };

    // Starts (or replaces) a player with this bus name; it becomes the most recently active.
    void addPlayer(MediaPlayer player, double volumePercent = 50);
    void removePlayer(const QString& busName);
    // The next call to this player fails with `error`.
    void failNextCall(const QString& busName, QString error);
    // The player quits as its next call arrives; that call fails as on a bus.
    void vanishOnNextCall(const QString& busName);
    // Volume reads of this player answer a value that is not a number.
    void answerVolumeWithNoNumber(const QString& busName);

    const std::vector<Sent>& sent() const { return m_sent; }
    std::optional<MediaPlayer> player(const QString& busName) const;
    double volume(const QString& busName) const;

    QCoro::Task<std::vector<MediaPlayer>> players() override;
    QCoro::Task<MediaPlayerReply<bool>> send(QString busName, MediaPlayerCommand command) override;
    QCoro::Task<MediaPlayerReply<QString>> playbackStatus(QString busName) override;
    QCoro::Task<MediaPlayerReply<double>> volumePercent(QString busName) override;
    QCoro::Task<MediaPlayerReply<bool>> setVolumePercent(QString busName, int percent) override;

private:
    struct State
    {
        MediaPlayer player;
        double volumePercent = 50;
        quint64 lastActive = 0;
        bool volumeIsNoNumber = false;
    };

    // Why the player cannot take a call now, if it cannot.
    std::optional<QString> refusal(const QString& busName);

    QHash<QString, State> m_players;
    QHash<QString, QString> m_failures;
    QSet<QString> m_vanishing;
    std::vector<Sent> m_sent;
    quint64 m_activity = 0;
};

} // namespace plumora
