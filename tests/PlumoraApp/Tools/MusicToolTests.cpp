#include "ToolsTestFixture.h"

#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Input/SimSyntheticKeys.h"
#include "PlumoraPlatformKit/Music/SimMediaPlayers.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

using Sent = SimMediaPlayers::Sent;

const QString spotifyBus = QStringLiteral("org.mpris.MediaPlayer2.spotify");
const QString rhythmboxBus = QStringLiteral("org.mpris.MediaPlayer2.rhythmbox");

MediaPlayer spotifyPlayer(const char* status = "Paused")
{
    return {spotifyBus, QStringLiteral("Spotify"), QStringLiteral("spotify"), QString::fromLatin1(status)};
}

MediaPlayer rhythmboxPlayer(const char* status = "Paused")
{
    return {rhythmboxBus, QStringLiteral("Rhythmbox"), QStringLiteral("org.gnome.Rhythmbox3"),
            QString::fromLatin1(status)};
}

MacAgentToolResult musicAnswer(bool ok, const char* status, const QString& summary,
                               std::map<QString, QString> data = {})
{
    return {ok, QString::fromLatin1(status), summary, std::move(data), {}};
}

// "music_control" through the registry on the production composition, over Sim players. Calls
// run on the virtual clock, which moves in quarter seconds while a call waits.
class MusicTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        install("spotify", "Spotify");
        launcher().setDefaultHandler(QStringLiteral("spotify"), QStringLiteral("spotify"));
        install("firefox-esr", "Firefox ESR");
        launcher().setDefaultHandler(QStringLiteral("https"), QStringLiteral("firefox-esr"));
        allow("automation_spotify");
        allow("automation_apple_music");
    }

    SimMediaPlayers& players() { return static_cast<SimMediaPlayers&>(*platform.mediaPlayers); }
    SimSyntheticKeys& keys() { return static_cast<SimSyntheticKeys&>(*platform.syntheticKeys); }
    SimApplicationMonitor& applications()
    {
        return static_cast<SimApplicationMonitor&>(*platform.applications);
    }
    void allow(const char* permission) { defaults->setBoolean(QString::fromLatin1(permission), true); }
    void forget(const char* permission) { defaults->remove(QString::fromLatin1(permission)); }

    // Runs the call to its end; `atSecond` runs once the clock has moved that far into the call.
    MacAgentToolResult music(const char* parameters, double atSecond = -1, std::function<void()> then = {},
                             const char* tool = "music_control")
    {
        auto registry = model->toolsParts().catalog->makeRegistry(std::nullopt);
        std::optional<MacAgentToolResult> result;
        auto running = [](MacAgentToolRegistry& tools, QString name, Json arguments,
                          std::optional<MacAgentToolResult>* into) -> QCoro::Task<> {
            into->emplace(co_await tools.execute(std::move(name), std::move(arguments)));
        }(*registry, QString::fromLatin1(tool), Json::parse(parameters), &result);
        double elapsed = 0;
        for (int step = 0; !result && step < 400; ++step) {
            QCoreApplication::processEvents();
            if (result)
                break;
            clock.advance(seconds(0.25));
            elapsed += 0.25;
            if (then && atSecond >= 0 && elapsed >= atSecond) {
                then();
                then = {};
            }
        }
        EXPECT_TRUE(result) << "the call never finished";
        return result.value_or(MacAgentToolResult{});
    }

    std::vector<QUrl> openedAddresses() const
    {
        std::vector<QUrl> addresses;
        for (const SimApplicationLauncher::Launch& launch :
             static_cast<SimApplicationLauncher&>(*platform.applicationLauncher).launches())
            if (!launch.address.isEmpty())
                addresses.push_back(launch.address);
        return addresses;
    }
};

struct MusicChoiceCase
{
    const char* name;
    bool spotifyRuns;
    bool rhythmboxRuns;
    const char* parameters;
    // The player that got the pause; empty when none did.
    const char* pausedBus;
    const char* summary;
};

class MusicToolChoice : public MusicTool, public ::testing::WithParamInterface<MusicChoiceCase>
{
};

