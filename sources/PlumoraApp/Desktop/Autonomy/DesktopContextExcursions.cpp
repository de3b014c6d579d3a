#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursions.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
using ExcursionRole = CompanionAnimationSemanticRole;

std::optional<QString> excursionClipName(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
} // namespace

double DesktopContextExcursions::contextExcursionUpDuration(double distance)
{
    return std::clamp(std::abs(distance) * 1.4 + 0.82, 0.72, 1.46);
}

double DesktopContextExcursions::contextExcursionUpPeak(double stageHeight, double avatarHeight,
                                                        double targetLift)
{
    return std::min(0.22 * stageHeight, std::max(0.18 * avatarHeight, 0.24 * targetLift));
}

double DesktopContextExcursions::contextExcursionDownDuration(double holdSeconds)
{
    return std::clamp(holdSeconds * 0.28, 0.62, 1.06);
}

double DesktopContextExcursions::contextExcursionDownPeak(double targetLift)
{
    return std::clamp(targetLift * 0.16, 40.0, 124.0);
}

CompanionAnimationPlayback
DesktopContextExcursions::contextExcursionPlayback(DesktopContextExcursionStyle style) const
{
    using S = DesktopContextExcursionStyle;
    QString emote;
    std::optional<QString> name;
    if (!m_parts.routines.activityRoutinesReady())
        return {};
    switch (style) {
    case S::quietPerch: {
        emote = QStringLiteral("rest");
        // The seated loop of the pack's first sit.
        const CompanionPack* pack = m_parts.scene.selectedPack();
        if (pack && pack->manifest().animations && !pack->manifest().animations->sit.empty())
            name = excursionClipName(pack->manifest().animations->sit.front().phase2);
        if (!name)
            name = m_parts.routines.routineRoleAnimation({{ExcursionRole::watchLoop},
                                                          {ExcursionRole::relaxLoop},
                                                          {ExcursionRole::comfortable},
                                                          {ExcursionRole::idle}});
        break;
    }
    case S::curiousPerch:
        emote = QStringLiteral("curious");
        name = m_parts.routines.routineRoleAnimation({{ExcursionRole::curious},
                                                      {ExcursionRole::lookLeft, ExcursionRole::headTilt},
                                                      {ExcursionRole::lookRight, ExcursionRole::blink},
                                                      {ExcursionRole::idle}});
        break;
    case S::dancePerch:
        emote = QStringLiteral("dance");
        if (auto layered = m_parts.routines.routineParts().resolution->overlayResponsePlayback(
                {{ExcursionRole::idle}}, CompanionOverlayMood::happy, {{ExcursionRole::happy}},
                {{ExcursionRole::excitedArms}, {ExcursionRole::wave}},
                {{ExcursionRole::dance}, {ExcursionRole::play}, {ExcursionRole::happy, ExcursionRole::blink}},
                emote))
            return *layered;
        name = m_parts.routines.routineRoleAnimation({{ExcursionRole::dance},
                                                      {ExcursionRole::play, ExcursionRole::happy},
                                                      {ExcursionRole::attentionUser, ExcursionRole::smile}});
        break;
    case S::watchPerch:
        emote = QStringLiteral("watch");
        name = m_parts.routines.routineRoleAnimation({{ExcursionRole::watchLoop},
                                                      {ExcursionRole::lookUp, ExcursionRole::blink},
                                                      {ExcursionRole::comfortable},
                                                      {ExcursionRole::idle}});
        break;
    }
    if (!name)
        name = m_parts.routines.routineParts().playback->randomIdleAnimationName(nullptr, false);
    return m_parts.routines.routineLoopingPlayback(name, emote);
}

QCoro::Task<bool> DesktopContextExcursions::performContextExcursion(TaskContext context,
                                                                    DesktopContextExcursionPlan plan)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return false;
    DesktopLocomotionController& locomotion = *m_parts.routines.routineParts().locomotion;
    DesktopArcTraversal& flight = *m_parts.routines.routineParts().flight;
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();

    const double start = locomotion.currentDesktopProgress(m_parts.clock.now());
    const auto toward =
        plan.targetProgress >= start ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
    if (toward != stage.desktopCompanionFacing()) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> turning = locomotion.turn().performDesktopTurn(context, toward, sequence);
        if (!co_await std::move(turning))
            co_return false;
    }

    // One jump variant for both jumps.
    const std::optional<CompanionJumpVariantManifest> variant = locomotion.ledgeHop().weightedJumpVariant();
    const auto phase = [&variant](const QString CompanionJumpVariantManifest::*member) {
        return variant ? excursionClipName((*variant).*member) : std::nullopt;
    };
    const DesktopTravelFacts::StageMetrics metrics = locomotion.metrics().desktopStageMetrics();
    const QString emote = QStringLiteral("excursion");
    DesktopArcTraversalRequest up{
        sequence,
        plan.targetProgress,
        plan.targetLift,
        contextExcursionUpPeak(metrics.stageSize.height(), metrics.avatarSize.height(), plan.targetLift),
        contextExcursionUpDuration(plan.targetProgress - start),
        phase(&CompanionJumpVariantManifest::phase1),
        phase(&CompanionJumpVariantManifest::phase2),
        phase(&CompanionJumpVariantManifest::phase3),
        emote,
        false};
    const bool perched = co_await flight.performDesktopArcTraversal(context, std::move(up));
    if (!perched || !m_parts.routines.canContinueRoutine(context, sequence)) {
        locomotion.resetDesktopMotionState();
        co_return false;
    }

    const CompanionAnimationPlayback pose = contextExcursionPlayback(plan.style);
    const std::optional<QString> line =
        m_parts.routines.resolveRoutineLine(plan.message, CompanionAmbientCommentaryKind::contextExcursion);
    m_parts.scene.updateState([&pose](CompanionRuntimeState& state) { state.lastEmote = pose.emote; });
    m_parts.routines.routineParts().playback->applyCompanionPlayback(pose, true);
    stage.setDesktopPresenceMessage(line);
    m_parts.routines.setRoutineStatus(plan.status);
    // The bubble may name the window; speech names only the application.
    const std::optional<QString> spoken =
        line && plan.spokenMessage ? std::optional<QString>(plan.spokenMessage->trimmed()) : std::nullopt;
    m_parts.routines.speakRoutineLineIfAllowed(line, spoken,
                                               CompanionAmbientCommentaryKind::contextExcursion);

    co_await context.sleepTolerant(seconds(plan.holdSeconds));
    if (!m_parts.routines.canContinueRoutine(context, sequence))
        co_return false;

    DesktopArcTraversalRequest down{sequence,
                                    plan.targetProgress,
                                    0,
                                    contextExcursionDownPeak(plan.targetLift),
                                    contextExcursionDownDuration(plan.holdSeconds),
                                    std::nullopt,
                                    phase(&CompanionJumpVariantManifest::phase2),
                                    phase(&CompanionJumpVariantManifest::phase3),
                                    emote,
                                    false};
    const bool landed = co_await flight.performDesktopArcTraversal(context, std::move(down));
    const QDateTime now = m_parts.clock.now();
    m_parts.collaborators.drive.applyOutcome(
        {BehaviorArchetype::contextExcursion, BehaviorPlace::perch,
         BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::contextExcursion)},
        now);
    if (landed && m_parts.gates.canSettleDesktopRoutineEndPose(sequence, &context))
        locomotion.restoreDesktopIdlePose(true, false);
    m_parts.routines.markDesktopIdleActivityCooldown(QStringLiteral("routine:contextExcursion"), now);
    co_return landed;
}

} // namespace plumora
