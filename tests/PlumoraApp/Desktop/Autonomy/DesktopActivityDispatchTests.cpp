#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"

#include <deque>

namespace plumora::testing {
namespace {

CompanionPack activityTestPack(const QString& folder)
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QLatin1Char('/') + folder,
                                               CompanionPackSource::bundled);
}

// The seeded source, with draws a test queues ahead of it.
class ActivityRandom final : public RandomSource
{
public:
    double nextUnit() override
    {
        if (scripted.empty())
            return seeded.nextUnit();
        const double unit = scripted.front();
        scripted.pop_front();
        return unit;
    }
    std::deque<double> scripted;
    SeededRandomSource seeded{11};
};

class ActivityEventSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString&, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.emplace_back(message, metadata.value_or(DiagnosticsMetadata{}));
    }
    std::vector<std::pair<QString, DiagnosticsMetadata>> events;
};

// Records what the window vacuum is told.
class RecordingWindowVacuum final : public DesktopWindowVacuum
{
public:
    void begin(const QString& clipName, std::uint64_t sequenceID, bool) override
    {
        begun.emplace_back(clipName, sequenceID);
        if (clipName.contains(QStringLiteral("vacuum_suck")))
            owner = sequenceID;
    }
    void cancelIfActive() override
    {
        ++cancels;
        owner.reset();
    }
    std::optional<std::uint64_t> owningSequenceID() const override { return owner; }

    std::vector<std::pair<QString, std::uint64_t>> begun;
    std::optional<std::uint64_t> owner;
    int cancels = 0;
};

// One base clip the figure was given, and when.
struct PlayedClip
{
    QString name;
    double at;
    bool loops;
};

// The real model on the Sim platform and the virtual clock with a generated family pack: the
// activity routines started as the roaming loop starts them, every base clip recorded.
class ActivityDispatch : public CompanionWiring
{
protected:
    void SetUp() override
    {
        diagnostics = std::make_unique<PlumoraDiagnosticsStore>(paths, &sink);
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = activityRandom,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")},
                                                               .diagnostics = diagnostics.get()});
        signIn();
        start = clock.now();
    }

    void load(const QString& folder)
    {
        selectAndLoad(activityTestPack(folder));
        QObject::connect(model->companionScene(), &CompanionSceneModel::companionPlaybackChanged, model.get(),
                         [this] { recordBase(); });
    }

    void recordBase()
    {
        const auto& playback = model->companionScene()->companionPlayback();
        if (!playback)
            return;
        for (const auto& track : playback->tracks)
            if (track.trackIndex == 0 && track.animationName &&
                (played.empty() || played.back().name != *track.animationName || !track.loops))
                played.push_back({*track.animationName, seconds(), track.loops});
    }

    double seconds() const { return double(start.msecsTo(clock.now())) / 1000.0; }

    DesktopAutonomyController& autonomy() { return *model->autonomy(); }
    DesktopStageModel& stage() { return *model->desktopStage(); }
    SimInputIdleSource& idle() { return *dynamic_cast<SimInputIdleSource*>(platform.inputIdle.get()); }

    // Starts the reviewed dispatch as the roaming loop does; its answer lands in `result`.
    TaskHandle dispatchFamily(const QString& familyID, CompanionContextCategory category)
    {
        return startTask(clock, model.get(), QStringLiteral("test dispatch"),
                         [this, familyID, category](TaskContext context) -> QCoro::Task<> {
                             result = co_await autonomy().performReviewedBriskoDesktopActivityIfEligible(
                                 context, familyID, category);
                         });
    }

    void run(double seconds)
    {
        for (double spent = 0; spent < seconds; spent += 0.05)
            clock.advance(std::chrono::milliseconds(50));
    }
    bool runUntil(const std::function<bool()>& done, double limit)
    {
        for (double spent = 0; spent < limit; spent += 0.05) {
            if (done())
                return true;
            clock.advance(std::chrono::milliseconds(50));
        }
        return done();
    }

    std::vector<QString> names() const
    {
        std::vector<QString> list;
        for (const auto& clip : played)
            list.push_back(clip.name);
        return list;
    }
    std::optional<PlayedClip> first(const QString& name) const
    {
        for (const auto& clip : played)
            if (clip.name == name)
                return clip;
        return std::nullopt;
    }
    std::size_t count(const QString& name) const
    {
        return std::size_t(std::count_if(played.begin(), played.end(),
                                         [&](const PlayedClip& clip) { return clip.name == name; }));
    }
    std::vector<DiagnosticsMetadata> noops() const
    {
        std::vector<DiagnosticsMetadata> found;
        for (const auto& [message, metadata] : sink.events)
            if (message == QStringLiteral("behavior_beat_noop"))
                found.push_back(metadata);
        return found;
    }
    bool cooling(const QString& key) const
    {
        return model->autonomy()->desktopIdleActivityCooldowns().isCoolingDown(key, clock.now());
    }
    double sceneDuration(const QString& clip) const
    {
        return model->companionScene()->companionScene()->duration(clip);
    }

    ActivityRandom activityRandom;
    ActivityEventSink sink;
    std::unique_ptr<PlumoraDiagnosticsStore> diagnostics;
    std::vector<PlayedClip> played;
    std::optional<bool> result;
    QDateTime start;
};

