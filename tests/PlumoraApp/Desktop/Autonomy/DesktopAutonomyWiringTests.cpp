#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"

#include <QTimeZone>

namespace plumora::testing {
namespace {

void autonomyShowOnboardingPhase(AppModel& model, PlumoraOnboardingPhase phase)
{
    model.onboardingParts().session->setPresentation(
        {.phase = phase, .title = QStringLiteral("Pebble"), .body = QString(), .instruction = std::nullopt});
}

void autonomyPlaceInNotch(AppModel& model)
{
    CompanionRuntimeState state = model.companionParts().companionScene->state();
    state.activePlacement = CompanionPlacement::notch;
    model.companionParts().companionScene->setState(state);
}

// Every event the journal hands on to error reporting.
class AutonomyEventSink final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        QString category;
        QString message;
        DiagnosticsMetadata metadata;
    };
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<Event> named(const QString& message) const
    {
        std::vector<Event> found;
        for (const Event& event : events)
            if (event.message == message)
                found.push_back(event);
        return found;
    }
    std::vector<Event> events;
};

// The autonomy controller as the hub wires it: the real model over the Sim platform and the
// virtual clock, its events read from the journal's sink.
class AutonomyWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        buildModel();
        selectAndLoad(pebblePack());
        sink.events.clear();
    }
    // The model reports to the diagnostics store below until it is gone, so it goes first (after
    // what a derived fixture holds of it).
    ~AutonomyWiring() override { model.reset(); }

    void buildModel()
    {
        diagnostics = std::make_unique<PlumoraDiagnosticsStore>(paths, &sink);
        AppModelEnvironment env = environment();
        env.diagnostics = diagnostics.get();
        model = std::make_unique<AppModel>(env);
        signIn();
    }

    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    SimInputIdleSource& idle() { return *dynamic_cast<SimInputIdleSource*>(platform.inputIdle.get()); }
    std::size_t beats() const { return sink.named(QStringLiteral("behavior_beat")).size(); }
    void run(double seconds)
    {
        for (double spent = 0; spent < seconds; spent += 0.05)
            clock.advance(std::chrono::milliseconds(50));
    }

    // Runs until the next behaviour beat; the seconds it took, none when none came within `limit`.
    std::optional<double> runUntilBeat(double limit)
    {
        const std::size_t before = beats();
        for (double spent = 0; spent < limit; spent += 0.05) {
            clock.advance(std::chrono::milliseconds(50));
            if (beats() > before)
                return spent + 0.05;
        }
        return std::nullopt;
    }

    AutonomyEventSink sink;
    std::unique_ptr<PlumoraDiagnosticsStore> diagnostics;
};

// No companion chosen yet: the loop waits for one instead of looking again and again.
class AutonomyWiringWithoutCompanion : public AutonomyWiring
{
protected:
    void SetUp() override { buildModel(); }
};

TEST_F(AutonomyWiringWithoutCompanion, TheLoopWaitsForACompanionAndRoamsAsSoonAsOneIsChosen)
{
    idle().setSecondsSinceLastInput(400);
    autonomy().startDesktopRoaming();
    run(30);
    EXPECT_EQ(beats(), 0u);
    EXPECT_TRUE(autonomy().isRoaming());

    selectAndLoad(pebblePack());
    // Far sooner than the waiting pass's own end: the choice itself wakes the loop.
    EXPECT_TRUE(runUntilBeat(15));
}

TEST_F(AutonomyWiring, AnAwayUserGetsBehaviourBeatsAndTheFigureRoams)
{
    idle().setSecondsSinceLastInput(400);
    const double startProgress = stage().desktopCompanionProgress();
    autonomy().startDesktopRoaming();
    // The first pass walks the figure onto the stage, the next waits its breather.
    ASSERT_TRUE(runUntilBeat(15));
    const auto first = sink.named(QStringLiteral("behavior_beat")).front();
    EXPECT_EQ(first.category, QStringLiteral("behavior"));
    EXPECT_EQ(first.metadata.at(QStringLiteral("presence")), QStringLiteral("away"));
    EXPECT_EQ(first.metadata.at(QStringLiteral("context")), QStringLiteral("unknown"));
    EXPECT_TRUE(first.metadata.contains(QStringLiteral("archetype")));
    // Sits and naps hold the figure for up to three quarters of a minute each.
    run(150);
    EXPECT_GE(beats(), 4u);
    EXPECT_NE(stage().desktopCompanionProgress(), startProgress);
}

