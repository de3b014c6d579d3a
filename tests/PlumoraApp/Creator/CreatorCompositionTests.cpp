#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace plumora::testing {
namespace {

CompanionPack mopwellPack(const QString& id = QStringLiteral("mopwell"))
{
    CompanionPack read = CompanionPackFolderReader::readPack(
        testPackCatalogFolder() + QStringLiteral("/Mopwell"), CompanionPackSource::bundled);
    if (id == read.id())
        return read;
    CompanionPackManifest manifest = read.manifest();
    manifest.id = id;
    return CompanionPack(manifest, CompanionPackSource::bundled, read.rootURL());
}

// The creator studio as the production composition builds it: the Sim desktop, a virtual clock
// and the cleaning-family pack with its real scene standing on the desktop. Roaming is not
// started, so nothing but the creator moves the figure.
class CreatorComposition : public AppModelTestEnvironment
{
protected:
    CreatorComposition()
    {
        model = std::make_unique<AppModel>(environment());
        loadPackWithScene(scene(), mopwellPack());
    }

    // A signed-in user reaches every tab.
    void openCreatorTab()
    {
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->menuParts().menu->setActiveMenuTab(PlumoraMenuTab::creator);
        ASSERT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::creator);
    }
    CreatorParts& creator() { return *model->creatorSubsystemParts().studio; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    AppSettingsModel& settings() { return *model->settingsParts().settings; }
    QString status() { return model->settingsParts().status->statusMessage(); }
    double progress() { return stage().currentDesktopProgress(clock.now()); }
    std::optional<QString> base()
    {
        return model->desktopSubsystemParts()
            .locomotion->desktopLocomotion->currentDesktopBaseAnimationName();
    }
    void advance(double value)
    {
        // Small steps, so every routine's timers fire in their order.
        for (double done = 0; done < value - 1e-9; done += 0.01)
            clock.advance(seconds(std::min(0.01, value - done)));
    }
    // An editor window whose top edge spans about 0.35 ... 0.62 of the stage; its platform id.
    QString openWindow()
    {
        model->desktopSubsystemParts().locomotion->desktopSpatialCatalog->startSpatialCatalog();
        WindowListEntry window;
        window.windowID = 321;
        // A live process that is not this program.
        window.ownerProcessID = std::int32_t(::getppid());
        window.ownerBundleIdentifier = QStringLiteral("org.example.Editor");
        window.ownerApplicationName = QStringLiteral("Editor");
        window.title = QStringLiteral("a window");
        window.frame = QRectF(500, 300, 400, 300);
        static_cast<SimWindowListSource*>(platform.windowList.get())->setWindows({window});
        const auto& platforms = stage().desktopWalkablePlatforms();
        return platforms.empty() ? QString() : platforms.front().id;
    }
    std::vector<QString> eventIDs(const std::vector<CreatorEventChoice>& choices)
    {
        std::vector<QString> ids;
        for (const auto& choice : choices)
            ids.push_back(choice.id);
        return ids;
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(CreatorComposition, TheStudioIsAvailableByDefaultAndFollowsItsFlag)
{
    EXPECT_TRUE(creator().choices->creatorStudioEnabled());
    int changes = 0;
    QObject::connect(creator().choices.get(), &CreatorStudioChoices::creatorStudioEnabledChanged,
                     [&changes] { ++changes; });
    PlumoraFeatureFlags flags = settings().featureFlags();
    flags.creatorStudio = PlumoraFeatureAvailability::visibleDisabled;
    settings().setFeatureFlags(flags);
    EXPECT_FALSE(creator().choices->creatorStudioEnabled());
    EXPECT_EQ(changes, 1);
}

TEST_F(CreatorComposition, EventChoicesListTheScenesSpecialEventsAndOnlyAGagPackGetsGags)
{
    EXPECT_EQ(eventIDs(creator().choices->creatorEventChoices()),
              (std::vector<QString>{"special.mopwell_dancing_A_loop", "special.mopwell_happy_A",
                                    "special.mopwell_waving_A", "special.mopwell_siren_A",
                                    "special.mopwell_vacuum_suck_A", "special.mopwell_dance_67_A"}));

    loadPackWithScene(scene(), mopwellPack(QStringLiteral("doru")));
    EXPECT_EQ(eventIDs(creator().choices->creatorEventChoices()),
              (std::vector<QString>{"special.mopwell_dancing_A_loop", "special.mopwell_happy_A",
                                    "special.mopwell_waving_A", "special.mopwell_dance_67_A", "gag.vacuum",
                                    "gag.swarm", "gag.call", "gag.giantPeek", "gag.glitch", "gag.siren",
                                    "gag.jobChase"}))
        << "the siren and vacuum clips go through their gags";
    EXPECT_EQ(creator().choices->creatorQueueEventChoices().size(), 4u) << "the queue never holds a gag";
}

TEST_F(CreatorComposition, TheGagChoicesStartTheirGagsAsDeveloperStarts)
{
    loadPackWithScene(scene(),
                      CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Doru"),
                                                          CompanionPackSource::bundled));
    const std::vector<QString> ids = eventIDs(creator().choices->creatorEventChoices());
    const auto call = std::find(ids.begin(), ids.end(), QStringLiteral("gag.call"));
    ASSERT_NE(call, ids.end());
    EXPECT_EQ(std::vector<QString>(call, ids.end()),
              (std::vector<QString>{"gag.call", "gag.giantPeek", "gag.glitch", "gag.siren", "gag.jobChase"}));

    // A developer start needs no left edge: the figure stands in the middle.
    stage().setDesktopCompanionProgress(0.5);
    DoruCallSession& doruCall = *model->gagsParts().doruCall;
    creator().operations->creatorTriggerGag(CreatorGagEvent::call);
    EXPECT_TRUE(doruCall.calling());
    doruCall.endFromUserTap();
    ASSERT_FALSE(doruCall.calling());

    DoruGlitchSession& glitch = *model->gagsParts().doruGlitch;
    creator().operations->creatorTriggerGag(CreatorGagEvent::glitch);
    EXPECT_TRUE(glitch.active());
    advance(30);
    EXPECT_FALSE(glitch.active()) << "the glitch ran its course";

    DoruJobChaseSession& chase = *model->gagsParts().doruJobChase;
    creator().operations->creatorTriggerGag(CreatorGagEvent::jobChase);
    EXPECT_TRUE(chase.active());
    model->desktopSubsystemParts().locomotion->desktopGags->cancelActiveDesktopGags();

    DoruPeekSession& peek = *model->gagsParts().doruPeek;
    int panelCloses = 0;
    QObject::connect(&peek, &DoruPeekSession::menuPanelCloseRequested, [&panelCloses] { ++panelCloses; });
    creator().operations->creatorTriggerGag(CreatorGagEvent::giantPeek);
    EXPECT_TRUE(peek.active());
    EXPECT_EQ(panelCloses, 1) << "the panel closes first";
    model->desktopSubsystemParts().locomotion->desktopGags->cancelActiveDesktopGags();

    DoomscrollSwarmSession& swarm = *model->gagsParts().doomscrollSwarm;
    creator().operations->creatorTriggerGag(CreatorGagEvent::swarm);
    EXPECT_TRUE(swarm.swarming());
    model->desktopSubsystemParts().locomotion->desktopGags->cancelActiveDesktopGags();
    EXPECT_FALSE(swarm.swarming());
}

TEST_F(CreatorComposition, AGagTheCompanionCannotPerformStartsNothing)
{
    // The cleaning pack under the gag pack's id has no call or glitch clips.
    loadPackWithScene(scene(), mopwellPack(QStringLiteral("doru")));
    creator().operations->creatorTriggerGag(CreatorGagEvent::call);
    creator().operations->creatorTriggerGag(CreatorGagEvent::glitch);
    EXPECT_FALSE(model->gagsParts().doruCall->calling());
    EXPECT_FALSE(model->gagsParts().doruGlitch->active());
}

TEST_F(CreatorComposition, TheSittingActivityIsMadeFromTheFirstSitVariant)
{
    const auto sitting = creator().choices->creatorActivityDescriptor(QStringLiteral("sitting"));
    ASSERT_TRUE(sitting);
    EXPECT_EQ(sitting->phase1, QStringLiteral("mopwell_sitting_A_phase1"));
    EXPECT_FALSE(creator().choices->creatorActivityDescriptor(QStringLiteral("Sitting"))) << "case-sensitive";
}

TEST_F(CreatorComposition, WithoutADelayTheActionRunsInsideTheTrigger)
{
    bool ran = false;
    creator().trigger->creatorPerform([&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
}

TEST_F(CreatorComposition, ASecondTriggerDuringTheCountdownReplacesTheFirst)
{
    autonomy().creatorRun().setCreatorTriggerDelaySeconds(3);
    std::vector<int> ran;
    creator().trigger->creatorPerform([&ran] { ran.push_back(1); });
    advance(1);
    creator().trigger->creatorPerform([&ran] { ran.push_back(2); });
    EXPECT_TRUE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
    advance(2.9);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
    advance(0.2);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_FALSE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
}

TEST_F(CreatorComposition, ACancelledCountdownOrAnotherPackDropsTheAction)
{
    autonomy().creatorRun().setCreatorTriggerDelaySeconds(2);
    bool ran = false;
    creator().trigger->creatorPerform([&ran] { ran = true; });
    creator().trigger->creatorCancelPendingDelayedTrigger();
    EXPECT_FALSE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
    advance(3);
    EXPECT_FALSE(ran);

    creator().trigger->creatorPerform([&ran] { ran = true; });
    loadPackWithScene(scene(), mopwellPack(QStringLiteral("doru")));
    advance(3);
    EXPECT_FALSE(ran) << "the pack changed during the countdown";
    EXPECT_FALSE(autonomy().creatorRun().creatorTriggerCountdownIsActive());
}

TEST_F(CreatorComposition, AnUnavailableStudioIgnoresTriggers)
{
    PlumoraFeatureFlags flags = settings().featureFlags();
    flags.creatorStudio = PlumoraFeatureAvailability::off;
    settings().setFeatureFlags(flags);
    bool ran = false;
    creator().trigger->creatorPerform([&ran] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(CreatorComposition, AQueuePlaysInOrderAndAutonomyResumesAfter)
{
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue({
        E{QUuid::createUuid(), E::Animation{QStringLiteral("mopwell_mouth_aa")}},
        E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}},
        E{QUuid::createUuid(), E::Animation{QStringLiteral("no_such_clip")}},
    });
    EXPECT_TRUE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_TRUE(autonomy().gates().shouldSuspendDesktopAutonomy(true))
        << "autonomy waits while the queue plays";
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_mouth_aa")));
    advance(0.33);
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_mouth_aa")))
        << "a 0.1 s clip holds the queue for 0.34 s";
    advance(0.02);
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_happy_A")));
    EXPECT_EQ(scene().state().lastEmote, QStringLiteral("playful"));
    advance(1.5);
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, ReplayingKeepsTheFlagUntilTheNewQueueEnds)
{
    using E = CreatorQueueEntry;
    const std::vector<E> queue{E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}}};
    creator().queuePlayer->creatorPlayQueue(queue);
    advance(1);
    QSignalSpy flag(&autonomy().creatorRun(), &DesktopCreatorRun::creatorQueueIsPlayingChanged);
    creator().queuePlayer->creatorPlayQueue(queue);
    advance(0.6);
    EXPECT_EQ(flag.count(), 0);
    EXPECT_TRUE(autonomy().creatorRun().creatorQueueIsPlaying()) << "the old queue's end clears nothing";
    advance(1);
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
}

TEST_F(CreatorComposition, TheQueueRefusesInTheNotch)
{
    scene().updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue(
        {E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}}});
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_TRUE(status().endsWith(QStringLiteral(" to the desktop to play the queue")))
        << status().toStdString();
}