TEST_P(MusicToolChoice, ThePauseGoesToTheChosenPlayer)
{
    const MusicChoiceCase& row = GetParam();
    if (row.rhythmboxRuns)
        players().addPlayer(rhythmboxPlayer("Playing"));
    if (row.spotifyRuns)
        players().addPlayer(spotifyPlayer("Playing"));

    const MacAgentToolResult result = music(row.parameters);

    EXPECT_EQ(result.spokenSummary, QString::fromUtf8(row.summary));
    std::vector<Sent> expected;
    if (*row.pausedBus)
        expected.push_back(Sent{QString::fromLatin1(row.pausedBus), QStringLiteral("Pause")});
    EXPECT_EQ(players().sent(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, MusicToolChoice,
    ::testing::Values(MusicChoiceCase{"OnlySpotifyRunsSoItIsChosen", true, false, R"({"action":"pause"})",
                                      "org.mpris.MediaPlayer2.spotify", "Spotify: pause."},
                      MusicChoiceCase{"BothRunSoTheOtherPlayerIsChosen", true, true, R"({"action":"pause"})",
                                      "org.mpris.MediaPlayer2.rhythmbox", "Rhythmbox: pause."},
                      MusicChoiceCase{"OnlyTheOtherRuns", false, true, R"({"action":"pause"})",
                                      "org.mpris.MediaPlayer2.rhythmbox", "Rhythmbox: pause."},
                      MusicChoiceCase{"NeitherRunsSoTheMusicPlayerAnswers", false, false,
                                      R"({"action":"pause","openAppIfNeeded":false})", "",
                                      "No music player is running."},
                      MusicChoiceCase{"SpotifyAskedForWhileOnlyTheOtherRuns", false, true,
                                      R"({"action":"pause","app":"spotify","openAppIfNeeded":false})", "",
                                      "Spotify is not running."},
                      MusicChoiceCase{"TheMusicAppAskedForWhileOnlySpotifyRuns", true, false,
                                      R"({"action":"pause","app":"apple_music","openAppIfNeeded":false})", "",
                                      "No music player is running."},
                      MusicChoiceCase{"ACapitalisedAppNameChoosesAutomatically", true, false,
                                      R"({"action":"pause","app":"Spotify"})",
                                      "org.mpris.MediaPlayer2.spotify", "Spotify: pause."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTool, TheVoiceAgentsOlderNameRunsTheSameTool)
{
    players().addPlayer(spotifyPlayer("Playing"));
    EXPECT_EQ(music(R"({"action":"pause"})", -1, {}, "spotify_control"),
              musicAnswer(true, "completed", QStringLiteral("Spotify: pause.")));
}

struct MusicCommandCase
{
    const char* action;
    const char* sent;
    const char* summary;
};

class MusicToolCommand : public MusicTool, public ::testing::WithParamInterface<MusicCommandCase>
{
};

TEST_P(MusicToolCommand, EachTransportCommandReachesThePlayer)
{
    players().addPlayer(spotifyPlayer());
    const std::string parameters = Json{{"action", GetParam().action}}.dump();
    EXPECT_EQ(music(parameters.c_str()),
              musicAnswer(true, "completed", QString::fromUtf8(GetParam().summary)));
    EXPECT_EQ(players().sent(), (std::vector<Sent>{{spotifyBus, QString::fromLatin1(GetParam().sent)}}));
}

INSTANTIATE_TEST_SUITE_P(Commands, MusicToolCommand,
                         ::testing::Values(MusicCommandCase{"play", "Play", "Spotify: play."},
                                           MusicCommandCase{"pause", "Pause", "Spotify: pause."},
                                           MusicCommandCase{"next", "Next", "Spotify: next."},
                                           MusicCommandCase{"previous", "Previous", "Spotify: previous."}),
                         [](const auto& info) { return std::string(info.param.action); });

TEST_F(MusicTool, RefusalsOfTheArgumentsComeBeforeAnyPlayerIsTouched)
{
    players().addPlayer(spotifyPlayer());
    EXPECT_EQ(music("{}"), musicAnswer(false, "invalid_parameters",
                                       QStringLiteral("Missing required parameter: action.")));
    EXPECT_EQ(music(R"({"action":"stop"})"),
              musicAnswer(false, "invalid_parameters", QStringLiteral("Unknown Spotify action: stop.")));
    EXPECT_EQ(music(R"({"action":"Pause"})"),
              musicAnswer(false, "invalid_parameters", QStringLiteral("Unknown Spotify action: Pause.")));
    EXPECT_EQ(music(R"({"action":"play_query","query":""})"),
              musicAnswer(false, "invalid_parameters", QStringLiteral("Missing required parameter: query.")));
    EXPECT_EQ(music(R"({"action":"set_volume","volumePercent":"50"})"),
              musicAnswer(false, "invalid_parameters",
                          QStringLiteral("Missing required parameter: volumePercent.")));
    EXPECT_EQ(music(R"({"action":"adjust_volume","relativeMode":"increase_points"})"),
              musicAnswer(false, "invalid_parameters",
                          QStringLiteral("Missing required parameter: relativePercent.")));
    EXPECT_EQ(music(R"({"action":"adjust_volume","relativePercent":5})"),
              musicAnswer(false, "invalid_parameters",
                          QStringLiteral("Missing required parameter: relativeMode.")));
    EXPECT_TRUE(players().sent().empty());
}

struct MusicVolumeCase
{
    const char* name;
    double current;
    const char* parameters;
    MacAgentToolResult expected;
    // The volume the player holds afterwards.
    double after;
};

class MusicToolVolume : public MusicTool, public ::testing::WithParamInterface<MusicVolumeCase>
{
};

TEST_P(MusicToolVolume, TheVolumeArithmetic)
{
    players().addPlayer(spotifyPlayer(), GetParam().current);
    EXPECT_EQ(music(GetParam().parameters), GetParam().expected);
    EXPECT_EQ(players().volume(spotifyBus), GetParam().after);
}

MacAgentToolResult setTo(int volume)
{
    return musicAnswer(true, "completed", QStringLiteral("Set Spotify volume to %1 percent.").arg(volume),
                       {{QStringLiteral("volume"), QString::number(volume)}});
}

MacAgentToolResult adjustedTo(int previous, int volume)
{
    return musicAnswer(true, "completed",
                       QStringLiteral("Adjusted Spotify volume to %1 percent.").arg(volume),
                       {{QStringLiteral("previousVolume"), QString::number(previous)},
                        {QStringLiteral("volume"), QString::number(volume)}});
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, MusicToolVolume,
    ::testing::Values(
        MusicVolumeCase{"AboveOneHundredSetsOneHundred", 30, R"({"action":"set_volume","volumePercent":150})",
                        setTo(100), 100},
        MusicVolumeCase{"BelowZeroSetsZero", 30, R"({"action":"set_volume","volumePercent":-5})", setTo(0),
                        0},
        MusicVolumeCase{"AFractionIsDropped", 30, R"({"action":"set_volume","volumePercent":42.9})",
                        setTo(42), 42},
        MusicVolumeCase{"ANumberBeyondSixtyFourBitsIsMissing", 30,
                        R"({"action":"set_volume","volumePercent":1e30})",
                        musicAnswer(false, "invalid_parameters",
                                    QStringLiteral("Missing required parameter: volumePercent.")),
                        30},
        MusicVolumeCase{
            "FiftyUpFifteenPercentIsFiftySeven", 50,
            R"({"action":"adjust_volume","relativePercent":15,"relativeMode":"increase_by_percent"})",
            adjustedTo(50, 57), 57},
        MusicVolumeCase{
            "ThirtySevenDownTenPercentIsThirtyFour", 37,
            R"({"action":"adjust_volume","relativePercent":10,"relativeMode":"decrease_by_percent"})",
            adjustedTo(37, 34), 34},
        MusicVolumeCase{
            "ZeroUpByPercentStaysZero", 0,
            R"({"action":"adjust_volume","relativePercent":50,"relativeMode":"increase_by_percent"})",
            adjustedTo(0, 0), 0},
        MusicVolumeCase{"ZeroUpTenPoints", 0,
                        R"({"action":"adjust_volume","relativePercent":10,"relativeMode":"increase_points"})",
                        adjustedTo(0, 10), 10},
        MusicVolumeCase{
            "EightyDownAQuarter", 80,
            R"({"action":"adjust_volume","relativePercent":25,"relativeMode":"decrease_by_percent"})",
            adjustedTo(80, 60), 60},
        MusicVolumeCase{"EightyUpFiftyPointsIsOneHundred", 80,
                        R"({"action":"adjust_volume","relativePercent":50,"relativeMode":"increase_points"})",
                        adjustedTo(80, 100), 100},
        MusicVolumeCase{
            "AHugeAmountSaturates", 40,
            R"({"action":"adjust_volume","relativePercent":9223372036854775807,"relativeMode":"increase_by_percent"})",
            adjustedTo(40, 100), 100},
        MusicVolumeCase{"APlayerVolumeIsRounded", 42.6,
                        R"({"action":"adjust_volume","relativePercent":1,"relativeMode":"increase_points"})",
                        adjustedTo(43, 44), 44},
        MusicVolumeCase{
            "AnUnknownModeIsJudgedAfterTheRead", 30,
            R"({"action":"adjust_volume","relativePercent":5,"relativeMode":"louder"})",
            musicAnswer(false, "invalid_parameters", QStringLiteral("Unknown relativeMode: louder.")), 30},
        MusicVolumeCase{"MuteSetsZero", 30, R"({"action":"mute"})",
                        musicAnswer(true, "completed", QStringLiteral("Muted Spotify."),
                                    {{QStringLiteral("volume"), "0"}}),
                        0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTool, TheModeOfAChangeIsJudgedOnlyOnceThePlayerAnswered)
{
    // No player: the unknown mode is not reached, the missing player is.
    EXPECT_EQ(
        music(R"({"action":"adjust_volume","relativePercent":5,"relativeMode":"louder","app":"spotify",)"
              R"("openAppIfNeeded":false})"),
        musicAnswer(false, "needs_setup", QStringLiteral("Spotify is not running.")));
    players().addPlayer(spotifyPlayer());
    players().answerVolumeWithNoNumber(spotifyBus);
    EXPECT_EQ(
        music(R"({"action":"adjust_volume","relativePercent":5,"relativeMode":"louder"})"),
        musicAnswer(false, "failed",
                    QStringLiteral("Failed to read Spotify volume: The player's volume is not a number.")));
}

TEST_F(MusicTool, TheOtherPlayerIsNamedByItsOwnName)
{
    players().addPlayer(rhythmboxPlayer(), 20);
    EXPECT_EQ(music(R"({"action":"set_volume","volumePercent":30})"),
              musicAnswer(true, "completed", QStringLiteral("Set Rhythmbox volume to 30 percent."),
                          {{QStringLiteral("volume"), "30"}}));
    EXPECT_EQ(music(R"({"action":"stop"})"),
              musicAnswer(false, "invalid_parameters", QStringLiteral("Unknown music player action: stop.")));
    players().addPlayer(MediaPlayer{QStringLiteral("org.mpris.MediaPlayer2.nameless"), {}, {}, "Playing"});
    EXPECT_EQ(music(R"({"action":"mute"})"),
              musicAnswer(true, "completed", QStringLiteral("Muted your music player."),
                          {{QStringLiteral("volume"), "0"}}));
}

TEST_F(MusicTool, APlayerThatFailsOrVanishesMidCallAnswersItsError)
{
    players().addPlayer(spotifyPlayer());
    players().failNextCall(spotifyBus, QStringLiteral("Operation not supported"));
    EXPECT_EQ(
        music(R"({"action":"next"})"),
        musicAnswer(false, "failed", QStringLiteral("Spotify next track failed: Operation not supported")));
    players().vanishOnNextCall(spotifyBus);
    EXPECT_EQ(
        music(R"({"action":"pause","app":"spotify"})"),
        musicAnswer(
            false, "failed",
            QStringLiteral("Spotify pause failed: The name org.mpris.MediaPlayer2.spotify was not provided "
                           "by any .service files")));
    EXPECT_TRUE(players().sent().empty());
}

struct MusicOpenCase
{
    const char* name;
    const char* parameters;
    bool launches;
};

class MusicToolOpen : public MusicTool, public ::testing::WithParamInterface<MusicOpenCase>
{
};

TEST_P(MusicToolOpen, TheSwitchToStartTheAppAndItsSecondName)
{
    const MacAgentToolResult result = music(GetParam().parameters);
    EXPECT_EQ(openedAddresses().empty(), !GetParam().launches);
    if (!GetParam().launches) {
        EXPECT_EQ(result, musicAnswer(false, "needs_setup", QStringLiteral("Spotify is not running.")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MusicToolOpen,
    ::testing::Values(
        MusicOpenCase{"AbsentMeansStart", R"({"action":"pause","app":"spotify"})", true},
        MusicOpenCase{"FalseKeepsItClosed", R"({"action":"pause","app":"spotify","openAppIfNeeded":false})",
                      false},
        MusicOpenCase{"TheSecondNameCountsWhenTheFirstIsAbsent",
                      R"({"action":"pause","app":"spotify","openSpotifyIfNeeded":false})", false},
        MusicOpenCase{"TextIsNoSwitch", R"({"action":"pause","app":"spotify","openAppIfNeeded":"false"})",
                      true},
        MusicOpenCase{
            "TextFallsToTheSecondName",
            R"({"action":"pause","app":"spotify","openAppIfNeeded":"false","openSpotifyIfNeeded":false})",
            false},
        MusicOpenCase{"TheFirstNameWins",
                      R"({"action":"pause","app":"spotify","openAppIfNeeded":true,)"
                      R"("openSpotifyIfNeeded":false})",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTool, AStartedSpotifyIsDrivenOnceItsPlayerAppearsAndTheCompanionPerchesOnIt)
{
    const MacAgentToolResult result = music(R"({"action":"pause","app":"spotify"})", 1.0,
                                            [&] { players().addPlayer(spotifyPlayer("Playing")); });
    EXPECT_EQ(result, musicAnswer(true, "completed", QStringLiteral("Spotify: pause.")));
    EXPECT_EQ(openedAddresses(), (std::vector<QUrl>{QUrl(QStringLiteral("spotify:"))}));
    EXPECT_EQ(players().sent(), (std::vector<Sent>{{spotifyBus, QStringLiteral("Pause")}}));
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(QStringLiteral("spotify")));
}

TEST_F(MusicTool, ASpotifyThatDoesNotComeUpIsNotInstalled)
{
    EXPECT_EQ(music(R"({"action":"pause","app":"spotify"})"),
              musicAnswer(false, "needs_setup", QStringLiteral("Spotify did not launch. Is it installed?")));
    EXPECT_FALSE(pendingMove());
}

TEST_F(MusicTool, WithNoPlayerTheDefaultAudioPlayerIsStarted)
{
    install("org.gnome.Rhythmbox3", "Rhythmbox");
    launcher().setDefaultApplicationForType(QStringLiteral("audio/mpeg"),
                                            QStringLiteral("org.gnome.Rhythmbox3"));
    const MacAgentToolResult result =
        music(R"({"action":"play"})", 0.5, [&] { players().addPlayer(rhythmboxPlayer()); });
    EXPECT_EQ(result, musicAnswer(true, "completed", QStringLiteral("Rhythmbox: play.")));
    EXPECT_EQ(launcher().launches(),
              (std::vector<SimApplicationLauncher::Launch>{{QStringLiteral("org.gnome.Rhythmbox3"), {}}}));

    players().removePlayer(rhythmboxBus);
    EXPECT_EQ(music(R"({"action":"play"})"),
              musicAnswer(false, "needs_setup", QStringLiteral("Rhythmbox did not launch.")));
}

TEST_F(MusicTool, WithNoMusicPlayerInstalledNothingStarts)
{
    EXPECT_EQ(music(R"({"action":"play"})"),
              musicAnswer(false, "needs_setup", QStringLiteral("No music player is installed.")));
    EXPECT_TRUE(launcher().launches().empty());
}

TEST_F(MusicTool, ASpotifySearchOpensItsAddressPressesReturnInItsWindowAndPlays)
{
    players().addPlayer(spotifyPlayer("Paused"));
    applications().setFrontmostApplication(
        RunningApplication{QStringLiteral("spotify"), QStringLiteral("spotify"), QStringLiteral("Spotify"),
                           42, QStringLiteral("Spotify")});
    EXPECT_EQ(music(R"({"action":"play_query","query":"genre:jazz & blues"})"),
              musicAnswer(true, "completed", QStringLiteral("Playing genre:jazz & blues on Spotify."),
                          {{QStringLiteral("app"), QStringLiteral("Spotify")},
                           {QStringLiteral("query"), QStringLiteral("genre:jazz & blues")}}));
    ASSERT_EQ(openedAddresses().size(), 1u);
    EXPECT_EQ(openedAddresses()[0].toEncoded(), QByteArrayLiteral("spotify:search:genre:jazz%20&%20blues"));
    EXPECT_EQ(keys().returnPresses(), 1);
    EXPECT_EQ(players().sent(), (std::vector<Sent>{{spotifyBus, QStringLiteral("Play")}}));
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(QStringLiteral("spotify")));
}

TEST_F(MusicTool, ReturnIsNotSentToAnotherWindowAndAPlayingPlayerIsLeftAlone)
{
    players().addPlayer(spotifyPlayer("Playing"));
    applications().setFrontmostApplication(
        RunningApplication{QStringLiteral("org.gnome.TextEditor"), {}, {}, 7, {}});
    EXPECT_TRUE(music(R"({"action":"play_query","query":"lofi"})").ok);
    EXPECT_EQ(keys().returnPresses(), 0);
    EXPECT_TRUE(players().sent().empty());
}

TEST_F(MusicTool, ASearchThatCannotBeOpenedIsNoPlaying)
{
    players().addPlayer(spotifyPlayer());
    launcher().setLaunchFailure(QStringLiteral("no such program"));
    EXPECT_EQ(music(R"({"action":"play_query","query":"lofi"})"),
              musicAnswer(false, "failed", QStringLiteral("Could not open Spotify search URL.")));
    EXPECT_TRUE(players().sent().empty());
}

TEST_F(MusicTool, AFailedStateReadLeavesTheSearchCompleted)
{
    players().addPlayer(spotifyPlayer());
    players().failNextCall(spotifyBus, QStringLiteral("timed out"));
    EXPECT_EQ(music(R"({"action":"play_query","query":"lofi"})").status, QStringLiteral("completed"));
    EXPECT_TRUE(players().sent().empty());
}

TEST_F(MusicTool, TheMusicPlayersSearchOpensOnTheWebAsOneTerm)
{
    players().addPlayer(rhythmboxPlayer());
    EXPECT_EQ(music(R"({"action":"play_query","query":"rock & roll"})"),
              musicAnswer(true, "completed",
                          QStringLiteral("Opened a music search for rock & roll in Firefox ESR."),
                          {{QStringLiteral("app"), QStringLiteral("Firefox ESR")},
                           {QStringLiteral("query"), QStringLiteral("rock & roll")}}));
    ASSERT_EQ(openedAddresses().size(), 1u);
    EXPECT_EQ(openedAddresses()[0].toEncoded(),
              QByteArrayLiteral("https://music.apple.com/search?term=rock%20%26%20roll"));
    EXPECT_EQ(openedAddresses()[0].query(QUrl::FullyDecoded), QStringLiteral("term=rock & roll"));
    EXPECT_TRUE(players().sent().empty()) << "the player was told to play something else";
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(QStringLiteral("firefox-esr")));
}

TEST_F(MusicTool, WithoutThePersonsPermissionNothingIsSentAndTheRefusalIsKept)
{
    forget("automation_spotify");
    players().addPlayer(spotifyPlayer("Playing"));
    ToolConsent& consent = *model->toolsParts().consent;
    int asked = 0;
    QObject::connect(&consent, &ToolConsent::questionChanged, &consent, [&] {
        if (!consent.asking())
            return;
        ++asked;
        EXPECT_EQ(consent.title(), QStringLiteral("Let Fablewisp control Spotify?"));
        QTimer::singleShot(0, &consent, [&] { consent.answer(false); });
    });
    const MacAgentToolResult refused = musicAnswer(
        false, "needs_permission",
        QStringLiteral("I need permission to control Spotify. You can allow it in Fablewisp's Settings."),
        {{QStringLiteral("permission"), QStringLiteral("automation_spotify")}});

    EXPECT_EQ(music(R"({"action":"pause"})"), refused);
    EXPECT_EQ(music(R"({"action":"play_query","query":"lofi"})"), refused);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(players().sent().empty());
    EXPECT_TRUE(openedAddresses().empty());
    EXPECT_EQ(defaults->boolean(QStringLiteral("automation_spotify")), false);
}

TEST_F(MusicTool, AllowedOnceTheToolAsksNoMore)
{
    forget("automation_apple_music");
    players().addPlayer(rhythmboxPlayer("Playing"));
    ToolConsent& consent = *model->toolsParts().consent;
    int asked = 0;
    QObject::connect(&consent, &ToolConsent::questionChanged, &consent, [&] {
        if (!consent.asking())
            return;
        ++asked;
        QTimer::singleShot(0, &consent, [&] { consent.answer(true); });
    });
    EXPECT_TRUE(music(R"({"action":"pause"})").ok);
    EXPECT_TRUE(music(R"({"action":"play"})").ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(players().sent().size(), 2u);
}

} // namespace
} // namespace plumora::testing
