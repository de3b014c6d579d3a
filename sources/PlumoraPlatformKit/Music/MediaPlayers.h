#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

// A music or video player that takes remote control (an MPRIS player on the session bus).
struct MediaPlayer
{
    // Its bus name, which names it in every call ("org.mpris.MediaPlayer2.spotify").
    QString busName;
    // The name it gives itself ("Spotify", "Rhythmbox"); may be empty.
    QString identity;
    // The desktop-file id of its application ("spotify"); may be empty.
    QString desktopEntry;
    // "Playing", "Paused" or "Stopped" as the player last reported; empty when it did not say.
    QString playbackStatus;

    bool operator==(const MediaPlayer&) const = default;
};

enum class MediaPlayerCommand { play, pause, next, previous };

// A player's answer, or the bus's or the player's description of why there is none.
template <typename T> struct MediaPlayerReply
{
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
};

// The players on the desktop and their transport and volume. Every call names its player by
// bus name and carries a time-out: a player that hangs or vanishes meanwhile answers an error.
// Main thread; nothing blocks it.
class MediaPlayers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~MediaPlayers() override = default;

    // The players running now, the most recently active first: those playing, then the others
    // by when they last played or appeared.
    virtual QCoro::Task<std::vector<MediaPlayer>> players() = 0;
    // True once the player took the command.
    virtual QCoro::Task<MediaPlayerReply<bool>> send(QString busName, MediaPlayerCommand command) = 0;
    // "Playing", "Paused" or "Stopped".
    virtual QCoro::Task<MediaPlayerReply<QString>> playbackStatus(QString busName) = 0;
    // The volume on the scale of 0 to 100 (a player may go above 100); not rounded.
    virtual QCoro::Task<MediaPlayerReply<double>> volumePercent(QString busName) = 0;
    // True once the player took the volume (percent / 100 on its own scale).
    virtual QCoro::Task<MediaPlayerReply<bool>> setVolumePercent(QString busName, int percent) = 0;

signals:
    // A player came or went.
    void playersChanged();
};

} // namespace plumora
