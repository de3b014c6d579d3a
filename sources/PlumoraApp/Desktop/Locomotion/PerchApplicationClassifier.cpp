#include "PlumoraApp/Desktop/Locomotion/PerchApplicationClassifier.h"

#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include <array>
#include <string_view>

namespace plumora::PerchApplicationClassifier {

namespace {

// Bundle identifiers, then the desktop-file ids (and flatpak ids) of the same programs on Linux.
constexpr std::array<std::string_view, 13> musicApplicationIdentities = {"com.spotify.client",
                                                                         "com.apple.Music",
                                                                         "com.apple.iTunes",
                                                                         "com.tidal.Tidal",
                                                                         "com.soundcloud.desktop",
                                                                         "com.amazon.music.desktop",
                                                                         "spotify",
                                                                         "spotify-client",
                                                                         "com.spotify.Client",
                                                                         "tidal-hifi",
                                                                         "com.mastermindzh.tidal-hifi",
                                                                         "deezer-desktop",
                                                                         "dev.aunetx.deezer"};
constexpr std::array<std::string_view, 6> musicNameTokens = {"spotify",    "apple music",  "tidal",
                                                             "soundcloud", "amazon music", "deezer"};

constexpr std::array<std::string_view, 8> browserNameTokens = {
    "safari", "chrome", "firefox", "arc", "microsoft edge", "brave", "opera", "vivaldi"};

template <std::size_t N>
bool listedIdentity(const std::optional<QString>& identity, const std::array<std::string_view, N>& list)
{
    if (!identity)
        return false;
    const QByteArray utf8 = identity->toUtf8();
    for (const auto entry : list) {
        if (std::string_view(utf8.constData(), std::size_t(utf8.size())) == entry)
            return true;
    }
    return false;
}

template <std::size_t N>
bool containsToken(const QString& lowered, const std::array<std::string_view, N>& tokens)
{
    for (const auto token : tokens) {
        if (lowered.contains(QLatin1String(token.data(), qsizetype(token.size()))))
            return true;
    }
    return false;
}

} // namespace

bool isMusicApplication(const std::optional<QString>& identity, const std::optional<QString>& name)
{
    if (listedIdentity(identity, musicApplicationIdentities))
        return true;
    if (!name)
        return false;
    const QString lowered = name->toLower();
    return lowered == QLatin1String("music") || containsToken(lowered, musicNameTokens);
}

bool isBrowserApplication(const std::optional<QString>& identity, const std::optional<QString>& name)
{
    // The one table of browsers holds both their bundle identifiers and their Linux ids.
    if (SupportedBrowsers::isSupportedBrowser(identity))
        return true;
    if (!name)
        return false;
    return containsToken(name->toLower(), browserNameTokens);
}

} // namespace plumora::PerchApplicationClassifier