TEST_F(ActivityDispatch, APhasedFamilyWalksToItsSideEntersHoldsItsLoopAndExitsIntoIdle)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.5);
    const auto beforeArchetype = model->driveStore().drive().lastArchetype();
    // Reading is performed at a side of the stage only: from the middle it walks there first.
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 400));
    EXPECT_TRUE(*result);

    const auto enter = first(QStringLiteral("zuva_reading_A_phase1"));
    const auto exit = first(QStringLiteral("zuva_reading_A_phase3"));
    ASSERT_TRUE(enter && exit) << names().size();
    EXPECT_GT(stage().desktopCompanionProgress(), 0.9) << "it walked to the right side first";
    EXPECT_EQ(model->status()->statusMessage(), model->companionScene()->selectedPack()->displayName() +
                                                    QStringLiteral(" settled into a good read"));
    // The hold is four times a draw from the adjusted 24...38 s, after the enter clip's wait.
    const double held = exit->at - enter->at;
    const double enterWait = std::clamp(sceneDuration(QStringLiteral("zuva_reading_A_phase1")), 0.3, 18.0);
    EXPECT_GE(held, 4 * 24 + enterWait - 0.1);
    EXPECT_LE(held, 4 * 38 + enterWait + 18.1);
    for (const auto& clip : played) {
        if (clip.at > enter->at && clip.at < exit->at) {
            EXPECT_TRUE(clip.name.startsWith(QStringLiteral("zuva_reading_A_phase2_")))
                << clip.name.toStdString();
        }
    }
    // After the exit clip's wait the figure stands idle again.
    const PlayedClip& last = played.back();
    EXPECT_FALSE(last.name.contains(QStringLiteral("reading"))) << last.name.toStdString();
    EXPECT_NEAR(last.at - exit->at,
                std::clamp(sceneDuration(QStringLiteral("zuva_reading_A_phase3")), 0.24, 20.0), 0.1);
    EXPECT_EQ(model->companionScene()->state().lastEmote, QStringLiteral("idle"));

    EXPECT_TRUE(cooling(QStringLiteral("reviewed:reading")));
    run(91);
    EXPECT_FALSE(cooling(QStringLiteral("reviewed:reading"))) << "a reviewed family cools down for 90 s";
    EXPECT_NE(model->driveStore().drive().lastArchetype(), beforeArchetype);
    EXPECT_EQ(
        model->driveStore().drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("reading"), QStringLiteral("cozy")));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
    EXPECT_EQ(autonomy().inPlaceActivityConversationToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, AOneShotPlaysItsClipOnceAndReturnsToIdleAfterItsLength)
{
    load(QStringLiteral("Doge"));
    stage().setDesktopCompanionProgress(0.05);
    dispatchFamily(QStringLiteral("happy_jump"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("doge_happy_jump_A")).has_value(); }, 5));
    // The dog's reserved activity clips take no spoken thought over them; its idle does.
    EXPECT_FALSE(autonomy().ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(autonomy().ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
    EXPECT_TRUE(*result) << (noops().empty() ? std::string()
                                             : noops()[0].at(QStringLiteral("noop_reason")).toStdString());

    ASSERT_EQ(count(QStringLiteral("doge_happy_jump_A")), 1u);
    const auto clip = first(QStringLiteral("doge_happy_jump_A"));
    EXPECT_FALSE(clip->loops);
    ASSERT_FALSE(played.back().name == QStringLiteral("doge_happy_jump_A"));
    EXPECT_NEAR(played.back().at - clip->at,
                std::clamp(sceneDuration(QStringLiteral("doge_happy_jump_A")), 0.34, 18.0), 0.1);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:happy_jump")));
    // A music performance leaves the companion playful.
    EXPECT_EQ(model->companionScene()->state().emotion.mood, CompanionEmotionMood::playful);
    EXPECT_DOUBLE_EQ(model->companionScene()->state().emotion.intensity, 0.85);
}

TEST_F(ActivityDispatch, AFamilyThatCannotPlayRecordsItsNoopAndCoolsDown)
{
    load(QStringLiteral("Zuva"));
    // The one-shot family of another pack is not in this pack's table.
    dispatchFamily(QStringLiteral("dancing_A"), CompanionContextCategory::music);
    run(0.1);
    ASSERT_EQ(result, false);
    ASSERT_EQ(noops().size(), 1u);
    EXPECT_EQ(noops()[0].at(QStringLiteral("noop_reason")), QStringLiteral("missing_descriptor"));
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:dancing_A")));

    // An open action menu blocks.
    result.reset();
    stage().setDesktopActionMenuVisible(true);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    run(0.1);
    ASSERT_EQ(result, false);
    EXPECT_EQ(noops().back().at(QStringLiteral("noop_reason")), QStringLiteral("blocked"));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, ASideOnlyFamilyRightAfterALandingInTheMiddleIsRefusedAndLaterWalksAside)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.5);
    autonomy().setDesktopLastLandingRecoveryAt(clock.now());
    run(1);
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    run(0.1);
    ASSERT_EQ(result, false);
    EXPECT_EQ(noops().back().at(QStringLiteral("noop_reason")), QStringLiteral("fresh_placement"));
    EXPECT_TRUE(played.empty());

    // Once the landing is 1.25 s old the same family walks to the side it is nearer to.
    result.reset();
    autonomy().setDesktopLastLandingRecoveryAt(clock.now().addMSecs(-1250));
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_reading_A_phase1")).has_value(); }, 30));
    EXPECT_GT(stage().desktopCompanionProgress(), 0.9);
}

