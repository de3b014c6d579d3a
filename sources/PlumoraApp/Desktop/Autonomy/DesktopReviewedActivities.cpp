#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopBehaviorChoice.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelPresence.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"
#include "PlumoraCore/Stage/DesktopPlacementPolicy.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {

constexpr double kActivityCentralLower = 0.18;
constexpr double kActivityCentralUpper = 0.82;
constexpr double kActivityFreshLandingWindow = 1.25;
constexpr double kActivityWindowVenueRoll = 0.15;
constexpr double kActivitySideShuffleRoll = 0.45;
constexpr std::pair<double, double> kActivityWalkVariance{0.82, 1.22};
constexpr double kActivityMusicDanceIntensity = 0.85;
// Clip waits without a loaded scene, and their bounds.
constexpr double kActivityClipFallback = 0.82;
constexpr double kActivityOneShotFallback = 1.4;
constexpr double kActivityEnterLower = 0.3;
constexpr double kActivityVariationLower = 0.24;
constexpr double kActivityExitLower = 0.24;
constexpr double kActivityOneShotLower = 0.34;
constexpr double kActivityClipUpper = 18;
constexpr double kActivityExitUpper = 20;

QDateTime activityAfter(const QDateTime& from, double seconds)
{
    return from.addMSecs(qint64(seconds * 1000.0));
}

bool activityIsPhased(const ReviewedBriskoDesktopActivityDescriptor& descriptor)
{
    return descriptor.phase1 || descriptor.phase3 || !descriptor.phase2Loops.empty();
}

bool activityFamilyIn(const std::map<QString, QSet<QString>>& table, const std::optional<QString>& packID,
                      const QString& familyID)
{
    if (!packID)
        return false;
    const auto found = table.find(*packID);
    return found != table.end() && found->second.contains(familyID);
}

std::optional<QString> activityWeightedClip(const std::vector<ReviewedBriskoAnimationOption>& options,
                                            RandomSource& random)
{
    const auto pick = weightedChoice(
        options, [](const ReviewedBriskoAnimationOption& option) { return option.weight; }, random);
    return pick ? std::optional<QString>(pick->animationName) : std::nullopt;
}

std::vector<NativeSpineQueuedAnimation> activityLoopQueue(const std::optional<QString>& loop)
{
    if (!loop)
        return {};
    return {NativeSpineQueuedAnimation{*loop, true, 0}};
}

// Lowers a tolerance depth again on every way out of the routine that raised it.
class ActivityDepthRaise
{
public:
    ActivityDepthRaise(DesktopAutonomyGates& owner, bool menu) : m_owner(owner), m_menu(menu) { adjust(1); }
    ~ActivityDepthRaise() { adjust(-1); }
    ActivityDepthRaise(const ActivityDepthRaise&) = delete;
    ActivityDepthRaise& operator=(const ActivityDepthRaise&) = delete;

private:
    void adjust(int delta)
    {
        if (m_menu)
            m_owner.adjustInPlaceActivityMenuToleranceDepth(delta);
        else
            m_owner.adjustInPlaceActivityConversationToleranceDepth(delta);
    }
    DesktopAutonomyGates& m_owner;
    bool m_menu;
};
} // namespace

