#include "PlumoraApp/Tools/MusicControlAdapter.h"

#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Json.h"

namespace plumora {

MusicControlAdapter::MusicControlAdapter(const MusicToolParts& parts)
    : m_players(parts.players), m_spotify({parts, MusicActionAdapter::App::spotify}),
      m_musicPlayer({parts, MusicActionAdapter::App::musicPlayer})
{
}

QCoro::Task<MacAgentToolResult> MusicControlAdapter::execute(Json parameters)
{
    const std::optional<QString> app = textParameter(parameters, "app");
    if (app == QLatin1String("spotify"))
        co_return co_await m_spotify.execute(std::move(parameters));
    if (app == QLatin1String("apple_music"))
        co_return co_await m_musicPlayer.execute(std::move(parameters));
    // Spotify only when it is the one player running; otherwise the most recently active other.
    bool spotifyRuns = false;
    bool otherRuns = false;
    const std::vector<MediaPlayer> players = co_await m_players.players();
    for (const MediaPlayer& player : players) {
        if (player.busName == MusicActionAdapter::spotifyBusName)
            spotifyRuns = true;
        else
            otherRuns = true;
    }
    if (spotifyRuns && !otherRuns)
        co_return co_await m_spotify.execute(std::move(parameters));
    co_return co_await m_musicPlayer.execute(std::move(parameters));
}

} // namespace plumora
