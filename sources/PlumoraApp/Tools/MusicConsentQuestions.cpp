#include "PlumoraApp/Tools/MusicConsentQuestions.h"

namespace plumora::MusicConsentQuestions {

Permission spotify()
{
    return {
        {QStringLiteral("automation_spotify"), QStringLiteral("Let Fablewisp control Spotify?"),
         QStringLiteral("Your companion can play, pause, skip and search music and change the volume in "
                        "Spotify when you ask it to.")},
        QStringLiteral("I need permission to control Spotify. You can allow it in Fablewisp's Settings.")};
}

Permission musicPlayer()
{
    return {
        {QStringLiteral("automation_apple_music"), QStringLiteral("Let Fablewisp control your music player?"),
         QStringLiteral("Your companion can play, pause and skip music and change the volume in the music "
                        "players on this computer when you ask it to.")},
        QStringLiteral(
            "I need permission to control your music player. You can allow it in Fablewisp's Settings.")};
}

} // namespace plumora::MusicConsentQuestions