TEST_F(ActivityDispatch, AConversationDuringTheHoldEndsItGracefullyWithItsExit)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    // A nap winds down for a reply: the conversation is not tolerated, it ends the hold.
    dispatchFamily(QStringLiteral("napping"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_napping_A_phase1")).has_value(); }, 5));
    run(15);
    model->desktopChat()->setDesktopConversationPending(true);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(*result);
    const auto exit = first(QStringLiteral("zuva_napping_A_phase3"));
    ASSERT_TRUE(exit);
    EXPECT_LT(exit->at, 15 + 11) << "the hold ends within one gap of the conversation";
    EXPECT_EQ(
        model->driveStore().drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("napping"), QStringLiteral("tired")));
}

// The middle phase of a descriptor as the creator studio hands it in, by its variation chance.
struct VariationCase
{
    const char* name;
    double chance;
    bool variations;
};

class ActivityVariations : public ActivityDispatch, public ::testing::WithParamInterface<VariationCase>
{
};

TEST_P(ActivityVariations, TheChanceDecidesWhetherVariationsBreakTheLoop)
{
    load(QStringLiteral("Zuva"));
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    for (const auto& candidate : ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
             CompanionContextCategory::messaging, QStringLiteral("Zuva")))
        if (candidate.familyID == QStringLiteral("reading"))
            descriptor = candidate;
    descriptor.holdRange = {10, 10};
    descriptor.phase2GapRange = {5, 5};
    descriptor.phase2VariationChance = GetParam().chance;
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, model.get(), QStringLiteral("test phased"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result = co_await autonomy().performReviewedBriskoDesktopPhasedActivity(context, descriptor,
                                                                                          sequence);
              });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 80));
    EXPECT_TRUE(*result);
    const auto enter = first(QStringLiteral("zuva_reading_A_phase1"));
    const auto exit = first(QStringLiteral("zuva_reading_A_phase3"));
    ASSERT_TRUE(enter && exit);
    // A hold of 10 s is stretched four times for a family that is not short-hold.
    EXPECT_GE(exit->at - enter->at, 40);
    std::size_t variations = 0;
    for (const auto& clip : played)
        for (const auto& option : descriptor.phase2Variations)
            variations += clip.name == option.animationName ? 1 : 0;
    if (GetParam().variations) {
        EXPECT_GE(variations, 5u) << "one after every gap while time remains";
    } else {
        EXPECT_EQ(variations, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, ActivityVariations,
                         ::testing::Values(VariationCase{"chanceZeroNeverVaries", 0, false},
                                           VariationCase{"chanceOneVariesAfterEveryGap", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityDispatch, TheCreatorsEndlessHoldLastsUntilItIsSuperseded)
{
    load(QStringLiteral("Zuva"));
    ReviewedBriskoDesktopActivityDescriptor descriptor =
        ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
            CompanionContextCategory::music, QStringLiteral("Zuva"))
            .front();
    descriptor.holdRange = {86400, 86400};
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, model.get(), QStringLiteral("test creator"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result = co_await autonomy().performReviewedBriskoDesktopPhasedActivity(context, descriptor,
                                                                                          sequence);
              });
    run(600);
    EXPECT_FALSE(result.has_value());
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(descriptor.phase3 && first(*descriptor.phase3)) << "superseded: no exit clip";
}

TEST_F(ActivityDispatch, CleaningWhileTheUserIsAwayWalksToTheWallCleansItAndComesBack)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(60);
    stage().setDesktopCompanionProgress(0.16);
    // Off-centre and phased: a draw above 0.45 keeps it where it stands.
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    double leftmost = 1;
    ASSERT_TRUE(runUntil(
        [&] {
            leftmost = std::min(leftmost, stage().desktopCompanionProgress());
            return result.has_value();
        },
        120));
    EXPECT_TRUE(*result);

    const auto enter = first(QStringLiteral("mopwell_cleaning_A_phase1"));
    const auto toWall = first(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop"));
    const auto walk = first(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop"));
    const auto exit = first(QStringLiteral("mopwell_cleaning_A_phase3"));
    ASSERT_TRUE(enter && toWall && walk && exit);
    // From 0.16 it walks to the near end with its cleaning walk before the first wall segment.
    EXPECT_LT(walk->at, toWall->at);
    EXPECT_LE(leftmost, 0.03);
    EXPECT_GE(walk->at - enter->at, 7 - 0.1) << "a floor segment lasts 7 to 11 s";
    // Every change to the wall is followed by one back to the floor before the exit.
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")),
              count(QStringLiteral("mopwell_cleaning_A_phase2_wall_loop_to_loop")));
    // The whole cleaning lasts a draw from 24...40 s (not scaled), then the exit.
    EXPECT_GE(exit->at - enter->at, 24);
    EXPECT_LE(exit->at - enter->at, 40 + 2 * 18 + 30);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:cleaning")));
    EXPECT_EQ(
        model->driveStore().drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("cleaning"), QStringLiteral("curious")));
}

