#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Gags/DoomscrollSwarmFixture.h"
#include "PlumoraApp/Gags/DoomscrollSwarmFrame.h"
#include "PlumoraApp/Gags/DoomscrollSwarmLayerModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h"
#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/Fixtures.h"

#include <numbers>

namespace plumora::testing {
namespace {

namespace Casting = DoomscrollSwarmCasting;
using Member = Casting::Member;
using LoopChoice = Casting::LoopChoice;

TEST(DoomscrollDetection, AFeedSiteOrItsSubdomainOrAKeywordTitleIsDoomscrollAndNothingElse)
{
    struct Row
    {
        const char* what;
        std::vector<BrowserTabSnapshot> tabs;
        std::optional<QString> windowTitle;
        bool doomscroll;
    };
    const std::vector<Row> rows{
        {"a subdomain of a feed site", {tab("Home", "https://m.youtube.com/watch?v=1", true)}, {}, true},
        {"the site itself, in capitals", {tab("Home", "https://X.COM/home", true)}, {}, true},
        {"the former name", {tab("Home", "https://mobile.twitter.com/", true)}, {}, true},
        {"a host ending in the same letters", {tab("News", "https://notyoutube.com/", true)}, {}, false},
        {"a host ending in the letters, a keyword title",
         {tab("YouTube fans", "https://notyoutube.com/")},
         {},
         true},
        {"a tab without an address titled TikTok", {tab("My TikTok feed", std::nullopt, true)}, {}, true},
        {"the window title names it",
         {tab("Feed", "https://example.org/")},
         QStringLiteral("Instagram — Firefox"),
         true},
        {"the active tab decides, not the first",
         {tab("Shorts", "https://youtube.com/shorts"), tab("Mail", "https://mail.example.org/", true)},
         {},
         false},
        {"with none active the first decides",
         {tab("Reels", "https://www.instagram.com/reels"), tab("Mail", "https://mail.example.org/")},
         {},
         true},
        {"no tabs, whatever the window says", {}, QStringLiteral("YouTube"), false},
        {"an unrelated page",
         {tab("Docs", "https://docs.example.org/", true)},
         QStringLiteral("Docs"),
         false}};
    for (const Row& row : rows)
        EXPECT_EQ(Casting::isDoomscroll(snapshotAt(0, row.tabs, row.windowTitle)), row.doomscroll)
            << row.what;
}

// Two intro clips (B listed before A), a walk, a wave, a happy reaction, a dance, a sit loop and
// an idle cycle of [b, c, d], as the fire gathers them.
struct CastInputs
{
    QStringList backflips{QStringLiteral("flip_A"), QStringLiteral("flip_B")};
    std::vector<LoopChoice> loops{{std::nullopt, QStringLiteral("dance"), {}},
                                  {QStringLiteral("sit_in"), QStringLiteral("sit_loop"), {}},
                                  {std::nullopt, QStringLiteral("b"), {"b", "c", "d"}}};
    std::optional<QString> walk = QStringLiteral("walk");
    std::optional<QString> wave = QStringLiteral("wave");
    std::optional<QString> happy = QStringLiteral("happy");
    std::optional<LoopChoice> videogame =
        LoopChoice{QStringLiteral("game_in"), QStringLiteral("game_loop"), {}};
    std::vector<LoopChoice> scuba;