TEST_F(CreatorComposition, AWalkGoesToTheSpotAndHandsTheFigureBack)
{
    stage().setDesktopCompanionProgress(0.2);
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 1.0, CreatorMoveStyle::walk);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is walking over"))) << status().toStdString();
    EXPECT_TRUE(autonomy().creatorActivitySequenceID());
    advance(12);
    EXPECT_NEAR(progress(), 0.98, 1e-6);
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());

    const std::uint64_t before = stage().desktopMotionSequenceID();
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.97, CreatorMoveStyle::trot);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is already there"))) << status().toStdString();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before);
}

TEST_F(CreatorComposition, AJumpInPlaceHopsForItsShortestArc)
{
    stage().setDesktopCompanionProgress(0.5);
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.5, CreatorMoveStyle::jump);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is jumping over"))) << status().toStdString();
    EXPECT_TRUE(autonomy().creatorActivitySequenceID());
    advance(0.4);
    EXPECT_EQ(scene().state().lastEmote, QStringLiteral("jump")) << "the arc records the style";
    advance(0.5);
    EXPECT_TRUE(autonomy().creatorActivitySequenceID()) << "the hop takes 0.82 s";
    advance(1);
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, ASecondMoveSupersedesTheFirst)
{
    stage().setDesktopCompanionProgress(0.2);
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.9, CreatorMoveStyle::walk);
    advance(0.3);
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.02, CreatorMoveStyle::run);
    const auto second = autonomy().creatorActivitySequenceID();
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, stage().desktopMotionSequenceID());
    advance(12);
    EXPECT_NEAR(progress(), 0.02, 1e-6);
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, AClosedWindowIsReportedUnreachable)
{
    creator().moves->creatorMove(CreatorMoveTarget::Window{QStringLiteral("gone")}, 0.5,
                                 CreatorMoveStyle::leap);
    EXPECT_EQ(status(), QStringLiteral("that window isn't reachable right now — pick another target"));
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, ALeapLandsOnAWindowAndAWalkComesDownInAnArc)
{
    const QString window = openWindow();
    ASSERT_FALSE(window.isEmpty());
    WindowSnapTarget unplaced;
    unplaced.id = QStringLiteral("win:999:1");
    unplaced.ownerProcessID = 1;
    unplaced.isFrontmost = true;
    model->desktopSubsystemParts().locomotion->desktopSpatialCatalog->applySpatialCatalogChange(
        WindowSnapTargetChange::added(unplaced));
    const auto choices = creator().choices->creatorMoveWindowChoices();
    ASSERT_EQ(choices.size(), 1u) << "a target without a walkable platform is not offered";
    EXPECT_EQ(choices.front().title, QStringLiteral("Editor — a window · upper center"));

    stage().setDesktopCompanionProgress(0.1);
    creator().moves->creatorMove(CreatorMoveTarget::Window{window}, 0.5, CreatorMoveStyle::leap);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is leaping onto Editor"))) << status().toStdString();
    advance(4);
    EXPECT_EQ(stage().desktopActivePerchPlatformID(), std::optional<QString>(window));
    EXPECT_FALSE(autonomy().creatorActivitySequenceID()) << "autonomy is free once it landed";

    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.9, CreatorMoveStyle::walk);
    EXPECT_FALSE(stage().desktopActivePerchPlatformID());
    advance(0.4);
    EXPECT_EQ(scene().state().lastEmote, QStringLiteral("walk")) << "a perched figure leaves by an arc";
    advance(4);
    EXPECT_NEAR(progress(), 0.9, 1e-6);
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, AQueueEndingWithAJumpLeavesTheFigurePerched)
{
    const QString window = openWindow();
    ASSERT_FALSE(window.isEmpty());
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue(
        {E{QUuid::createUuid(), E::Jump{CreatorMoveStyle::jump, window, QStringLiteral("Editor")}}});
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is jumping onto Editor"))) << status().toStdString();
    advance(15);
    EXPECT_EQ(stage().desktopActivePerchPlatformID(), std::optional<QString>(window));
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
}