TEST_F(ActivityDispatch, ADragDuringACleaningWalkEndsTheCleaningAndLeavesTheFigureToTheDrag)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(60);
    stage().setDesktopCompanionProgress(0.16);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil(
        [&] { return first(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop")).has_value(); }, 30));
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(*result) << "a relocation cut short still ends the performance as played";
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase3")), 0u);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:cleaning")));
}

TEST_F(ActivityDispatch, CleaningInAPackWithoutItsFloorAndWallClipsIsTheOrdinaryPhasedPlayback)
{
    load(QStringLiteral("Zuva"));
    const auto descriptors = ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
        CompanionContextCategory::music, QStringLiteral("Zuva"));
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, model.get(), QStringLiteral("test cleaning"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result = co_await autonomy().performMopwellCleaningPhasedActivity(
                      context, descriptors.front(), sequence);
              });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 200));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(first(*descriptors.front().phase1));
    EXPECT_TRUE(first(*descriptors.front().phase3));
}

TEST_F(ActivityDispatch, CleaningWhileTheUserIsActiveIsTheOrdinaryPhasedActivity)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(44);
    stage().setDesktopCompanionProgress(0.16);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 400));
    EXPECT_TRUE(*result);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase3")), 1u);
}

TEST_F(ActivityDispatch, ADragMidRunSupersedesTheActivityWhichLeavesTheFigureAlone)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_relaxing_A_phase1")).has_value(); }, 5));
    run(20);
    // The drag takes the figure: a new motion and the dragging flag.
    stage().beginDesktopMotionSequence();
    stage().setDesktopIsDragging(true);
    const std::size_t before = played.size();
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 60));
    EXPECT_TRUE(*result) << "the dispatch still reports that it ran";
    EXPECT_EQ(played.size(), before) << "no exit clip and no idle restore over the drag";
    EXPECT_EQ(count(QStringLiteral("zuva_relaxing_A_phase3")), 0u);
    // No outcome for a cut performance; the music bookkeeping and the cooldown still happen.
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:relaxing")));
    EXPECT_EQ(model->companionScene()->state().emotion.mood, CompanionEmotionMood::playful);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
    EXPECT_EQ(autonomy().inPlaceActivityConversationToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, TheWindDownPlaysTheAuthoredExitThenRestoresIdle)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_relaxing_A_phase1")).has_value(); }, 5));
    run(10);
    ASSERT_TRUE(autonomy().desktopActivityHasExitPose());

    const std::uint64_t before = stage().desktopMotionSequenceID();
    autonomy().windDownDesktopPhasedActivityForConversationIfNeeded();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before + 1);
    ASSERT_EQ(played.back().name, QStringLiteral("zuva_relaxing_A_phase3"));
    const auto& queue = model->companionScene()->companionPlayback()->tracks.front().queued;
    ASSERT_EQ(queue.size(), 1u) << "an idle clip follows the exit";
    const double exitAt = played.back().at;
    ASSERT_TRUE(runUntil([&] { return played.back().name != QStringLiteral("zuva_relaxing_A_phase3"); }, 25));
    EXPECT_NEAR(played.back().at - exitAt,
                std::clamp(sceneDuration(QStringLiteral("zuva_relaxing_A_phase3")), 0.24, 20.0), 0.1);
    EXPECT_EQ(model->companionScene()->state().lastEmote, QStringLiteral("idle"));
    // The superseded performance ends without an outcome or a second exit.
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_EQ(count(QStringLiteral("zuva_relaxing_A_phase3")), 1u);
}