    std::vector<Member> cast() const
    {
        return Casting::buildMembers(backflips, loops, walk, wave, happy, videogame, scuba);
    }
};

TEST(DoomscrollCasting, BackflippersAlternateTheIntrosAroundTheTwoWalkers)
{
    const std::vector<Member> members = CastInputs{}.cast();
    ASSERT_EQ(members.size(), 8u);
    QStringList intros;
    for (const Member& member : members)
        intros.append(member.introClip);
    EXPECT_EQ(intros,
              (QStringList{"walk", "flip_B", "flip_A", "walk", "flip_A", "flip_B", "flip_A", "flip_B"}));
    EXPECT_EQ(members[0].entryStyle, Member::EntryStyle::walk);
    EXPECT_EQ(members[3].levelFraction, 0) << "a walker stands on the floor";
    EXPECT_EQ(members[4].levelFraction, 0.62);
    EXPECT_FALSE(members[3].entersFromLeft);
    EXPECT_DOUBLE_EQ(members[7].entryDelay, 2.45);
    EXPECT_DOUBLE_EQ(members[7].exitDelay, 1.54);

    CastInputs noWalk;
    noWalk.walk.reset();
    const std::vector<Member> flipping = noWalk.cast();
    EXPECT_EQ(flipping[3].entryStyle, Member::EntryStyle::backflip);
    EXPECT_EQ(flipping[3].introClip, QStringLiteral("flip_B"));
    EXPECT_EQ(flipping[3].levelFraction, 0) << "member 3 backflips onto the floor from the right";
}

TEST(DoomscrollCasting, TheSpecialSlotsWaveGameAndCycleAndTheCycleIsRotatedByIndex)
{
    const std::vector<Member> members = CastInputs{}.cast();
    // Member 7 takes the idle cycle with the wave and the happy landing first: [c, d, b].
    EXPECT_EQ(members[7].idleCycle, (QStringList{"c", "d", "b"}));
    EXPECT_EQ(members[7].preLoopClips, (QStringList{"wave", "happy"}));
    // Member 5 plays the video game.
    EXPECT_EQ(members[5].loopClip, QStringLiteral("game_loop"));
    EXPECT_EQ(members[5].preLoopClips, (QStringList{"game_in"}));
    // Member 2's base choice is the idle cycle: it waves first, its cycle rotated by 2.
    EXPECT_EQ(members[2].preLoopClips, (QStringList{"wave"}));
    EXPECT_EQ(members[2].idleCycle, (QStringList{"d", "b", "c"}));
    // Member 1 sits, with the sit's way in first; member 4 sits too.
    EXPECT_EQ(members[1].loopClip, QStringLiteral("sit_loop"));
    EXPECT_EQ(members[1].preLoopClips, (QStringList{"sit_in"}));
    EXPECT_EQ(members[3].loopClip, QStringLiteral("dance"));
    EXPECT_TRUE(members[3].idleCycle.isEmpty());

    CastInputs bare;
    bare.loops.clear();
    bare.videogame.reset();
    for (const Member& member : bare.cast())
        EXPECT_EQ(member.loopClip, member.introClip) << "without loop choices each loops its own intro";
}

TEST(DoomscrollCasting, ScubaClipsReplaceTheWholeCast)
{
    CastInputs inputs;
    inputs.scuba = {{std::nullopt, QStringLiteral("scuba_A"), {}},
                    {std::nullopt, QStringLiteral("scuba_B"), {}}};
    for (const Member& member : inputs.cast()) {
        EXPECT_EQ(member.loopClip, member.id % 2 ? QStringLiteral("scuba_B") : QStringLiteral("scuba_A"));
        EXPECT_TRUE(member.preLoopClips.isEmpty()) << member.id;
        EXPECT_TRUE(member.idleCycle.isEmpty()) << member.id;
    }
}

TEST(DoomscrollCasting, RotationWrapsAndLeavesShortListsAlone)
{
    const QStringList bcd{"b", "c", "d"};
    EXPECT_EQ(Casting::rotated(bcd, 3), bcd);
    EXPECT_EQ(Casting::rotated(bcd, 4), (QStringList{"c", "d", "b"}));
    EXPECT_EQ(Casting::rotated(bcd, 5), (QStringList{"d", "b", "c"}));
    EXPECT_EQ(Casting::rotated({"a"}, 7), QStringList{"a"});
}

TEST(DoomscrollCasting, TheStandardCastEntersIn4Point25AndLeavesIn4Point14)
{
    const std::vector<Member> members = CastInputs{}.cast();
    EXPECT_NEAR(Casting::lastEntrance(members), 4.25, 1e-9);
    EXPECT_NEAR(Casting::exitWindow(members), 4.14, 1e-9);
    EXPECT_NEAR(Casting::lastEntrance({}), 1.8, 1e-9);
    EXPECT_NEAR(Casting::exitWindow({}), 2.6, 1e-9);
}

TEST(DoomscrollFrame, ClonesAppearByTheirDelaysFlipInAnArcAndRunOffAtOneSpeed)
{
    const std::vector<Member> members = CastInputs{}.cast();
    const QSizeF stage(1000, 600);
    const QSizeF avatar(100, 100);
    std::vector<DoomscrollSwarmFrame::Placement> placed;
    for (const Member& member : members)
        placed.push_back(DoomscrollSwarmFrame::placement(member, stage, avatar, std::nullopt));
    const double exitStart = DoomscrollSwarmFrame::exitStart(members);
    const double longest = DoomscrollSwarmFrame::maxExitTravel(placed);
    const auto poseAt = [&](int id, double elapsed) {
        return DoomscrollSwarmFrame::pose(members[std::size_t(id)], placed[std::size_t(id)], stage, elapsed,
                                          exitStart, longest, true);
    };

    EXPECT_TRUE(poseAt(0, 0).visible);
    EXPECT_NEAR(poseAt(0, 0).origin.x(), -placed[0].size.width(), 1e-9)
        << "member 0 starts just off the left";
    EXPECT_FALSE(poseAt(7, 2.44).visible);
    EXPECT_TRUE(poseAt(7, 2.45).visible);

    // Member 1 backflips in from the right: at p 0.5 it has covered three quarters of the way.
    const double startX = stage.width();
    const double half = poseAt(1, 0.35 + 0.45).origin.x();
    EXPECT_NEAR((startX - half) / (startX - placed[1].origin.x()), 0.75, 1e-9);
    // The arc is highest at e = 0.5.
    const double peakP = 1 - std::sqrt(0.5);
    EXPECT_NEAR(poseAt(1, 0.35 + peakP * 0.9).origin.y(),
                placed[1].origin.y() - 0.45 * placed[1].size.height(), 1e-6);
    EXPECT_EQ(poseAt(1, 0.35 + 0.9).origin, placed[1].origin);
    // A walker is in place 2.4 s after its delay and never leaves the floor.
    EXPECT_EQ(poseAt(3, 1.05 + 1.2).origin.y(), placed[3].origin.y());
    EXPECT_EQ(poseAt(3, 1.05 + 2.4).origin, placed[3].origin);

    // The farthest runner reaches the edge 2.6 s after its own exit start; all run at one speed.
    int farthest = 0;
    for (int id = 0; id < 8; ++id)
        if (std::abs(placed[std::size_t(id)].exitTravel) == longest)
            farthest = id;
    const double ownStart = exitStart + members[std::size_t(farthest)].exitDelay;
    EXPECT_NEAR(poseAt(farthest, ownStart + 2.6).origin.x() - placed[std::size_t(farthest)].origin.x(),
                placed[std::size_t(farthest)].exitTravel, 1e-6);
    EXPECT_TRUE(poseAt(farthest, ownStart + 0.1).runningOff);
    EXPECT_FALSE(poseAt(farthest, ownStart).runningOff);
    EXPECT_GT(poseAt(0, exitStart + 1).origin.x(), placed[0].origin.x()) << "from the left, off to the right";
    EXPECT_LT(poseAt(1, exitStart + 1).origin.x(), placed[1].origin.x()) << "from the right, off to the left";
}

TEST(DoomscrollFrame, TheIdleCycleFillsAbout24SecondsAndTheQueueWaitsForEachClip)
{
    const QStringList cycle{"b", "c", "d"};
    EXPECT_EQ(DoomscrollSwarmFrame::idleCycleRepeats(cycle, {{"b", 1}, {"c", 1}, {"d", 2}}), 6);
    EXPECT_EQ(DoomscrollSwarmFrame::idleCycleRepeats(cycle, {{"b", 0.5}, {"c", 0.25}, {"d", 0.25}}), 10);
    EXPECT_EQ(DoomscrollSwarmFrame::idleCycleRepeats(cycle, {}), 1);

    Member walker;
    walker.entryStyle = Member::EntryStyle::walk;
    walker.introClip = QStringLiteral("walk");
    walker.preLoopClips = {QStringLiteral("wave")};
    walker.loopClip = QStringLiteral("dance");
    const NativeSpinePlayback playback = DoomscrollSwarmFrame::playback(walker, {{"wave", 1.5}});
    ASSERT_EQ(playback.tracks.size(), 1u);
    const NativeSpineTrackPlayback& track = playback.tracks.front();
    EXPECT_TRUE(track.loops) << "a walker's walk loops";
    EXPECT_EQ(track.queued,
              (std::vector<NativeSpineQueuedAnimation>{{"wave", false, 2.4f}, {"dance", true, 1.5f}}));

    Member flipper;
    flipper.introClip = QStringLiteral("flip");
    flipper.idleCycle = {QStringLiteral("c"), QStringLiteral("b")};
    const auto queued = DoomscrollSwarmFrame::playback(flipper, {{"c", 12}, {"b", 12}}).tracks.front().queued;
    EXPECT_EQ(queued,
              (std::vector<NativeSpineQueuedAnimation>{{"c", false, 0}, {"b", false, 12}, {"c", true, 12}}));
}

TEST_F(DoomscrollSwarm, ThreeMinutesOfFeedFireTheSwarmAtTheFirstSightingPastIt)
{
    for (double t = 0; t < 180; t += 20) {
        feed(t);
        EXPECT_FALSE(swarm().swarming()) << t;
    }
    EXPECT_EQ(swarm().phase().kind, DoomscrollSwarmSession::Phase::Kind::watching);
    EXPECT_EQ(swarm().phase().since, kWatchStart);
    feed(180);
    ASSERT_TRUE(swarm().swarming());
    EXPECT_EQ(swarmMessages(), (std::vector<QString>{"doomscroll_swarm_started:8"}));
    EXPECT_NEAR(stamp(), nowSeconds(), 0.01) << "an automatic fire stamps the cooldown";
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("doomscrollSwarm")));
    // The real pack's cast: backflips B and A, walkers, the video game and the run off.
    const DoomscrollSwarmSession::SwarmRun& run = swarm().phase().run;
    EXPECT_EQ(run.members[1].introClip, QStringLiteral("doru_backflip_B"));
    EXPECT_EQ(run.members[0].introClip, QStringLiteral("doru_walking_A_loop"));
    EXPECT_EQ(run.members[5].loopClip, QStringLiteral("doru_videogame_A_phase2_loopA"));
    EXPECT_EQ(run.members[7].idleCycle, (QStringList{"doru_idle_C", "doru_idle_D", "doru_idle_B"}));
    EXPECT_EQ(run.exitClip, QStringLiteral("doru_running_A_loop"));
    feed(200);
    EXPECT_TRUE(swarm().swarming()) << "snapshots are ignored while swarming";
}

