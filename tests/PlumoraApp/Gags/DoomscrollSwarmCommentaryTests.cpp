#include "PlumoraApp/Gags/DoomscrollSwarmFixture.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

// The swarm's line in the figure's bubble: when it shows, what it never takes from another
// feature, and what keeps it up while the clones are in.

namespace plumora::testing {
namespace {

TEST_F(DoomscrollSwarm, TheCommentaryShowsOnceTheClonesAreInAndTheRunEndsAfterTheirExit)
{
    random.scripted = {0.5};
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    swarm().noteEntrancesStarted();
    // The clock moves in 50 ms steps: each wait stops short of, or just past, its mark.
    run(4.1);
    EXPECT_FALSE(bubble());
    run(0.3);
    EXPECT_EQ(bubble(), QStringLiteral("One more short and we move in permanently."));
    run(11 + 4.14 - 0.6);
    EXPECT_TRUE(swarm().swarming());
    run(0.4);
    EXPECT_FALSE(swarm().swarming());
    EXPECT_FALSE(bubble()) << "its own line goes with the run";
    EXPECT_EQ(swarmMessages(),
              (std::vector<QString>{"doomscroll_swarm_started:8", "doomscroll_swarm_completed:elapsed"}))
        << "the timeline ran once";
}

TEST_F(DoomscrollSwarm, AnotherFeaturesBubbleIsNeverReplacedNorRemoved)
{
    stage().setDesktopPresenceMessage(QStringLiteral("Water break!"));
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    run(5);
    EXPECT_EQ(bubble(), QStringLiteral("Water break!"));
    EXPECT_FALSE(swarm().installedCommentary());
    run(20);
    EXPECT_FALSE(swarm().swarming());
    EXPECT_EQ(bubble(), QStringLiteral("Water break!"));

    // A line of its own replaced meanwhile stays when the run is cancelled.
    stage().setDesktopPresenceMessage(std::nullopt);
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    run(5);
    ASSERT_TRUE(swarm().installedCommentary());
    stage().setDesktopPresenceMessage(QStringLiteral("Hello there"));
    cancelAll();
    EXPECT_EQ(bubble(), QStringLiteral("Hello there"));
    EXPECT_EQ(swarmMessages().back(), QStringLiteral("doomscroll_swarm_completed:cancelled"));
}

TEST_F(DoomscrollSwarm, TheCommentaryTakesTheBubbleOnceAnotherLineGoesWhileTheClonesAreIn)
{
    random.scripted = {0.5};
    const QString line = QStringLiteral("One more short and we move in permanently.");
    stage().setDesktopPresenceMessage(QStringLiteral("Water break!"));
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    run(6);
    EXPECT_EQ(bubble(), QStringLiteral("Water break!"));

    // Cleared and taken again in one go: the newer line is another feature's too.
    stage().setDesktopPresenceMessage(std::nullopt);
    stage().setDesktopPresenceMessage(QStringLiteral("Hello there"));
    run(0.1);
    EXPECT_EQ(bubble(), QStringLiteral("Hello there"));

    const std::optional<QDateTime> heldBefore = stage().desktopInteractionHoldUntil();
    stage().setDesktopPresenceMessage(std::nullopt);
    run(0.1);
    EXPECT_EQ(bubble(), line) << "the free bubble is the commentary's";
    const std::optional<QDateTime> held = stage().desktopInteractionHoldUntil();
    ASSERT_TRUE(held);
    EXPECT_GT(*held, clock.now().addSecs(10)) << "held until the clones have run off";

    // Cancelled, the run gives back the part of the hold its line took.
    swarm().cancelIfActive();
    EXPECT_FALSE(bubble());
    EXPECT_EQ(stage().desktopInteractionHoldUntil(), heldBefore);
}

TEST_F(DoomscrollSwarm, ALineThatGoesOnlyAsTheClonesRunOffLeavesTheCommentaryUnsaid)
{
    stage().setDesktopPresenceMessage(QStringLiteral("Water break!"));
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    run(4.2 + DoomscrollSwarmSession::hold + 0.5);
    ASSERT_TRUE(swarm().swarming());
    stage().setDesktopPresenceMessage(std::nullopt);
    run(0.5);
    EXPECT_FALSE(bubble());
    EXPECT_FALSE(swarm().installedCommentary());
}

// The figure's roaming goes on beside the swarm, and its next pass (as the panel with the Swarm
// tile closes) clears a bubble that nothing holds: the commentary stays up all the same.
struct PanelDuringTheCommentary
{
    const char* name;
    // Seconds after the entrances start; the commentary is due after 4.14.
    double panelClosesAfter;
};

class DoomscrollSwarmCommentaryBesideRoaming : public DoomscrollSwarm,
                                               public ::testing::WithParamInterface<PanelDuringTheCommentary>
{
};

TEST_P(DoomscrollSwarmCommentaryBesideRoaming, TheCommentaryStaysUpWhileTheClonesAreIn)
{
    autonomy().startDesktopRoaming();
    run(10);
    MenuRoutingModel& menu = *model->menuParts().menu;
    menu.setMenuPresented(true);
    run(1);
    random.scripted = {0.5};
    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    // From the entrances until the clones have run off, the panel closing on its way.
    std::optional<QString> line;
    double shown = 0;
    for (double spent = 0; swarm().swarming() && spent < 30; spent += 0.05) {
        if (spent >= GetParam().panelClosesAfter)
            menu.setMenuPresented(false);
        if (line) {
            ASSERT_EQ(bubble(), line) << shown << " s after it showed";
            shown += 0.05;
        } else {
            line = swarm().installedCommentary();
        }
        clock.advance(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(line) << "no commentary showed";
    EXPECT_GT(shown, DoomscrollSwarmSession::hold) << "the commentary went before the clones did";
    EXPECT_FALSE(bubble()) << "its own line goes with the run";
}

INSTANTIATE_TEST_SUITE_P(Swarm, DoomscrollSwarmCommentaryBesideRoaming,
                         ::testing::Values(PanelDuringTheCommentary{"closedJustBeforeIt", 3.9},
                                           PanelDuringTheCommentary{"closedJustAfterIt", 4.5},
                                           PanelDuringTheCommentary{"openThroughoutTheHold", 30}),
                         [](const ::testing::TestParamInfo<PanelDuringTheCommentary>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace plumora::testing