DesktopReviewedActivities::DesktopReviewedActivities(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_clips({.scene = parts.scene,
                                                .playback = parts.animation.playback,
                                                .locomotion = parts.collaborators.locomotion}),
      m_cleaning({.clock = parts.clock,
                  .random = parts.random,
                  .stage = parts.stage,
                  .travelPlans = parts.travelPlans,
                  .locomotion = parts.collaborators.locomotion,
                  .clips = m_clips})
{
}

DesktopReviewedActivities::~DesktopReviewedActivities() = default;

double DesktopReviewedActivities::activityClipWait(const QString& animationName, double fallback,
                                                   double lower, double upper) const
{
    return m_clips.wait(animationName, fallback, lower, upper);
}

bool DesktopReviewedActivities::sceneHasActivityClip(const QString& animationName) const
{
    return m_clips.has(animationName);
}

bool DesktopReviewedActivities::activityGuard(const TaskContext& context, std::uint64_t sequenceID) const
{
    return m_clips.mayContinue(context, sequenceID);
}

std::vector<ReviewedBriskoDesktopActivityDescriptor>
DesktopReviewedActivities::reviewedDesktopActivityDescriptors(CompanionContextCategory category) const
{
    const CompanionPack* pack = m_parts.animation.selectedPack();
    return ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
        pack ? std::optional<QString>(pack->id()) : std::nullopt, category,
        m_parts.animation.companionName());
}

void DesktopReviewedActivities::playActivityClip(const QString& animationName, bool loops,
                                                 std::vector<NativeSpineQueuedAnimation> queued)
{
    m_clips.play(animationName, loops, std::move(queued));
}

double DesktopReviewedActivities::secondsSinceLastUserInput() const
{
    return m_parts.inputIdle ? m_parts.inputIdle->secondsSinceLastInput() : 0;
}

void DesktopReviewedActivities::recordReviewedFamilyNoop(const QString& familyID, const QString& reason)
{
    m_parts.cooldowns.markDesktopIdleActivityCooldown(QStringLiteral("reviewed:") + familyID,
                                                      m_parts.clock.now());
    m_parts.choice.reportBehaviorEvent(
        QStringLiteral("behavior_beat_noop"),
        {{QStringLiteral("family"), familyID}, {QStringLiteral("noop_reason"), reason}});
}

std::vector<DesktopReviewedActivities::ReviewedFamily>
DesktopReviewedActivities::eligibleReviewedFamilies(CompanionContextCategory category) const
{
    std::vector<ReviewedFamily> families;
    for (const auto& descriptor : reviewedDesktopActivityDescriptors(category)) {
        const auto names = descriptor.allAnimationNames();
        const bool complete = std::all_of(names.begin(), names.end(), [this](const QString& name) {
            return m_parts.animation.resolution.currentPackContainsAnimation(name);
        });
        if (complete)
            families.push_back({descriptor.familyID, descriptor.emote, activityIsPhased(descriptor)});
    }
    return families;
}