TEST_F(DoomscrollSwarm, GapsOf25SecondsKeepTheWatchAndGapsOf26NeverFire)
{
    for (double t = 0; t <= 200; t += 25)
        feed(t);
    EXPECT_TRUE(swarm().swarming()) << "25 s apart is one watch";
    swarm().cancelIfActive();
    defaults->remove(DoomscrollSwarmSession::lastFiredKey);

    for (double t = 1000; t <= 1000 + 26 * 12; t += 26) {
        feed(t);
        EXPECT_FALSE(swarm().swarming()) << t;
    }
    EXPECT_EQ(swarm().phase().since, kWatchStart.addSecs(1000 + 26 * 12)) << "each gap starts the watch over";

    // Another tab ends the watch at once.
    swarm().noteContext(snapshotAt(2000, {tab("Docs", "https://docs.example.org/", true)}),
                        autonomy().gates());
    EXPECT_EQ(swarm().phase().kind, DoomscrollSwarmSession::Phase::Kind::idle);
}

TEST_F(DoomscrollSwarm, TheCooldownHoldsAutomaticFiresButNotTheDevelopersOwn)
{
    const double recent = nowSeconds() - 3600;
    defaults->setReal(DoomscrollSwarmSession::lastFiredKey, recent);
    for (double t = 0; t <= 240; t += 20)
        feed(t);
    EXPECT_FALSE(swarm().swarming());
    EXPECT_EQ(swarm().phase().kind, DoomscrollSwarmSession::Phase::Kind::watching) << "the watch stays";

    swarm().fireSwarm(true, autonomy().gates());
    EXPECT_TRUE(swarm().swarming());
    EXPECT_EQ(stamp(), recent) << "a developer fire leaves the stamp alone";
}