TEST_F(AutonomyWiring, AnActiveUserIsNeverOfferedRoaming)
{
    autonomy().startDesktopRoaming();
    for (int second = 0; second < 60; ++second) {
        idle().simulateInput();
        run(1);
    }
    const auto recorded = sink.named(QStringLiteral("behavior_beat"));
    ASSERT_FALSE(recorded.empty());
    for (const auto& beat : recorded) {
        EXPECT_EQ(beat.metadata.at(QStringLiteral("presence")), QStringLiteral("active"));
        EXPECT_NE(beat.metadata.at(QStringLiteral("dispatch")), QStringLiteral("free_roam"));
    }
}

TEST_F(AutonomyWiring, AnOpenMenuPanelStopsBeatsAndClosingItBringsOneWithinFiveSeconds)
{
    idle().setSecondsSinceLastInput(400);
    autonomy().startDesktopRoaming();
    ASSERT_TRUE(runUntilBeat(15));
    model->menuParts().menu->setMenuPresented(true);
    const std::size_t beforeMenu = beats();
    run(30);
    EXPECT_EQ(beats(), beforeMenu);

    model->menuParts().menu->setMenuPresented(false);
    const auto wait = runUntilBeat(10);
    ASSERT_TRUE(wait);
    EXPECT_LE(*wait, 6.0) << "the next pass waits one capped breather of 5 s";
}

TEST_F(AutonomyWiring, ADragHoldsTheLoopUntilTheFigureIsLetGo)
{
    autonomy().startDesktopRoaming();
    ASSERT_TRUE(runUntilBeat(15));
    stage().setDesktopIsDragging(true);
    const std::size_t beforeDrag = beats();
    run(30);
    EXPECT_EQ(beats(), beforeDrag);

    stage().setDesktopIsDragging(false);
    EXPECT_TRUE(runUntilBeat(10));
}

TEST_F(AutonomyWiring, AnInteractionHoldDelaysTheNextBeatUntilItExpires)
{
    autonomy().startDesktopRoaming();
    ASSERT_TRUE(runUntilBeat(15));
    autonomy().gates().extendDesktopInteractionHold(clock.now().addSecs(20));
    const std::size_t beforeHold = beats();
    run(19.5);
    EXPECT_EQ(beats(), beforeHold);
    EXPECT_TRUE(runUntilBeat(15));
}

TEST_F(AutonomyWiring, StoppingTheLoopEndsItBeforeItsBehaviour)
{
    autonomy().startDesktopRoaming();
    EXPECT_TRUE(autonomy().isRoaming());
    run(2);
    autonomy().stopDesktopRoaming();
    EXPECT_FALSE(autonomy().isRoaming());
    run(30);
    EXPECT_EQ(beats(), 0u);
}

TEST_F(AutonomyWiring, StartingAgainLeavesOneLoopRunning)
{
    autonomy().startDesktopRoaming();
    autonomy().startDesktopRoaming();
    ASSERT_TRUE(runUntilBeat(15));
    // One loop gives one beat per pass; two would double them within a breather.
    const std::size_t afterFirst = beats();
    run(0.5);
    EXPECT_EQ(beats(), afterFirst);
}

// What suspends autonomy, and the pair of answers that tells a menu-only suspension apart.
struct SuspensionCase
{
    const char* name;
    std::function<void(AppModel&)> arrange;
    bool suspended;
    bool suspendedIgnoringMenu;
};

class AutonomySuspension : public AutonomyWiring, public ::testing::WithParamInterface<SuspensionCase>
{
};

