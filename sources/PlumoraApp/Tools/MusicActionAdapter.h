#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraPlatformKit/Music/MediaPlayers.h"

#include <qcoro/qcorotask.h>

#include <variant>

namespace plumora {

class ApplicationLauncher;
class ApplicationMonitor;
class Clock;
class DesktopBrainLocomotion;
class SyntheticKeys;
class ToolConsent;
struct LaunchableApplication;

// What the music tool drives and asks, the same for both kinds of player.
struct MusicToolParts
{
    Clock& clock;
    MediaPlayers& players;
    ApplicationLauncher& launcher;
    // Whose window is in front, for the Return after a search.
    ApplicationMonitor& applications;
    SyntheticKeys& keys;
    DesktopBrainLocomotion& locomotion;
    ToolConsent& consent;
    // Where the music player's searches open in the browser.
    QString musicSearchHost;
};

// The music tool for one kind of player: Spotify (its own MPRIS name) or the person's other
// music player (the most recently active other MPRIS player). Reads the call's arguments,
// checks them before any player is touched, asks the person once before controlling a player,
// starts the player when allowed, and answers every outcome with a result. Keeps no state
// between calls. Main thread.
class MusicActionAdapter
{
public:
    enum class App { spotify, musicPlayer };

    struct Parts : MusicToolParts
    {
        // The kind of player this adapter drives.
        App app;
    };

    // Spotify's bus name.
    static const QString spotifyBusName;

    explicit MusicActionAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> execute(Json parameters);

private:
    // The player to drive, or the answer that ends the call.
    using Running = std::variant<MediaPlayer, MacAgentToolResult>;

    QCoro::Task<MacAgentToolResult> playQuery(Json parameters, bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> searchInSpotify(QString query, bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> searchOnTheWeb(QString query, bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> simpleCommand(MediaPlayerCommand command, QString commandText,
                                                  bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> setVolume(Json parameters, bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> adjustVolume(Json parameters, bool openIfNeeded);
    QCoro::Task<MacAgentToolResult> mute(bool openIfNeeded);

    // This app's player running now.
    QCoro::Task<std::optional<MediaPlayer>> runningPlayer();
    QCoro::Task<Running> ensureRunning(bool openIfNeeded);
    QCoro::Task<std::optional<LaunchableApplication>> applicationToLaunch();
    QCoro::Task<bool> allowed();
    QCoro::Task<void> wait(double seconds);
    bool isInFront(const MediaPlayer& player) const;
    void perchOn(const QString& desktopFileId);

    // The player's name in messages: its own, else this app's.
    QString nameOf(const MediaPlayer& player) const;
    MacAgentToolResult needsPermission() const;

    Parts m_parts;
};

} // namespace plumora