TEST_F(DoomscrollSwarm, AutomaticFiresNeedTheFlagAndNoReduceMotion)
{
    setFlag(PlumoraFeatureAvailability::visibleDisabled);
    for (double t = 0; t <= 200; t += 20)
        feed(t);
    EXPECT_FALSE(swarm().swarming());
    setFlag(PlumoraFeatureAvailability::enabled);
    dynamic_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceMotion(true);
    feed(220);
    EXPECT_FALSE(swarm().swarming());
    swarm().fireSwarm(true, autonomy().gates());
    EXPECT_FALSE(swarm().swarming());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Swarm is disabled while Reduce Motion is on"));
    dynamic_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceMotion(false);
    feed(240);
    EXPECT_TRUE(swarm().swarming()) << "the next sighting of the same watch tries again";
}

TEST_F(DoomscrollSwarm, ADeveloperFireOutsideTheDesktopOrWithAnotherPackSaysWhy)
{
    selectAndLoad(pebblePack());
    swarm().fireSwarm(true, autonomy().gates());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("The swarm is a Doru Doru exclusive for now"));
    selectAndLoad(doruTestPack());
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    swarm().fireSwarm(true, autonomy().gates());
    EXPECT_FALSE(swarm().swarming());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Move ") + model->companionParts().desktopChat->companionName() +
                  QStringLiteral(" to the desktop to test the swarm"));
    EXPECT_TRUE(swarmMessages().empty()) << "a refused fire records nothing";
}