QCoro::Task<bool> DesktopReviewedActivities::performReviewedBriskoDesktopActivityIfEligible(
    TaskContext context, QString familyID, CompanionContextCategory category)
{
    ActivityDepthRaise menuTolerance(m_parts.gates, true);
    DesktopStageModel& stage = m_parts.stage;
    const auto responseActive = [&] {
        const auto& expires = stage.desktopResponseAnimationExpiresAt();
        return expires && *expires > m_parts.clock.now();
    };

    const bool blocked =
        (m_parts.gates.inPlaceActivityConversationToleranceDepth() > 0
             ? m_parts.menu.menuPresented() || m_parts.gates.desktopAutonomyHardBlockedIgnoringMenu()
             : m_parts.gates.desktopAutonomyBlockedByUserInteraction()) ||
        responseActive();
    if (blocked) {
        recordReviewedFamilyNoop(familyID, QStringLiteral("blocked"));
        co_return false;
    }
    std::optional<ReviewedBriskoDesktopActivityDescriptor> found;
    for (const auto& candidate : reviewedDesktopActivityDescriptors(category)) {
        if (candidate.familyID == familyID) {
            found = candidate;
            break;
        }
    }
    if (found) {
        for (const QString& name : found->allAnimationNames()) {
            if (!m_parts.animation.resolution.currentPackContainsAnimation(name)) {
                found.reset();
                break;
            }
        }
    }
    if (!found) {
        recordReviewedFamilyNoop(familyID, QStringLiteral("missing_descriptor"));
        co_return false;
    }

    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    const ReviewedBriskoDesktopActivityDescriptor descriptor =
        ReviewedBriskoDesktopActivities::desktopActivityDurationAdjusted(*found, packID);

    const double progress = m_parts.collaborators.locomotion.currentDesktopProgress(m_parts.clock.now());
    const bool central = progress >= kActivityCentralLower && progress <= kActivityCentralUpper;
    const bool sideOnly = activityFamilyIn(ReviewedBriskoDesktopActivities::sideOnlyDesktopActivityFamilies(),
                                           packID, descriptor.familyID);
    const auto fresh = [&] {
        return secondsBetween(m_parts.choice.desktopLastLandingRecoveryAt(), m_parts.clock.now()) <
               kActivityFreshLandingWindow;
    };
    const bool phased = activityIsPhased(descriptor);

    std::optional<double> walkTarget;
    if (central) {
        if (m_parts.gates.inPlaceActivityConversationToleranceDepth() > 0) {
            // In place: a conversation is going on around it.
        } else if (sideOnly && fresh()) {
            recordReviewedFamilyNoop(familyID, QStringLiteral("fresh_placement"));
            co_return false;
        } else if (sideOnly) {
            walkTarget = progress < 0.5 ? 0.02 : 0.98;
        } else if (!fresh()) {
            walkTarget =
                progress < 0.5 ? m_parts.random.uniform(0.03, 0.12) : m_parts.random.uniform(0.88, 0.97);
        }
    } else if (phased && m_parts.gates.inPlaceActivityConversationToleranceDepth() <= 0 && !fresh()) {
        const double roll = m_parts.random.nextUnit();
        if (roll < kActivityWindowVenueRoll) {
            // The perch performance books its own outcome, cooldown and status.
            if (!sideOnly && m_parts.venues.beginHobbyWindowVenue(descriptor))
                co_return true;
        } else if (roll < kActivitySideShuffleRoll) {
            // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
            QCoro::Task<bool> shuffling = m_parts.venues.performHobbySideShuffle(context, progress);
            if (!co_await std::move(shuffling))
                co_return true;
        }
    }

    if (walkTarget) {
        std::vector<DesktopProgressBand> bands{{1.0 / 3.0, 2.0 / 3.0}};
        const auto metrics = m_parts.collaborators.locomotion.currentDesktopStageMetrics();
        const auto& lastContext = m_parts.scene.state().lastContext;
        if (metrics && lastContext && lastContext->frontmostWindowFrame &&
            lastContext->frontmostWindowFrame->width > 0) {
            const auto& frame = *lastContext->frontmostWindowFrame;
            const double half = frame.width / 3 * 0.5;
            const double midX = frame.x + frame.width / 2;
            const double lo =
                std::max(0.05, DesktopStageMath::progress(midX - half - metrics->visibleFrame.left(),
                                                          metrics->stageSize, metrics->avatarSize));
            const double hi =
                std::min(0.95, DesktopStageMath::progress(midX + half - metrics->visibleFrame.left(),
                                                          metrics->stageSize, metrics->avatarSize));
            if (hi > lo)
                bands.push_back({lo, hi});
        }
        for (const DesktopProgressBand& band : bands) {
            if (band.contains(*walkTarget)) {
                walkTarget = DesktopPlacementPolicy::nearestAllowed(*walkTarget, progress,
                                                                    stage.desktopCompanionFacing(), 0, bands);
                break;
            }
        }
        const DesktopTravelPlan plan =
            m_parts.travelPlans.desktopTravelPlan(*walkTarget, std::nullopt, kActivityWalkVariance);
        co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(context, plan, false);
        // A line another feature showed on the way holds the figure for its reading: the activity
        // gives way to it rather than clear it.
        const auto& hold = stage.desktopInteractionHoldUntil();
        const bool lineHeld = stage.desktopPresenceMessage() && hold && *hold > m_parts.clock.now();
        if (lineHeld || m_parts.gates.desktopAutonomyBlockedByUserInteraction() || responseActive() ||
            m_parts.scene.state().activePlacement != CompanionPlacement::desktop ||
            stage.desktopIsDragging() || stage.desktopIsAirborne())
            co_return true;
    }

    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.clearCursorAttention();
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.status.setStatusMessage(descriptor.status);
    CompanionRuntimeState state = m_parts.scene.state();
    state.lastEmote = descriptor.emote;
    m_parts.scene.setState(state);

    if (descriptor.requiredFacing && *descriptor.requiredFacing != stage.desktopCompanionFacing()) {
        QCoro::Task<bool> turning = m_parts.collaborators.locomotion.turn().performDesktopTurn(
            context, *descriptor.requiredFacing, sequenceID);
        if (!co_await std::move(turning))
            co_return true;
    } else {
        stage.setDesktopIsTurning(false);
    }
    if (!activityGuard(context, sequenceID))
        co_return true;

    bool played = false;
    if (phased) {
        // An activity that does not wind down for a reply carries on through the conversation.
        std::optional<ActivityDepthRaise> conversationTolerance;
        if (!m_parts.activityQueries.desktopActivityWindsDownForConversationReply(descriptor))
            conversationTolerance.emplace(m_parts.gates, false);
        const bool cleaning =
            packID == QStringLiteral("mopwell") && descriptor.familyID == QStringLiteral("cleaning") &&
            secondsSinceLastUserInput() >= CompanionBehaviorTuning::standard().presenceActiveThreshold;
        if (cleaning)
            played = co_await performMopwellCleaningPhasedActivity(context, descriptor, sequenceID);
        else
            played = co_await performReviewedBriskoDesktopPhasedActivity(context, descriptor, sequenceID);
    } else {
        played = co_await performReviewedBriskoDesktopOneShotActivity(context, descriptor, sequenceID);
    }

    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    if (played) {
        const BehaviorCandidate outcome{
            tuning.archetype(descriptor.familyID, descriptor.emote), BehaviorPlace::inPlace,
            BehaviorCandidate::Dispatch::reviewedFamily(descriptor.familyID, phased)};
        m_parts.collaborators.drive.applyOutcome(outcome, m_parts.clock.now());
    }
    if (category == CompanionContextCategory::music) {
        const QDateTime now = m_parts.clock.now();
        m_parts.context.setDesktopLastMusicDanceAt(now);
        m_parts.context.setPendingMusicDanceBoostArmedAt(std::nullopt);
        CompanionRuntimeState danced = m_parts.scene.state();
        danced.emotion =
            CompanionEmotionState{CompanionEmotionMood::playful, kActivityMusicDanceIntensity, now};
        m_parts.scene.setState(danced);
        if (m_parts.context.currentContextCategory() == CompanionContextCategory::music)
            m_parts.context.setDesktopMusicSettledStartedAt(now);
    }
    m_parts.cooldowns.markDesktopIdleActivityCooldown(QStringLiteral("reviewed:") + descriptor.familyID,
                                                      m_parts.clock.now());
    co_return true;
}

