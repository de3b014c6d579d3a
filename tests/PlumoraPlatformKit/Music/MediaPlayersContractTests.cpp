#include "PlumoraPlatformKit/Music/DesktopMediaPlayers.h"
#include "PlumoraPlatformKit/Music/SimMediaPlayers.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/StandInMprisPlayer.h"
#include "TestSupport/TaskWait.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <map>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::StandInMprisPlayer;
using testing::waitForTaskResult;
using testing::waitUntil;

QString busNameOf(const char* suffix)
{
    return QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLatin1(suffix);
}

std::vector<QString> busNames(const std::vector<MediaPlayer>& players)
{
    std::vector<QString> names;
    for (const MediaPlayer& player : players)
        names.push_back(player.busName);
    return names;
}

class SimPlayersSide
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    MediaPlayers& subject() { return m_players; }
    bool start(const char* suffix, const char* identity, const char* desktopEntry, const char* status,
               double volume)
    {
        m_players.addPlayer(MediaPlayer{busNameOf(suffix), QString::fromLatin1(identity),
                                        QString::fromLatin1(desktopEntry), QString::fromLatin1(status)},
                            volume * 100);
        return true;
    }
    void quit(const char* suffix) { m_players.removePlayer(busNameOf(suffix)); }
    // What the player took, in the stand-in's words.
    QStringList received(const char* suffix) const
    {
        QStringList taken;
        for (const SimMediaPlayers::Sent& sent : m_players.sent()) {
            if (sent.busName != busNameOf(suffix))
                continue;
            if (sent.what.startsWith(QLatin1String("Volume=")))
                taken.push_back(QStringLiteral("Volume=%1").arg(sent.what.mid(7).toDouble() / 100));
            else
                taken.push_back(sent.what);
        }
        return taken;
    }
    void breakVolume(const char* suffix) { m_players.answerVolumeWithNoNumber(busNameOf(suffix)); }

private:
    SimMediaPlayers m_players;
};

// Stand-in players on a private bus, each on a connection of its own as real players are.
class DesktopPlayersSide : public testing::OnPrivateBus
{
public:
    static constexpr const char* name = "Desktop";

    DesktopPlayersSide()
    {
        if (!OnPrivateBus::problem().empty())
            return;
        players = std::make_unique<DesktopMediaPlayers>(clientBus());
        QObject::connect(players.get(), &MediaPlayers::playersChanged, players.get(),
                         [this] { ++m_changes; });
    }

    MediaPlayers& subject() { return *players; }
    bool start(const char* suffix, const char* identity, const char* desktopEntry, const char* status,
               double volume)
    {
        auto player = std::make_unique<StandInMprisPlayer>(address(), QString::fromLatin1(suffix),
                                                           QString::fromLatin1(identity),
                                                           QString::fromLatin1(desktopEntry));
        player->playbackStatus = QString::fromLatin1(status);
        player->volume = volume;
        if (!player->start())
            return false;
        const int before = m_changes;
        m_standIns[suffix] = std::move(player);
        // The program heard of it, as of a player started while it runs.
        return waitUntil([&] { return m_changes > before; });
    }
    void quit(const char* suffix) { m_standIns.at(suffix)->quit(); }
    QStringList received(const char* suffix) const { return m_standIns.at(suffix)->received; }
    void breakVolume(const char* suffix) { m_standIns.at(suffix)->brokenVolume = QStringLiteral("loud"); }
    StandInMprisPlayer& standIn(const char* suffix) { return *m_standIns.at(suffix); }

    std::unique_ptr<DesktopMediaPlayers> players;

private:
    std::map<std::string, std::unique_ptr<StandInMprisPlayer>> m_standIns;
    int m_changes = 0;
};

template <typename Side> class MediaPlayersContract : public ContractTest<Side>
{
protected:
    std::vector<MediaPlayer> listed() { return waitForTaskResult(this->side->subject().players()); }
};

using MediaPlayersSides = ::testing::Types<SimPlayersSide, DesktopPlayersSide>;
TYPED_TEST_SUITE(MediaPlayersContract, MediaPlayersSides, testing::SideNames);

TYPED_TEST(MediaPlayersContract, PlayersAreListedWithTheirNamesPlayingOnesFirstThenTheNewest)
{
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Paused", 0.5));
    ASSERT_TRUE(this->side->start("spotify", "Spotify", "spotify", "Playing", 0.5));
    ASSERT_TRUE(this->side->start("vlc", "VLC media player", "vlc", "Stopped", 0.5));

    const std::vector<MediaPlayer> players = this->listed();
    EXPECT_EQ(busNames(players),
              (std::vector<QString>{busNameOf("spotify"), busNameOf("vlc"), busNameOf("rhythmbox")}));
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0], (MediaPlayer{busNameOf("spotify"), "Spotify", "spotify", "Playing"}));
    EXPECT_EQ(players[2].identity, QStringLiteral("Rhythmbox"));
    EXPECT_EQ(players[2].desktopEntry, QStringLiteral("org.gnome.Rhythmbox3"));
}