TEST_F(DoomscrollSwarm, WithoutItsLayerTheGuardEndsTheRunAfter49Point39Seconds)
{
    swarm().fireSwarm(true, autonomy().gates());
    ASSERT_TRUE(swarm().swarming());
    run(49.3);
    EXPECT_TRUE(swarm().swarming());
    run(0.15);
    EXPECT_FALSE(swarm().swarming());
    EXPECT_EQ(swarmMessages(),
              (std::vector<QString>{"doomscroll_swarm_started:8", "doomscroll_swarm_completed:elapsed"}));
    EXPECT_FALSE(bubble()) << "no commentary without entrances";
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("doomscrollSwarm")));
}

TEST_F(DoomscrollSwarm, CancelAllEndsARunWithItsLineAndDropsAWatchSilently)
{
    feed(0);
    cancelAll();
    EXPECT_EQ(swarm().phase().kind, DoomscrollSwarmSession::Phase::Kind::idle);
    EXPECT_TRUE(swarmMessages().empty());

    swarm().fireSwarm(true, autonomy().gates());
    swarm().noteEntrancesStarted();
    run(5);
    ASSERT_TRUE(bubble());
    cancelAll();
    EXPECT_FALSE(swarm().swarming());
    EXPECT_FALSE(bubble());
    run(30);
    EXPECT_EQ(swarmMessages(),
              (std::vector<QString>{"doomscroll_swarm_started:8", "doomscroll_swarm_completed:cancelled"}));
}

TEST_F(DoomscrollSwarm, TheContextTheDesktopAppliesFeedsTheWatch)
{
    ContextSnapshot snapshot = feedAt(0);
    snapshot.capturedAt = clock.now();
    model->desktopAutonomyParts().desktopContext->applyContextSnapshot(snapshot, std::nullopt, false);
    EXPECT_EQ(swarm().phase().kind, DoomscrollSwarmSession::Phase::Kind::watching);
}