TEST_P(AutonomySuspension, GatesAnswerForTheState)
{
    GetParam().arrange(*model);
    EXPECT_EQ(autonomy().gates().shouldSuspendDesktopAutonomy(false), GetParam().suspended);
    EXPECT_EQ(autonomy().gates().shouldSuspendDesktopAutonomy(true), GetParam().suspendedIgnoringMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutonomySuspension,
    ::testing::Values(
        SuspensionCase{"nothingHolds", [](AppModel&) {}, false, false},
        SuspensionCase{"onlyTheMenuIsOpen", [](AppModel& m) { m.menuParts().menu->setMenuPresented(true); },
                       true, false},
        SuspensionCase{"menuAndDrag",
                       [](AppModel& m) {
                           m.menuParts().menu->setMenuPresented(true);
                           m.desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true);
                       },
                       true, true},
        SuspensionCase{"inTheNotch", [](AppModel& m) { autonomyPlaceInNotch(m); }, true, true},
        SuspensionCase{"typedComposerOpen",
                       [](AppModel& m) { m.companionParts().desktopChat->setDesktopChatExpanded(true); },
                       true, true},
        SuspensionCase{
            "airborne",
            [](AppModel& m) { m.desktopSubsystemParts().stage->desktopStage->setDesktopIsAirborne(true); },
            true, true},
        SuspensionCase{
            "walking",
            [](AppModel& m) { m.desktopSubsystemParts().stage->desktopStage->setDesktopIsWalking(true); },
            true, true},
        SuspensionCase{"perched",
                       [](AppModel& m) {
                           m.desktopSubsystemParts().stage->desktopStage->setDesktopActivePerchPlatformID(
                               QStringLiteral("win:1:top"));
                       },
                       true, true},
        SuspensionCase{"sirenEvent",
                       [](AppModel& m) {
                           m.desktopAutonomyParts().autonomy->gates().setSirenSpecialEventIsActive(true);
                       },
                       true, true},
        SuspensionCase{
            "onboardingRuns",
            [](AppModel& m) { autonomyShowOnboardingPhase(m, PlumoraOnboardingPhase::extendedArrival); },
            true, true},
        // No run is active and the hand-off waits for the voice hotkey: the companion is free.
        SuspensionCase{"onboardingParkedForTheVoiceHotkey",
                       [](AppModel& m) {
                           m.onboardingParts().session->setPresentation(
                               {.phase = PlumoraOnboardingPhase::chatHandoff,
                                .instruction =
                                    QStringLiteral("Press Ctrl + Alt once so Pebble can hear you")});
                       },
                       false, false},
        SuspensionCase{
            "onboardingSpeakingInTheHandOff",
            [](AppModel& m) { autonomyShowOnboardingPhase(m, PlumoraOnboardingPhase::chatHandoff); }, true,
            true},
        SuspensionCase{
            "creatorActivity",
            [](AppModel& m) { m.desktopAutonomyParts().autonomy->setCreatorActivitySequenceID(4); }, true,
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// While an onboarding places the figure the stage counts it off stage for the onboarding, and the
// loop brings no beat until the onboarding lets go.
TEST_F(AutonomyWiring, ARunningOnboardingHoldsTheStageAndTheBeats)
{
    idle().setSecondsSinceLastInput(400);
    autonomyShowOnboardingPhase(*model, PlumoraOnboardingPhase::preAuthWakeIntro);
    autonomy().startDesktopRoaming();
    const DesktopStagePresence presence = model->desktopSubsystemParts()
                                              .locomotion->desktopLocomotion->stagePresence()
                                              .currentDesktopStagePresence();
    EXPECT_EQ(presence.offstageReason(), DesktopOffstageReason::onboarding);
    EXPECT_FALSE(runUntilBeat(20)) << "autonomy started a behaviour while the onboarding ran";
    autonomyShowOnboardingPhase(*model, PlumoraOnboardingPhase::idle);
    EXPECT_TRUE(runUntilBeat(20)) << "autonomy did not come back after the onboarding";
}

TEST_F(AutonomyWiring, SettlingFreezesAWalkOnceAndLeavesADragAlone)
{
    stage().setDesktopIsDragging(true);
    const auto before = stage().desktopMotionSequenceID();
    autonomy().gates().settleDesktopAutonomyMovementIfNeeded();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before);

    stage().setDesktopIsDragging(false);
    stage().setDesktopIsWalking(true);
    autonomy().gates().settleDesktopAutonomyMovementIfNeeded();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before + 1);
    EXPECT_FALSE(stage().desktopIsWalking());
    autonomy().gates().settleDesktopAutonomyMovementIfNeeded();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before + 1) << "nothing moves any more";
}

TEST_F(AutonomyWiring, ACreatorActivityThatOwnsTheMotionKeepsItUnlessTheMenuAroundTheFigureOpens)
{
    stage().setDesktopIsWalking(true);
    autonomy().setCreatorActivitySequenceID(stage().desktopMotionSequenceID());
    autonomy().gates().settleDesktopAutonomyMovementIfNeeded();
    EXPECT_TRUE(stage().desktopIsWalking());

    stage().setDesktopActionMenuVisible(true);
    autonomy().gates().settleDesktopAutonomyMovementIfNeeded();
    EXPECT_FALSE(stage().desktopIsWalking());
}

