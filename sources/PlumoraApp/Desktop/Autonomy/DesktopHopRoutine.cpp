#include "PlumoraApp/Desktop/Autonomy/DesktopHopRoutine.h"

#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>

namespace plumora {

DesktopHopRoutine::DesktopHopRoutine(const Parts& parts)
    : m_parts(parts), m_lastHopAt(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))
{
}

namespace {
using HopRole = CompanionAnimationSemanticRole;

// Take-off and landing waits: the clip's length within these bounds; the lengths used without a
// scene.
constexpr double kHopClipShortest = 0.12;
constexpr double kHopClipLongest = 4.0;
constexpr double kHopTakeoffWithoutScene = 0.36;
constexpr double kHopLandingWithoutScene = 0.3;
constexpr double kHopLineChance = 0.58;
constexpr double kHopLineHoldSeconds = 1.18;

std::optional<QString> hopClipName(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
} // namespace

QCoro::Task<> DesktopHopRoutine::performDesktopHopRoutine(TaskContext context,
                                                          CompanionContextCategory category)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return;
    DesktopLocomotionController& locomotion = *m_parts.routines.routineParts().locomotion;
    DesktopStageModel& stage = m_parts.stage;
    const std::optional<CompanionJumpVariantManifest> variant = locomotion.ledgeHop().weightedJumpVariant();
    const std::uint64_t sequence = m_parts.routines.claimDesktopFigureForRoutine(false);
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("jump"); });
    // After the hold, which clears the flight flags.
    stage.setDesktopIsAirborne(true);

    std::optional<QString> takeoff;
    std::optional<QString> airborne;
    std::optional<QString> landing;
    if (variant) {
        takeoff = hopClipName(variant->phase1);
        airborne = hopClipName(variant->phase2);
        landing = hopClipName(variant->phase3);
    } else {
        airborne = m_parts.routines.routineRoleAnimation(
            {{HopRole::jumpAirborne}, {HopRole::comfortable}, {HopRole::idle}});
        if (!airborne)
            airborne = m_parts.routines.routineParts().playback->randomIdleAnimationName(nullptr, false);
    }
    const double airborneHold =
        locomotion.metrics().jumpAirborneHoldDuration(variant ? hopClipName(variant->phase2) : std::nullopt);
    const auto clipWait = [this](const std::optional<QString>& name, double withoutScene) {
        const std::optional<double> length = m_parts.routines.routineSceneDuration(name);
        return length ? std::clamp(*length, kHopClipShortest, kHopClipLongest) : withoutScene;
    };
    const double takeoffSeconds = clipWait(takeoff, kHopTakeoffWithoutScene);

    if (takeoff) {
        std::vector<NativeSpineQueuedAnimation> queued;
        if (airborne)
            queued.push_back(
                {*airborne, locomotion.metrics().jumpAirbornePoseLoops(airborne, airborneHold, 1.0), 0});
        m_parts.routines.setRoutinePlayback(takeoff, false, std::move(queued));
    } else {
        m_parts.routines.setRoutinePlayback(airborne, locomotion.metrics().jumpAirbornePoseLoops(
                                                          airborne, airborneHold + takeoffSeconds, 1.0));
    }
    m_parts.routines.refreshRoutineConversationComposite();

    co_await context.sleepTolerant(seconds(takeoffSeconds + airborneHold));
    if (stage.desktopMotionSequenceID() != sequence) {
        stage.setDesktopIsAirborne(false);
        co_return;
    }
    if (landing) {
        m_parts.routines.setRoutinePlayback(landing, false);
        m_parts.routines.refreshRoutineConversationComposite();
        co_await context.sleepTolerant(seconds(clipWait(landing, kHopLandingWithoutScene)));
    }
    if (stage.desktopMotionSequenceID() != sequence) {
        stage.setDesktopIsAirborne(false);
        co_return;
    }
    stage.setDesktopIsAirborne(false);

    if (m_parts.random.chance(kHopLineChance)) {
        const std::optional<QString> message = m_parts.routines.resolveRoutineLine(
            m_parts.routines.routineParts().ambientMoments->randomHopPresenceMessage(category),
            CompanionAmbientCommentaryKind::hop);
        stage.setDesktopPresenceMessage(message);
        m_parts.routines.setRoutineStatus(m_parts.routines.routineCompanionName() +
                                          QStringLiteral(" made a quick hop"));
        m_parts.routines.speakRoutineLineIfAllowed(message, message, CompanionAmbientCommentaryKind::hop);
        co_await context.sleepTolerant(seconds(kHopLineHoldSeconds));
    }

    if (m_parts.gates.canSettleDesktopRoutineEndPose(sequence, &context)) {
        locomotion.restoreDesktopIdlePose(true, false);
        m_parts.routines.refreshRoutineConversationComposite();
    }
    m_lastHopAt = m_parts.clock.now();
    m_parts.routines.recordRoutineOutcome(BehaviorArchetype::hop, QStringLiteral("ambient:hop"));
}

} // namespace plumora