QCoro::Task<bool> DesktopReviewedActivities::performReviewedBriskoDesktopPhasedActivity(
    TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID)
{
    const auto play = [this](const QString& clip, bool loops, const std::optional<QString>& queued) {
        playActivityClip(clip, loops, activityLoopQueue(queued));
        m_parts.conversation.refreshConversationCompositeForBaseChangeIfActive();
    };
    const auto guard = [&] { return activityGuard(context, sequenceID); };
    const auto gracefulExit = [&] {
        return m_parts.collaborators.locomotion.desktopRoutineAbortIsConversationGracefulExit(sequenceID);
    };

    const std::optional<QString> firstLoop = activityWeightedClip(descriptor.phase2Loops, m_parts.random);
    if (descriptor.phase1) {
        play(*descriptor.phase1, false, firstLoop);
        co_await context.sleepTolerant(nonNegativeSeconds(activityClipWait(
            *descriptor.phase1, kActivityClipFallback, kActivityEnterLower, kActivityClipUpper)));
        if (!guard())
            co_return false;
    } else if (firstLoop) {
        play(*firstLoop, true, std::nullopt);
    }

    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    const bool shortHold = activityFamilyIn(
        ReviewedBriskoDesktopActivities::shortHoldDesktopActivityFamilies(), packID, descriptor.familyID);
    const double holdScale = shortHold ? 1.0 : CompanionBehaviorTuning::standard().activityHoldScale;
    const QDateTime endTime =
        activityAfter(m_parts.clock.now(), holdScale * m_parts.random.uniform(descriptor.holdRange.lower,
                                                                              descriptor.holdRange.upper));
    std::optional<QString> currentLoop = firstLoop;

    bool interrupted = false;
    while (m_parts.clock.now() < endTime) {
        if (!guard()) {
            interrupted = true;
            break;
        }
        const double gap =
            m_parts.random.uniform(descriptor.phase2GapRange.lower, descriptor.phase2GapRange.upper);
        const double wait = std::min(gap, std::max(0.0, secondsBetween(m_parts.clock.now(), endTime)));
        if (wait > 0)
            co_await context.sleepTolerant(nonNegativeSeconds(wait));
        if (!guard()) {
            interrupted = true;
            break;
        }
        // A chance of 0 never plays a variation.
        if (m_parts.clock.now() < endTime && !descriptor.phase2Variations.empty() &&
            m_parts.random.nextUnit() < descriptor.phase2VariationChance) {
            if (const auto variation = activityWeightedClip(descriptor.phase2Variations, m_parts.random)) {
                std::optional<QString> nextLoop =
                    activityWeightedClip(descriptor.phase2Loops, m_parts.random);
                if (!nextLoop)
                    nextLoop = currentLoop;
                play(*variation, false, nextLoop);
                co_await context.sleepTolerant(nonNegativeSeconds(activityClipWait(
                    *variation, kActivityClipFallback, kActivityVariationLower, kActivityClipUpper)));
                if (m_parts.clock.now() < endTime)
                    currentLoop = nextLoop;
            }
        }
    }

    if (interrupted && !gracefulExit())
        co_return false;
    if (!guard() && !gracefulExit())
        co_return false;
    if (descriptor.phase3) {
        play(*descriptor.phase3, false, std::nullopt);
        co_await context.sleepTolerant(nonNegativeSeconds(activityClipWait(
            *descriptor.phase3, kActivityClipFallback, kActivityExitLower, kActivityExitUpper)));
        if (!guard() && !gracefulExit())
            co_return false;
    }
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    m_parts.conversation.refreshConversationCompositeForBaseChangeIfActive();
    co_return true;
}