TEST_F(AutonomyWiring, AClosingPoseSettlesOnlyUnderItsOwnSequence)
{
    const auto sequence = stage().desktopMotionSequenceID();
    EXPECT_TRUE(autonomy().gates().canSettleDesktopRoutineEndPose(sequence));
    stage().beginDesktopMotionSequence();
    EXPECT_FALSE(autonomy().gates().canSettleDesktopRoutineEndPose(sequence));
}

TEST_F(AutonomyWiring, ALandingLocomotionRecoversFromHoldsBackTheCentreEscapeForItsWindow)
{
    using Kind = BehaviorCandidate::Dispatch::Kind;
    const BehaviorCandidate sit{BehaviorArchetype::sit, BehaviorPlace::inPlace,
                                BehaviorCandidate::Dispatch::of(Kind::sit)};
    stage().setDesktopCompanionProgress(0.5);
    ASSERT_EQ(autonomy().choice().centerEscapeIfNeeded(sit).dispatch.kind, Kind::shortStroll);

    // Locomotion records the landing at the first walk after it; autonomy reads that time.
    stage().setDesktopPendingFullBodyIdleRecovery(true);
    model->desktopSubsystemParts().locomotion->desktopLocomotion->beginDesktopWalk(
        model->desktopSubsystemParts().stage->desktopTravel->desktopTravelPlan(0.55, std::nullopt,
                                                                               {1.0, 1.0}));
    model->desktopSubsystemParts().locomotion->desktopLocomotion->settleDesktopMotion(0.5);
    EXPECT_EQ(autonomy().choice().desktopLastLandingRecoveryAt(), clock.now());
    EXPECT_EQ(autonomy().choice().centerEscapeIfNeeded(sit).dispatch.kind, Kind::sit)
        << "just landed: it stays";

    run(1.3);
    EXPECT_EQ(autonomy().choice().centerEscapeIfNeeded(sit).dispatch.kind, Kind::shortStroll);
}

TEST_F(AutonomyWiring, ASwapWindDownWithoutARestingPoseRecordsItAndReturns)
{
    bool finished = false;
    startTask(clock, nullptr, QStringLiteral("wind-down"), [&](TaskContext context) -> QCoro::Task<> {
        co_await autonomy().windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
        finished = true;
    });
    EXPECT_TRUE(finished);
    const auto recorded = sink.named(QStringLiteral("swap_wind_down_no_resting_pose"));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].category, QStringLiteral("companion"));
    EXPECT_TRUE(recorded[0].metadata.contains(QStringLiteral("base")));
    EXPECT_TRUE(recorded[0].metadata.contains(QStringLiteral("settled")));
}

TEST_F(AutonomyWiring, ASwapWindDownInTheNotchDoesNothing)
{
    autonomyPlaceInNotch(*model);
    bool finished = false;
    startTask(clock, nullptr, QStringLiteral("wind-down"), [&](TaskContext context) -> QCoro::Task<> {
        co_await autonomy().windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(AutonomyWiring, ARelaunchCatchesTheSignedInUsersNeedsUp)
{
    const auto referenceSeconds = [](const QDateTime& at) {
        return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(at)) / 1000.0;
    };
    const auto storedEntry = [&]() {
        const auto stored = defaults->json(QString::fromLatin1(CompanionDriveStore::needsByUserKey));
        return stored && stored->contains("user-1") ? std::optional<Json>(stored->at("user-1"))
                                                    : std::nullopt;
    };
    clock.setWallTime(QDateTime(QDate(2026, 6, 3), QTime(12, 0), QTimeZone::systemTimeZone()));
    signIn();
    const QDateTime signedInAt = clock.now();
    autonomy().startDesktopRoaming();
    run(600);
    model->lifecycle().persistDriveIfNeeded(true, clock.now());
    const auto atQuit = storedEntry();
    ASSERT_TRUE(atQuit);
    // Each behaviour pass advanced the needs; the last one lies within a pass of the quit (a
    // roam over several walks, or a special event, takes longer than ten seconds).
    EXPECT_GT(atQuit->at("lastDecayAt").get<double>(), referenceSeconds(signedInAt) + 570);
    const double storedEnergy = atQuit->at("energyDeficit").get<double>();
    model.reset();

    clock.advance(std::chrono::minutes(30));
    model = std::make_unique<AppModel>(environment());
    signIn();
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastDecayAt(), clock.now());
    EXPECT_NE((*model->desktopAutonomyParts().driveStore).energyDeficit(), storedEnergy)
        << "the needs moved over the 30 minutes away";
}

} // namespace
} // namespace plumora::testing
