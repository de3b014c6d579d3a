#pragma once

#include "PlumoraApp/Tools/MusicActionAdapter.h"

namespace plumora {

// The "music_control" tool (also called "spotify_control"): picks Spotify or the person's other
// music player and hands the whole call to it. Main thread.
class MusicControlAdapter
{
public:
    explicit MusicControlAdapter(const MusicToolParts& parts);

    // The chosen player's answer, unchanged.
    QCoro::Task<MacAgentToolResult> execute(Json parameters);

private:
    MediaPlayers& m_players;
    MusicActionAdapter m_spotify;
    MusicActionAdapter m_musicPlayer;
};

} // namespace plumora