QCoro::Task<bool> DesktopReviewedActivities::performMopwellCleaningPhasedActivity(
    TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID)
{
    // Without the clips it alternates, cleaning is the ordinary phased playback.
    if (!m_cleaning.sceneHasItsClips())
        return performReviewedBriskoDesktopPhasedActivity(std::move(context), std::move(descriptor),
                                                          sequenceID);
    return m_cleaning.perform(std::move(context), std::move(descriptor), sequenceID);
}

QCoro::Task<bool> DesktopReviewedActivities::performReviewedBriskoDesktopOneShotActivity(
    TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID)
{
    if (!descriptor.oneShotAnimationName)
        co_return false;
    const QString clip = *descriptor.oneShotAnimationName;
    playActivityClip(clip, false, {});
    co_await context.sleepTolerant(nonNegativeSeconds(
        activityClipWait(clip, kActivityOneShotFallback, kActivityOneShotLower, kActivityClipUpper)));
    if (!activityGuard(context, sequenceID))
        co_return false;
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    co_return true;
}

namespace {
constexpr double kActivityWindDownFallback = 0.82;
constexpr double kActivityWindDownLower = 0.24;
constexpr double kActivityWindDownUpper = 20;

} // namespace

std::optional<QString> DesktopReviewedActivities::desktopActivityExitAnimationName() const
{
    if (const auto descriptor = m_parts.activityQueries.currentDesktopPhasedActivityDescriptor();
        descriptor && descriptor->phase3)
        return descriptor->phase3;
    return m_parts.activityQueries.currentDesktopSitStandUpAnimationName();
}