TEST_F(DoomscrollSwarm, TheSwarmTileFiresADeveloperRun)
{
    DeveloperRuntimeCardModel& card = *model->menuPagesSubsystemParts().developer->runtimeCard;
    int index = 0;
    while (developerRuntimeTiles[std::size_t(index)].action != DeveloperRuntimeAction::swarm)
        ++index;
    EXPECT_EQ(card.tiles()[index].identifier, QStringLiteral("dev.swarm.trigger"));
    EXPECT_EQ(card.tiles()[index].label, QStringLiteral("Swarm"));
    EXPECT_EQ(developerRuntimeTiles[std::size_t(index) + 1].action, DeveloperRuntimeAction::brainrot)
        << "next to the Brainrot tile";
    card.activateTile(index);
    EXPECT_TRUE(swarm().swarming());
    EXPECT_EQ(stamp(), 0);
}

TEST_F(DoomscrollSwarm, TheLayerBuildsEightClonesOffTheMainThreadAndStartsTheEntrances)
{
    DoomscrollSwarmLayerModel& layer = *model->gagsParts().doomscrollSwarmLayer;
    layer.show({1000, 600}, {120, 120});
    EXPECT_EQ(layer.memberCount(), 0) << "nothing to show before a run";
    swarm().fireSwarm(true, autonomy().gates());
    layer.show({1000, 600}, {120, 120});
    ASSERT_TRUE(settleWorkers([&] { return swarm().entrancesStarted(); }));
    EXPECT_EQ(layer.memberCount(), 8);
    EXPECT_TRUE(layer.memberView(0, 0).visible);
    EXPECT_FALSE(layer.memberView(7, 2.4).visible);
    EXPECT_NEAR(layer.memberView(7, 2.5).width, 120 * 0.92, 1e-9);
    EXPECT_EQ(layer.memberUpdate(7, false).value(QStringLiteral("facing")).toString(),
              QStringLiteral("left"));
    EXPECT_EQ(layer.memberUpdate(0, true).value(QStringLiteral("animationName")).toString(),
              QStringLiteral("doru_running_A_loop"));
    cancelAll();
    EXPECT_EQ(layer.memberCount(), 0) << "the clones go with the run";
}

TEST_F(DoomscrollSwarm, ALayerThatGoesWhileBuildingDropsTheBuild)
{
    DoomscrollSwarmLayerModel& layer = *model->gagsParts().doomscrollSwarmLayer;
    swarm().fireSwarm(true, autonomy().gates());
    layer.show({1000, 600}, {120, 120});
    layer.hide();
    // The worker's result arrives and is dropped; the guard will end the run.
    EXPECT_FALSE(waitUntil([&] { return swarm().entrancesStarted(); }, std::chrono::seconds(3)));
    EXPECT_EQ(layer.memberCount(), 0);
}

TEST_F(DoomscrollSwarm, TheScubaPackLoopsScubaClipsEverywhere)
{
    selectAndLoad(CompanionPackFolderReader::readPack(
        buildPath(QStringLiteral("test-resources/scuba/CompanionPacks/Doru")), CompanionPackSource::bundled));
    swarm().fireSwarm(true, autonomy().gates());
    ASSERT_TRUE(swarm().swarming());
    for (const Member& member : swarm().phase().run.members) {
        EXPECT_TRUE(member.loopClip.contains(QStringLiteral("scuba"))) << member.id;
        EXPECT_TRUE(member.preLoopClips.isEmpty()) << member.id;
    }
    // Its sound plays once the clones are in, and stops with the run.
    OneShotPackAudioPlayer* scubaAudio = model->gagsParts().swarmScubaAudio.get();
    ASSERT_NE(scubaAudio, nullptr);
    swarm().noteEntrancesStarted();
    run(4.4);
    EXPECT_TRUE(scubaAudio->hasPlayer());
    cancelAll();
    EXPECT_FALSE(scubaAudio->hasPlayer());
}

} // namespace
} // namespace plumora::testing
