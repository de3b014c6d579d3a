#include "PlumoraApp/Tools/MusicActionAdapter.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Tools/KnownApplications.h"
#include "PlumoraApp/Tools/MusicConsentQuestions.h"
#include "PlumoraApp/Tools/MusicVolume.h"
#include "PlumoraApp/Tools/ToolConsent.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraApp/Tools/WebAddress.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Input/SyntheticKeys.h"

#include <coroutine>

namespace plumora {

const QString MusicActionAdapter::spotifyBusName = QStringLiteral("org.mpris.MediaPlayer2.spotify");

namespace {

const QString spotifyName = QStringLiteral("Spotify");
// What the person's other player is called before one is known.
const QString musicPlayerName = QStringLiteral("your music player");

MacAgentToolResult refusal(const char* status, QString summary)
{
    return MacAgentToolResult{false, QString::fromLatin1(status), std::move(summary), {}, {}};
}

MacAgentToolResult completed(QString summary, std::map<QString, QString> data = {})
{
    return MacAgentToolResult{true, QStringLiteral("completed"), std::move(summary), std::move(data), {}};
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Resumes after `delay` on the program's clock.
class ClockSleep
{
public:
    ClockSleep(Clock& clock, Duration delay) : m_clock(clock), m_delay(delay) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_clock.schedule(m_delay, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Clock& m_clock;
    Duration m_delay;
};

// The query as one part of a "spotify:search:" address: what RFC 3986 allows in a query stays,
// every other UTF-8 byte is percent-encoded.
std::optional<QUrl> spotifySearchAddress(const QString& query)
{
    const QByteArray encoded = QUrl::toPercentEncoding(query, QByteArrayLiteral("!$&'()*+,;=:@/?"));
    const QUrl address = QUrl::fromEncoded(QByteArrayLiteral("spotify:search:") + encoded, QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

} // namespace

MusicActionAdapter::MusicActionAdapter(Parts parts) : m_parts(std::move(parts)) {}

QString MusicActionAdapter::nameOf(const MediaPlayer& player) const
{
    if (m_parts.app == App::spotify)
        return spotifyName;
    return player.identity.trimmed().isEmpty() ? musicPlayerName : player.identity.trimmed();
}

MacAgentToolResult MusicActionAdapter::needsPermission() const
{
    const MusicConsentQuestions::Permission permission =
        m_parts.app == App::spotify ? MusicConsentQuestions::spotify() : MusicConsentQuestions::musicPlayer();
    return MacAgentToolResult{false,
                              QStringLiteral("needs_permission"),
                              permission.refusal,
                              {{QStringLiteral("permission"), permission.question.permission}},
                              {}};
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::execute(Json parameters)
{
    const std::optional<QString> action = textParameter(parameters, "action");
    if (!action)
        co_return refusal("invalid_parameters", QStringLiteral("Missing required parameter: action."));
    const bool openIfNeeded =
        booleanParameter(parameters, "openAppIfNeeded")
            .value_or(booleanParameter(parameters, "openSpotifyIfNeeded").value_or(true));
    if (*action == QLatin1String("play_query"))
        co_return co_await playQuery(std::move(parameters), openIfNeeded);
    if (*action == QLatin1String("play"))
        co_return co_await simpleCommand(MediaPlayerCommand::play, QStringLiteral("play"), openIfNeeded);
    if (*action == QLatin1String("pause"))
        co_return co_await simpleCommand(MediaPlayerCommand::pause, QStringLiteral("pause"), openIfNeeded);
    if (*action == QLatin1String("next"))
        co_return co_await simpleCommand(MediaPlayerCommand::next, QStringLiteral("next track"),
                                         openIfNeeded);
    if (*action == QLatin1String("previous"))
        co_return co_await simpleCommand(MediaPlayerCommand::previous, QStringLiteral("previous track"),
                                         openIfNeeded);
    if (*action == QLatin1String("set_volume"))
        co_return co_await setVolume(std::move(parameters), openIfNeeded);
    if (*action == QLatin1String("adjust_volume"))
        co_return co_await adjustVolume(std::move(parameters), openIfNeeded);
    if (*action == QLatin1String("mute"))
        co_return co_await mute(openIfNeeded);
    co_return refusal("invalid_parameters",
                      m_parts.app == App::spotify
                          ? QStringLiteral("Unknown Spotify action: %1.").arg(*action)
                          : QStringLiteral("Unknown music player action: %1.").arg(*action));
}

QCoro::Task<std::optional<MediaPlayer>> MusicActionAdapter::runningPlayer()
{
    const std::vector<MediaPlayer> players = co_await m_parts.players.players();
    for (const MediaPlayer& player : players) {
        if ((player.busName == spotifyBusName) == (m_parts.app == App::spotify))
            co_return player;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> MusicActionAdapter::allowed()
{
    co_return co_await m_parts.consent.request(m_parts.app == App::spotify
                                                   ? MusicConsentQuestions::spotify().question
                                                   : MusicConsentQuestions::musicPlayer().question);
}

QCoro::Task<void> MusicActionAdapter::wait(double duration)
{
    co_await ClockSleep(m_parts.clock, seconds(duration));
}

void MusicActionAdapter::perchOn(const QString& desktopFileId)
{
    if (!desktopFileId.isEmpty())
        m_parts.locomotion.requestBrainLocomotion(BrainLocomotionRequest::perchOnApp(desktopFileId));
}

QCoro::Task<std::optional<LaunchableApplication>> MusicActionAdapter::applicationToLaunch()
{
    if (m_parts.app == App::spotify)
        co_return co_await m_parts.launcher.defaultHandler(QStringLiteral("spotify"));
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<std::optional<LaunchableApplication>> finding =
        m_parts.launcher.defaultApplicationForType(QStringLiteral("audio/mpeg"));
    if (std::optional<LaunchableApplication> player = co_await std::move(finding))
        co_return player;
    co_return resolveInstalledApplication(m_parts.launcher, QStringLiteral("music"));
}

QCoro::Task<MusicActionAdapter::Running> MusicActionAdapter::ensureRunning(bool openIfNeeded)
{
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<std::optional<MediaPlayer>> finding = runningPlayer();
    if (std::optional<MediaPlayer> player = co_await std::move(finding)) {
        QCoro::Task<bool> asking = allowed();
        if (!co_await std::move(asking))
            co_return needsPermission();
        co_return std::move(*player);
    }
    if (!openIfNeeded)
        co_return refusal("needs_setup", m_parts.app == App::spotify
                                             ? QStringLiteral("Spotify is not running.")
                                             : QStringLiteral("No music player is running."));
    QCoro::Task<bool> asking = allowed();
    if (!co_await std::move(asking))
        co_return needsPermission();
    const std::optional<LaunchableApplication> application = co_await applicationToLaunch();
    if (!application)
        co_return refusal("needs_setup", m_parts.app == App::spotify
                                             ? QStringLiteral("Spotify did not launch. Is it installed?")
                                             : QStringLiteral("No music player is installed."));
    // As with a launch by address, whether the start succeeded shows only in the player coming up.
    if (m_parts.app == App::spotify)
        co_await m_parts.launcher.openAddress(QUrl(QStringLiteral("spotify:")), *application);
    else
        co_await m_parts.launcher.open(*application);
    co_await wait(1.5);
    QCoro::Task<std::optional<MediaPlayer>> launched = runningPlayer();
    if (std::optional<MediaPlayer> player = co_await std::move(launched)) {
        perchOn(player->desktopEntry.isEmpty() ? application->desktopFileId : player->desktopEntry);
        co_return std::move(*player);
    }
    co_return refusal("needs_setup", m_parts.app == App::spotify
                                         ? QStringLiteral("Spotify did not launch. Is it installed?")
                                         : QStringLiteral("%1 did not launch.").arg(application->name));
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::playQuery(Json parameters, bool openIfNeeded)
{
    const QString query = textParameter(parameters, "query").value_or(QString());
    if (query.isEmpty())
        co_return refusal("invalid_parameters", QStringLiteral("Missing required parameter: query."));
    if (m_parts.app == App::spotify)
        co_return co_await searchInSpotify(query, openIfNeeded);
    co_return co_await searchOnTheWeb(query, openIfNeeded);
}

bool MusicActionAdapter::isInFront(const MediaPlayer& player) const
{
    const std::optional<RunningApplication> front = m_parts.applications.frontmostApplication();
    if (!front)
        return false;
    std::vector<QString> identities{player.desktopEntry};
    if (m_parts.app == App::spotify) {
        identities.push_back(QStringLiteral("spotify"));
        if (const std::optional<KnownApplication> known = knownApplication(spotifyName))
            identities.insert(identities.end(), known->desktopFileIds.begin(), known->desktopFileIds.end());
    }
    for (const QString& identity : identities) {
        if (identity.isEmpty())
            continue;
        if (front->desktopFileId == identity ||
            front->wmClassInstance.compare(identity, Qt::CaseInsensitive) == 0 ||
            front->wmClassName.compare(identity, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::searchInSpotify(QString query, bool openIfNeeded)
{
    Running running = co_await ensureRunning(openIfNeeded);
    if (auto* answer = std::get_if<MacAgentToolResult>(&running))
        co_return std::move(*answer);
    const MediaPlayer player = std::get<MediaPlayer>(running);
    const std::optional<QUrl> address = spotifySearchAddress(query);
    if (!address)
        co_return refusal("failed", QStringLiteral("Could not encode Spotify search URL."));
    const std::optional<LaunchableApplication> handler =
        co_await m_parts.launcher.defaultHandler(QStringLiteral("spotify"));
    // Not a co_await inside a conditional expression: GCC 12 destroys the temporaries of its arms
    // twice.
    std::optional<QString> openFailure = QStringLiteral("no application opens spotify: addresses");
    if (handler) {
        QCoro::Task<std::optional<QString>> opening = m_parts.launcher.openAddress(*address, *handler);
        openFailure = co_await std::move(opening);
    }
    // Saying "Playing …" for a search that never opened would be untrue.
    if (openFailure)
        co_return refusal("failed", QStringLiteral("Could not open Spotify search URL."));
    perchOn(player.desktopEntry.isEmpty() ? handler->desktopFileId : player.desktopEntry);
    co_await wait(1.5);
    // The search's top result starts on Return in Spotify's own window; a key sent to any other
    // window would act there instead.
    if (isInFront(player))
        m_parts.keys.pressReturn();
    co_await wait(1.0);
    const MediaPlayerReply<QString> status = co_await m_parts.players.playbackStatus(player.busName);
    if (status.ok() && *status.value != QLatin1String("Playing"))
        co_await m_parts.players.send(player.busName, MediaPlayerCommand::play);
    co_return completed(QStringLiteral("Playing %1 on Spotify.").arg(query),
                        {{QStringLiteral("app"), spotifyName}, {QStringLiteral("query"), query}});
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::searchOnTheWeb(QString query, bool openIfNeeded)
{
    // A player here has no catalogue to search: the search opens in the browser, and no player
    // is told to play, which would start some other music.
    if (!openIfNeeded) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<std::optional<MediaPlayer>> finding = runningPlayer();
        if (!co_await std::move(finding))
            co_return refusal("needs_setup", QStringLiteral("No music player is running."));
    }
    const QUrl address =
        webSearchAddress(m_parts.musicSearchHost, QStringLiteral("/search"), QStringLiteral("term"), query);
    if (!address.isValid())
        co_return refusal("failed", QStringLiteral("Could not encode the music search URL."));
    const std::optional<LaunchableApplication> browser =
        co_await m_parts.launcher.defaultHandler(address.scheme());
    if (!browser)
        co_return refusal("needs_setup",
                          QStringLiteral("No web browser is set up to open the music search."));
    QCoro::Task<std::optional<QString>> opening = m_parts.launcher.openAddress(address, *browser);
    if (co_await std::move(opening))
        co_return refusal("failed", QStringLiteral("Could not open the music search in your browser."));
    perchOn(browser->desktopFileId);
    co_return completed(QStringLiteral("Opened a music search for %1 in %2.").arg(query, browser->name),
                        {{QStringLiteral("app"), browser->name}, {QStringLiteral("query"), query}});
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::simpleCommand(MediaPlayerCommand command,
                                                                  QString commandText, bool openIfNeeded)
{
    Running running = co_await ensureRunning(openIfNeeded);
    if (auto* answer = std::get_if<MacAgentToolResult>(&running))
        co_return std::move(*answer);
    const MediaPlayer player = std::get<MediaPlayer>(running);
    const QString name = nameOf(player);
    const MediaPlayerReply<bool> sent = co_await m_parts.players.send(player.busName, command);
    if (!sent.ok())
        co_return refusal("failed",
                          QStringLiteral("%1 %2 failed: %3").arg(capitalized(name), commandText, sent.error));
    co_return completed(QStringLiteral("%1: %2.").arg(capitalized(name),
                                                      QString(commandText).remove(QStringLiteral(" track"))));
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::setVolume(Json parameters, bool openIfNeeded)
{
    const std::optional<std::int64_t> requested =
        MusicVolume::wholeNumberParameter(parameters, "volumePercent");
    if (!requested)
        co_return refusal("invalid_parameters", QStringLiteral("Missing required parameter: volumePercent."));
    Running running = co_await ensureRunning(openIfNeeded);
    if (auto* answer = std::get_if<MacAgentToolResult>(&running))
        co_return std::move(*answer);
    const MediaPlayer player = std::get<MediaPlayer>(running);
    const QString name = nameOf(player);
    const int volume = MusicVolume::clamped(*requested);
    const MediaPlayerReply<bool> set = co_await m_parts.players.setVolumePercent(player.busName, volume);
    if (!set.ok())
        co_return refusal("failed", QStringLiteral("Failed to set %1 volume: %2").arg(name, set.error));
    co_return completed(QStringLiteral("Set %1 volume to %2 percent.").arg(name, QString::number(volume)),
                        {{QStringLiteral("volume"), QString::number(volume)}});
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::adjustVolume(Json parameters, bool openIfNeeded)
{
    const std::optional<std::int64_t> amount =
        MusicVolume::wholeNumberParameter(parameters, "relativePercent");
    if (!amount)
        co_return refusal("invalid_parameters",
                          QStringLiteral("Missing required parameter: relativePercent."));
    const std::optional<QString> mode = textParameter(parameters, "relativeMode");
    if (!mode)
        co_return refusal("invalid_parameters", QStringLiteral("Missing required parameter: relativeMode."));
    Running running = co_await ensureRunning(openIfNeeded);
    if (auto* answer = std::get_if<MacAgentToolResult>(&running))
        co_return std::move(*answer);
    const MediaPlayer player = std::get<MediaPlayer>(running);
    const QString name = nameOf(player);
    const MediaPlayerReply<double> read = co_await m_parts.players.volumePercent(player.busName);
    if (!read.ok())
        co_return refusal("failed", QStringLiteral("Failed to read %1 volume: %2").arg(name, read.error));
    const std::optional<std::int64_t> current = MusicVolume::wholeVolume(*read.value);
    if (!current)
        co_return refusal(
            "failed",
            QStringLiteral("Could not parse %1 volume: %2").arg(name, QString::number(*read.value)));
    // The mode is judged only now, after the read, as the player's answer comes first.
    const std::optional<int> volume = MusicVolume::adjusted(*current, *amount, *mode);
    if (!volume)
        co_return refusal("invalid_parameters", QStringLiteral("Unknown relativeMode: %1.").arg(*mode));
    const MediaPlayerReply<bool> set = co_await m_parts.players.setVolumePercent(player.busName, *volume);
    if (!set.ok())
        co_return refusal("failed", QStringLiteral("Failed to set %1 volume: %2").arg(name, set.error));
    co_return completed(
        QStringLiteral("Adjusted %1 volume to %2 percent.").arg(name, QString::number(*volume)),
        {{QStringLiteral("previousVolume"), QString::number(*current)},
         {QStringLiteral("volume"), QString::number(*volume)}});
}

QCoro::Task<MacAgentToolResult> MusicActionAdapter::mute(bool openIfNeeded)
{
    Running running = co_await ensureRunning(openIfNeeded);
    if (auto* answer = std::get_if<MacAgentToolResult>(&running))
        co_return std::move(*answer);
    const MediaPlayer player = std::get<MediaPlayer>(running);
    const QString name = nameOf(player);
    const MediaPlayerReply<bool> set = co_await m_parts.players.setVolumePercent(player.busName, 0);
    if (!set.ok())
        co_return refusal("failed", QStringLiteral("Failed to mute %1: %2").arg(name, set.error));
    co_return completed(QStringLiteral("Muted %1.").arg(name),
                        {{QStringLiteral("volume"), QStringLiteral("0")}});
}

} // namespace plumora