bool DesktopReviewedActivities::desktopActivityHasExitPose() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop &&
           desktopActivityExitAnimationName().has_value();
}

bool DesktopReviewedActivities::currentDesktopBaseIsPhasedActivityWindDown() const
{
    return m_parts.activityQueries.currentDesktopBaseIsPhasedActivityWindDown();
}

QCoro::Task<>
DesktopReviewedActivities::performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                    CompanionContextCategory category)
{
    co_await performReviewedBriskoDesktopActivityIfEligible(std::move(context), std::move(familyID),
                                                            category);
}

void DesktopReviewedActivities::windDownDesktopPhasedActivityForConversationIfNeeded()
{
    const std::optional<QString> exit = desktopActivityExitAnimationName();
    // A creator run that owns the figure is let go first, unless it has no way out at all.
    const bool creatorOwns = m_parts.gates.creatorRunOwnsMotion();
    if (creatorOwns && !exit)
        return;
    if (creatorOwns)
        m_parts.creator.releaseIfOwningMotion();

    DesktopStageModel& stage = m_parts.stage;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne() || stage.desktopActivePerchPlatformID())
        return;
    if (!exit)
        return;

    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    playActivityClip(*exit, false, m_parts.animation.resolution.idleTailQueue());
    m_parts.conversation.refreshConversationCompositeForBaseChangeIfActive();

    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double wait = std::clamp(scene ? scene->duration(*exit) : kActivityWindDownFallback,
                                   kActivityWindDownLower, kActivityWindDownUpper);
    const QString clip = *exit;
    // Nobody keeps the task: a newer motion makes its checks fail instead.
    startTask(m_parts.clock, this, QStringLiteral("activity wind-down"),
              [this, wait, sequenceID, clip](TaskContext context) -> QCoro::Task<> {
                  co_await context.sleepTolerant(seconds(wait));
                  DesktopStageModel& stage = m_parts.stage;
                  if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
                      co_return;
                  if (stage.desktopMotionSequenceID() != sequenceID) {
                      // Someone took a newer sequence but left the exit clip playing.
                      const auto base = m_parts.animation.currentDesktopBaseAnimationName();
                      if (base != clip)
                          co_return;
                  }
                  if (stage.desktopIsDragging() || stage.desktopIsAirborne())
                      co_return;
                  if (m_parts.replyThinking.thinkingAnimationStarted())
                      co_return;
                  if (const auto& expires = stage.desktopResponseAnimationExpiresAt();
                      expires && *expires > m_parts.clock.now())
                      co_return;
                  m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
                  m_parts.conversation.refreshConversationCompositeForBaseChangeIfActive();
              });
}

bool DesktopReviewedActivities::holdDesktopRestingPoseForConversationIfNeeded()
{
    DesktopStageModel& stage = m_parts.stage;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return false;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne())
        return false;
    if (!desktopActivityExitAnimationName())
        return false;
    if (m_parts.gates.inPlaceActivityConversationToleranceDepth() > 0)
        return true;
    m_parts.creator.releaseIfOwningMotion();
    stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    return true;
}

bool DesktopReviewedActivities::ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || pack->manifest().id != QStringLiteral("doge"))
        return true;
    const std::optional<QString> base = m_parts.animation.currentDesktopBaseAnimationName();
    return !base || !ReviewedBriskoDesktopActivities::isRestrictedDogeSemanticActivityAnimationName(*base);
}

} // namespace plumora