TEST_F(CreatorComposition, StoppingTheQueueDuringAJumpsLandingWaitEndsIt)
{
    const QString window = openWindow();
    ASSERT_FALSE(window.isEmpty());
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue({
        E{QUuid::createUuid(), E::Jump{CreatorMoveStyle::leap, window, QStringLiteral("Editor")}},
        E{QUuid::createUuid(), E::Animation{QStringLiteral("mopwell_happy_A")}},
    });
    advance(0.3);
    creator().trigger->creatorStopQueue();
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    advance(15);
    EXPECT_NE(base(), std::optional<QString>(QStringLiteral("mopwell_happy_A")))
        << "the queue went no further";
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
}

TEST_F(CreatorComposition, ASingleMoveOrAnActivityTakesTheFigureFromAPlayingQueue)
{
    using E = CreatorQueueEntry;
    const std::vector<E> queue{E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}},
                               E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}}};
    stage().setDesktopCompanionProgress(0.2);
    creator().queuePlayer->creatorPlayQueue(queue);
    creator().moves->creatorMove(CreatorMoveTarget::Floor{}, 0.6, CreatorMoveStyle::run);
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_TRUE(status().endsWith(QStringLiteral(" is running over"))) << status().toStdString();
    advance(10);

    creator().queuePlayer->creatorPlayQueue(queue);
    creator().activities->creatorStartActivity(QStringLiteral("sitting"));
    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_EQ(autonomy().creatorRun().creatorActivityFamilyID(),
              std::optional<QString>(QStringLiteral("sitting")));
}