TYPED_TEST(MediaPlayersContract, TheTransportCommandsReachThePlayer)
{
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.5));
    MediaPlayers& players = this->side->subject();
    for (const MediaPlayerCommand command : {MediaPlayerCommand::pause, MediaPlayerCommand::play,
                                             MediaPlayerCommand::next, MediaPlayerCommand::previous})
        EXPECT_TRUE(waitForTaskResult(players.send(busNameOf("rhythmbox"), command)).ok());
    EXPECT_EQ(this->side->received("rhythmbox"), (QStringList{"Pause", "Play", "Next", "Previous"}));
    const MediaPlayerReply<QString> status =
        waitForTaskResult(players.playbackStatus(busNameOf("rhythmbox")));
    EXPECT_EQ(status.value, QStringLiteral("Playing"));
}

TYPED_TEST(MediaPlayersContract, TheVolumeReadsAndWritesOnAScaleOfOneHundred)
{
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.42));
    MediaPlayers& players = this->side->subject();
    const MediaPlayerReply<double> read = waitForTaskResult(players.volumePercent(busNameOf("rhythmbox")));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_NEAR(*read.value, 42.0, 1e-9);
    EXPECT_TRUE(waitForTaskResult(players.setVolumePercent(busNameOf("rhythmbox"), 30)).ok());
    EXPECT_EQ(this->side->received("rhythmbox"), (QStringList{"Volume=0.3"}));
}

TYPED_TEST(MediaPlayersContract, APlayerThatQuitAnswersWithTheBusError)
{
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.5));
    this->side->quit("rhythmbox");
    EXPECT_TRUE(waitUntil([&] { return this->listed().empty(); }));
    const MediaPlayerReply<bool> sent =
        waitForTaskResult(this->side->subject().send(busNameOf("rhythmbox"), MediaPlayerCommand::pause));
    EXPECT_FALSE(sent.ok());
    EXPECT_THAT(sent.error.toStdString(), ::testing::HasSubstr("org.mpris.MediaPlayer2.rhythmbox"));
}

TYPED_TEST(MediaPlayersContract, AVolumeThatIsNoNumberIsAnError)
{
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.5));
    this->side->breakVolume("rhythmbox");
    const MediaPlayerReply<double> read =
        waitForTaskResult(this->side->subject().volumePercent(busNameOf("rhythmbox")));
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error, QStringLiteral("The player's volume is not a number."));
}

TYPED_TEST(MediaPlayersContract, ComingAndGoingIsAnnounced)
{
    QSignalSpy changes(&this->side->subject(), &MediaPlayers::playersChanged);
    ASSERT_TRUE(this->side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.5));
    ASSERT_TRUE(waitUntil([&] { return changes.count() >= 1; }));
    const int afterStart = int(changes.count());
    this->side->quit("rhythmbox");
    EXPECT_TRUE(waitUntil([&] { return changes.count() > afterStart; }));
}

// What only the bus has: a player that starts playing by itself moves to the front.

class DesktopMediaPlayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = DesktopPlayersSide::skipReason())
            GTEST_SKIP() << *reason;
        side = std::make_unique<DesktopPlayersSide>();
        ASSERT_EQ(side->problem(), "");
    }

    std::unique_ptr<DesktopPlayersSide> side;
};

TEST_F(DesktopMediaPlayersTest, APlayerThatLastStartedPlayingComesFirstAmongThePaused)
{
    ASSERT_TRUE(side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Paused", 0.5));
    ASSERT_TRUE(side->start("vlc", "VLC media player", "vlc", "Paused", 0.5));
    ASSERT_EQ(busNames(waitForTaskResult(side->players->players())).front(), busNameOf("vlc"));

    side->standIn("rhythmbox").setPlaybackStatus(QStringLiteral("Playing"));
    side->standIn("rhythmbox").playbackStatus = QStringLiteral("Paused");
    // The signal arrives before the answer to a call sent after it.
    EXPECT_TRUE(waitUntil([&] {
        return busNames(waitForTaskResult(side->players->players())).front() == busNameOf("rhythmbox");
    }));
}

TEST_F(DesktopMediaPlayersTest, APlayerThatNeverAnswersFailsTheCallInsteadOfHoldingIt)
{
    ASSERT_TRUE(side->start("rhythmbox", "Rhythmbox", "org.gnome.Rhythmbox3", "Playing", 0.5));
    side->standIn("rhythmbox").hung = true;
    const MediaPlayerReply<bool> sent =
        waitForTaskResult(side->players->send(busNameOf("rhythmbox"), MediaPlayerCommand::pause));
    EXPECT_FALSE(sent.ok());
    EXPECT_FALSE(sent.error.isEmpty());
    EXPECT_EQ(side->standIn("rhythmbox").received, QStringList{"Pause"});
}

} // namespace
} // namespace plumora