TEST_F(ActivityDispatch, TheRestingHoldKeepsThePoseAndStopsOnlyTheRoutine)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    // A nap winds down for a reply, so the conversation is not tolerated around it.
    dispatchFamily(QStringLiteral("napping"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_napping_A_phase1")).has_value(); }, 5));
    run(10);
    const std::size_t before = played.size();
    const std::uint64_t sequence = stage().desktopMotionSequenceID();
    EXPECT_TRUE(autonomy().holdDesktopRestingPoseForConversationIfNeeded());
    EXPECT_EQ(stage().desktopMotionSequenceID(), sequence + 1);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_EQ(played.size(), before) << "the pose stays on screen";
    EXPECT_TRUE(autonomy().desktopActivityHasExitPose());

    // While an in-place activity tolerates the conversation, the hold changes nothing.
    autonomy().adjustInPlaceActivityConversationToleranceDepth(1);
    EXPECT_TRUE(autonomy().holdDesktopRestingPoseForConversationIfNeeded());
    EXPECT_EQ(stage().desktopMotionSequenceID(), sequence + 1);
    autonomy().adjustInPlaceActivityConversationToleranceDepth(-1);
}

TEST_F(ActivityDispatch, TheAmbientSpecialEventPlaysOneEventMarksItsCooldownAndItsOutcome)
{
    load(QStringLiteral("Mopwell"));
    std::optional<bool> done;
    startTask(clock, model.get(), QStringLiteral("test event"), [&](TaskContext context) -> QCoro::Task<> {
        co_await autonomy().performDesktopSpecialEvent(context, CompanionContextCategory::unknown);
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }, 30));
    ASSERT_GE(played.size(), 2u);
    const PlayedClip event = played[played.size() - 2];
    std::vector<QString> listed;
    for (const auto& entry : *model->companionScene()->selectedPack()->manifest().animations->specialEvents)
        listed.push_back(entry.animation);
    EXPECT_NE(std::find(listed.begin(), listed.end(), event.name), listed.end()) << event.name.toStdString();
    EXPECT_NEAR(played.back().at - event.at, std::clamp(sceneDuration(event.name), 0.5, 18.0), 0.1);
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::specialEvent);
    EXPECT_TRUE(cooling(QStringLiteral("ambient:specialEvent")));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, TheSirenRunsOnceAtATimeAndTheVacuumHandsItsClipToTheWindowVacuum)
{
    load(QStringLiteral("Mopwell"));
    RecordingWindowVacuum vacuum;
    autonomy().setWindowVacuum(&vacuum);
    ASSERT_TRUE(autonomy().fireAmbientSiren(false));
    EXPECT_FALSE(autonomy().fireAmbientSiren(false)) << "a second siren while one plays";
    EXPECT_EQ(played.back().name, QStringLiteral("mopwell_siren_A"));
    // A vacuum may run beside it; it takes the figure over, and the siren's settle fails.
    ASSERT_TRUE(autonomy().fireAmbientVacuum());
    EXPECT_EQ(played.back().name, QStringLiteral("mopwell_vacuum_suck_A"));
    ASSERT_EQ(vacuum.begun.size(), 2u);
    EXPECT_EQ(vacuum.begun[1].second, stage().desktopMotionSequenceID());
    EXPECT_EQ(vacuum.owner, stage().desktopMotionSequenceID());

    // Someone else takes the figure during the vacuum: it ends the vacuum it started.
    run(1);
    stage().beginDesktopMotionSequence();
    run(3);
    EXPECT_EQ(vacuum.cancels, 1);
    EXPECT_FALSE(vacuum.owner);
    EXPECT_TRUE(autonomy().fireAmbientSiren(false)) << "the first siren has ended";
    autonomy().setWindowVacuum(nullptr);
}