TEST_F(CreatorComposition, TheTearDownWindsARunningActivityDownOnlyOnceTheStudioIsOff)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    openCreatorTab();
    creator().activities->creatorStartActivity(QStringLiteral("sitting"));
    advance(5);
    creator().operations->tearDownCreatorStudioIfUnavailable();
    EXPECT_EQ(autonomy().creatorRun().creatorActivityFamilyID(),
              std::optional<QString>(QStringLiteral("sitting")))
        << "nothing while the studio is available";
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::creator);

    PlumoraFeatureFlags flags = settings().featureFlags();
    flags.creatorStudio = PlumoraFeatureAvailability::off;
    settings().setFeatureFlags(flags);
    creator().operations->tearDownCreatorStudioIfUnavailable();
    EXPECT_FALSE(autonomy().creatorRun().creatorActivityFamilyID());
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_sitting_A_phase3")));
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::settings);
}

TEST_F(CreatorComposition, AQueuedJumpToAMissingWindowIsSkipped)
{
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue({
        E{QUuid::createUuid(),
          E::Jump{CreatorMoveStyle::jump, QStringLiteral("gone"), QStringLiteral("Notes")}},
        E{QUuid::createUuid(), E::Animation{QStringLiteral("mopwell_happy_A")}},
    });
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_happy_A"))) << status().toStdString();
    EXPECT_EQ(status(), QStringLiteral("that window isn't reachable — skipping the jump"));
}

