#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>

namespace plumora {

namespace {
using SitRole = CompanionAnimationSemanticRole;

// The poll while the user's interaction with the seated figure clears.
constexpr double kSitInteractionPollSeconds = 0.09;
// A recharge naps above this fatigue (an energy deficit of 62.5), with this chance.
constexpr double kRechargeNapFatigue = 4.0;
constexpr double kRechargeNapChance = 0.34;

const char* sitStatusSuffix(CompanionContextCategory category)
{
    using C = CompanionContextCategory;
    switch (category) {
    case C::music:
        return " settled into the beat";
    case C::video:
        return " sat down to watch with you";
    case C::document:
    case C::coding:
        return " settled into quiet support";
    case C::focus:
    case C::meeting:
        return " matched the calmer pace";
    case C::interactive:
    case C::messaging:
    case C::browser:
    case C::unknown:
        break;
    }
    return " took a moment on the floor";
}

// A variant by weight (all weightless: an even pick); none without variants.
const CompanionThreePhaseAnimationVariantManifest*
sitWeightedVariant(const std::vector<CompanionThreePhaseAnimationVariantManifest>& variants,
                   RandomSource& random)
{
    const auto index = weightedChoiceIndex(
        variants, [](const auto& variant) { return variant.weight; }, random);
    return index ? &variants[*index] : nullptr;
}

std::optional<QString> sitClipName(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The tolerance an in-place routine holds for its whole run, given back on every way out.
class SitMenuTolerance
{
public:
    explicit SitMenuTolerance(DesktopAutonomyController& controller) : m_controller(controller)
    {
        m_controller.adjustInPlaceActivityMenuToleranceDepth(1);
    }
    ~SitMenuTolerance() { m_controller.adjustInPlaceActivityMenuToleranceDepth(-1); }
    SitMenuTolerance(const SitMenuTolerance&) = delete;
    SitMenuTolerance& operator=(const SitMenuTolerance&) = delete;

private:
    DesktopAutonomyController& m_controller;
};
} // namespace

QCoro::Task<> DesktopAutonomyController::performDesktopRechargeRoutine(TaskContext context,
                                                                       CompanionContextCategory category)
{
    if (!activityRoutinesReady())
        co_return;
    {
        const SitMenuTolerance tolerance(*this);
        const double fatigue = std::clamp(energyDeficit() * 0.064, 0.0, 6.4);
        if (fatigue > kRechargeNapFatigue && m_parts.random.chance(kRechargeNapChance))
            co_await performDesktopNapRoutine(context, category);
        else
            co_await performDesktopSitRoutine(context, category, true, BehaviorArchetype::restNap);
        markDesktopIdleActivityCooldown(QStringLiteral("routine:recharge"), m_parts.clock.now());
    }
}

QCoro::Task<> DesktopAutonomyController::performDesktopSitRoutine(TaskContext context,
                                                                  CompanionContextCategory category,
                                                                  bool extended,
                                                                  BehaviorArchetype outcomeArchetype)
{
    if (!activityRoutinesReady())
        co_return;
    const SitMenuTolerance tolerance(*this);
    DesktopLocomotionController& locomotion = *m_routineParts.locomotion;
    const std::uint64_t sequence = claimDesktopFigureForRoutine(true);

    std::optional<QString> entry;
    std::optional<QString> loop;
    std::optional<QString> exit;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const auto* variant = pack && pack->manifest().animations
                              ? sitWeightedVariant(pack->manifest().animations->sit, m_parts.random)
                              : nullptr;
    if (variant) {
        entry = sitClipName(variant->phase1);
        loop = sitClipName(variant->phase2);
        exit = sitClipName(variant->phase3);
    } else {
        loop = routineRoleAnimation(
            {{SitRole::watchLoop}, {SitRole::relaxLoop}, {SitRole::comfortable}, {SitRole::idle}});
        if (!loop)
            loop = m_routineParts.playback->randomIdleAnimationName(nullptr, false);
    }

    const BehaviorSecondsRange range =
        CompanionAutonomyBehaviorPolicy::sitHoldRange(talkativenessLevel(), category, extended);
    const double holdSeconds = m_parts.random.uniform(range.lower, range.upper);
    const QString status = routineCompanionName() + QString::fromUtf8(sitStatusSuffix(category));
    const QStringList pool = PlumoraAmbientCommentaryLibrary::sitCandidates(category);
    const std::optional<QString> line =
        pool.isEmpty()
            ? std::nullopt
            : std::optional<QString>(pool.at(qsizetype(m_parts.random.uniformInt(0, pool.size() - 1))));
    const QString emote = extended ? QStringLiteral("rest") : QStringLiteral("sit");
    const CompanionAmbientCommentaryKind kind =
        extended ? CompanionAmbientCommentaryKind::rest : CompanionAmbientCommentaryKind::sit;
    const auto setEmote = [this, &emote] {
        m_parts.scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    };
    setEmote();

    if (entry) {
        // A loop authored as one ("phase2_loop") keeps looping once the entry hands over.
        const bool loopLoops = loop && loop->toLower().contains(QStringLiteral("phase2_loop"));
        std::vector<NativeSpineQueuedAnimation> queued;
        if (loop)
            queued.push_back({*loop, loopLoops, 0});
        setRoutinePlayback(entry, false, std::move(queued));
        co_await context.sleepTolerant(seconds(locomotion.sitEntryLoopHandoffDelay(entry)));
        if (!canContinueRoutine(context, sequence))
            co_return;
    } else {
        setRoutinePlayback(loop, true);
    }
    setEmote();

    const std::optional<QString> message = resolveRoutineLine(line, kind);
    m_parts.stage.setDesktopPresenceMessage(message);
    setRoutineStatus(status);
    speakRoutineLineIfAllowed(message, message, kind);

    if (m_parts.mixedBeats)
        co_await m_parts.mixedBeats->performSeatedHold(context, sequence, loop, emote, holdSeconds);
    else
        co_await context.sleepTolerant(seconds(holdSeconds));

    const Duration poll = seconds(kSitInteractionPollSeconds);
    if (!routineGracefulExit(sequence)) {
        const bool cleared =
            co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence, poll);
        if (!cleared)
            co_return;
    }
    if (exit) {
        setRoutinePlayback(exit, false, m_routineParts.resolution->idleTailQueue());
        refreshRoutineConversationComposite();
        co_await context.sleepTolerant(seconds(locomotion.sitExitDuration(exit)));
    }

    if (routineGracefulExit(sequence)) {
        locomotion.restoreDesktopIdlePose(true, false);
    } else if (co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence, poll)) {
        locomotion.restoreDesktopIdlePose(true, false);
    } else {
        // Only an interaction that left the exit clip showing still gets the idle pose back.
        const DesktopStageModel& stage = m_parts.stage;
        const bool exitStillShows = stage.desktopMotionSequenceID() == sequence ||
                                    locomotion.currentDesktopBaseAnimationName() == exit;
        if (exit && m_parts.scene.state().activePlacement == CompanionPlacement::desktop &&
            !stage.desktopIsDragging() && !stage.desktopIsAirborne() && exitStillShows)
            locomotion.restoreDesktopIdlePose(true, false);
    }

    m_lastSitAt = m_parts.clock.now();
    recordRoutineOutcome(outcomeArchetype, QStringLiteral("ambient:sit"));
}

} // namespace plumora