TEST_F(ActivityDispatch, DeveloperTriggersPlayTheirClipOrSayWhyNot)
{
    load(QStringLiteral("Mopwell"));
    autonomy().devTriggerSixSeven();
    EXPECT_EQ(played.back().name, QStringLiteral("mopwell_dance_67_A"));
    run(4);
    EXPECT_FALSE(cooling(QStringLiteral("ambient:specialEvent"))) << "developer events mark no cooldown";

    autonomy().creatorTriggerSpecialEvent(QStringLiteral("mopwell_no_such_clip"));
    EXPECT_EQ(model->status()->statusMessage(),
              QStringLiteral("Mopwell is missing the mopwell_no_such_clip clip"));

    CompanionRuntimeState state = model->companionScene()->state();
    state.activePlacement = CompanionPlacement::notch;
    model->companionScene()->setState(state);
    const std::size_t before = played.size();
    autonomy().creatorTriggerSpecialEvent(QStringLiteral("mopwell_siren_A"));
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Move Mopwell to the desktop to play events"));
    autonomy().devTriggerWindowVacuum();
    EXPECT_EQ(model->status()->statusMessage(),
              QStringLiteral("Move Mopwell to the desktop to test the vacuum"));
    EXPECT_EQ(played.size(), before);
}

TEST_F(ActivityDispatch, TheRoamingLoopOffersTheFamiliesAndTheSpecialEvents)
{
    load(QStringLiteral("Mopwell"));
    const auto families = autonomy().eligibleReviewedFamilies(CompanionContextCategory::messaging);
    ASSERT_EQ(families.size(), 1u) << "only the cleaning family's clips are in the pack";
    EXPECT_EQ(families[0].familyID, QStringLiteral("cleaning"));
    EXPECT_TRUE(families[0].isPhased);
    const auto candidates =
        autonomy().availableBehaviorCandidates(CompanionContextCategory::messaging, UserPresence::away);
    const auto offered = [&](BehaviorCandidate::Dispatch::Kind kind) {
        return std::any_of(candidates.begin(), candidates.end(), [&](const BehaviorCandidate& candidate) {
            return candidate.dispatch.kind == kind;
        });
    };
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::reviewedFamily));
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::specialEvent));
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::sit))
        << "the in-place routines are offered beside them";
}

} // namespace
} // namespace plumora::testing