TEST_F(CreatorComposition, AnActivityHoldsTheFigureUntilStopped)
{
    creator().activities->creatorStartActivity(QStringLiteral("sitting"));
    EXPECT_EQ(autonomy().creatorRun().creatorActivityFamilyID(),
              std::optional<QString>(QStringLiteral("sitting")));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" sat down"))) << status().toStdString();
    advance(60);
    EXPECT_EQ(autonomy().creatorRun().creatorActivityFamilyID(),
              std::optional<QString>(QStringLiteral("sitting")));
    EXPECT_EQ(model->desktopSubsystemParts().locomotion->desktopLocomotion->settledDesktopBaseAnimationName(),
              std::optional<QString>(QStringLiteral("mopwell_sitting_A_phase2_loop")));

    // The stop plays the seat's exit and frees autonomy; the family is the activity card's.
    creator().trigger->creatorStopQueue();
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_sitting_A_phase3")));
    advance(2);
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
    EXPECT_FALSE(autonomy().gates().shouldSuspendDesktopAutonomy(true));

    creator().activities->creatorStartActivity(QStringLiteral("juggling"));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" has no juggling activity"))) << status().toStdString();
}

TEST_F(CreatorComposition, AStopWithNothingPlayingPutsTheFigureAtRest)
{
    const std::uint64_t before = stage().desktopMotionSequenceID();
    creator().trigger->creatorStopQueue();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before + 1) << "whatever moved the figure stops";
    const std::optional<QString> idle = base();
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->contains(QStringLiteral("idle"))) << idle->toStdString();
}

TEST_F(CreatorComposition, ABlankLineDoesNothingAndAnUnvoicedLineLeavesAfterFiveSeconds)
{
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    creator().operations->creatorSpeakLine(QStringLiteral(" \n "));
    EXPECT_FALSE(chat.desktopReplyPreviewMessage());
    EXPECT_FALSE(stage().desktopInteractionHoldUntil());

    creator().operations->creatorSpeakLine(QStringLiteral("  Hello\nthere  "));
    EXPECT_EQ(chat.desktopReplyPreviewMessage(), std::optional<QString>(QStringLiteral("Hello\nthere")));
    ASSERT_TRUE(stage().desktopInteractionHoldUntil());
    EXPECT_EQ(clock.now().msecsTo(*stage().desktopInteractionHoldUntil()), 8000);
    advance(6);
    EXPECT_FALSE(chat.desktopReplyPreviewMessage());
}

TEST_F(CreatorComposition, ARemoteSwitchOffStopsThePlayingQueueAndLeavesTheCreatorTab)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    openCreatorTab();
    using E = CreatorQueueEntry;
    creator().queuePlayer->creatorPlayQueue(
        {E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}}});
    ASSERT_TRUE(autonomy().creatorRun().creatorQueueIsPlaying());

    // The remote flags switch the creator studio off.
    struct CreatorStudioOffRemotely final : RemoteFeatureAvailabilitySource
    {
        std::optional<PlumoraFeatureAvailability> availabilityOverride(const QString& key) const override
        {
            return key == QStringLiteral("creator_studio") ? std::optional(PlumoraFeatureAvailability::off)
                                                           : std::nullopt;
        }
    } creatorStudioOff;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    RemoteFeatureFlagOverrides remote(
        {.settings = settings(), .remote = &creatorStudioOff, .environment = environment});
    remote.applyPostHogFeatureFlagOverrides();
    ASSERT_EQ(settings().featureFlags().creatorStudio, PlumoraFeatureAvailability::off);
    // The program's own overrides tell the change; the composition connects the studio to them.
    Q_EMIT model->settingsParts().remoteFeatureFlags->creatorStudioAvailabilityChanged();

    EXPECT_FALSE(autonomy().creatorRun().creatorQueueIsPlaying());
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::settings);
}

} // namespace
} // namespace plumora::testing
