#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

namespace {
// A target closer than this needs no turn first.
constexpr double kArcTurnThreshold = 0.01;
// Take-off and landing waits: the clip's length within these bounds; the lengths without a scene.
constexpr double kArcClipShortest = 0.14;
constexpr double kArcClipLongest = 4.0;
constexpr double kArcTakeoffWithoutScene = 0.3;
constexpr double kArcLandingWithoutScene = 0.24;
} // namespace

DesktopArcTraversal::DesktopArcTraversal(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene), m_playback(parts.playback),
      m_conversationComposite(parts.conversationComposite), m_motion(parts.motion),
      m_locomotion(parts.locomotion), m_resolution(parts.resolution)
{
}

DesktopArcTraversal::~DesktopArcTraversal() = default;

double DesktopArcTraversal::travelFraction(double fraction)
{
    const double t = std::clamp(fraction, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double DesktopArcTraversal::arcHeightFraction(double fraction)
{
    const double t = std::clamp(fraction, 0.0, 1.0);
    const double phase =
        t <= apexFraction ? 0.5 * t / apexFraction : 0.5 + 0.5 * (t - apexFraction) / (1 - apexFraction);
    return std::sin(std::numbers::pi * phase);
}

bool DesktopArcTraversal::mayContinue(const TaskContext& context, std::uint64_t sequenceID,
                                      bool allowAirborne) const
{
    if (context.isCancelled() || m_stage.desktopMotionSequenceID() != sequenceID)
        return false;
    return m_motion.canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne, false);
}

bool DesktopArcTraversal::refuse()
{
    m_motion.resetDesktopMotionState();
    return false;
}

double DesktopArcTraversal::clipSeconds(const std::optional<QString>& name, double fallback, double lowest,
                                        double highest) const
{
    const auto scene = m_scene.companionScene();
    return std::clamp(scene && name ? scene->duration(name) : fallback, lowest, highest);
}

std::optional<QString> DesktopArcTraversal::fallbackAirborneAnimation() const
{
    using Role = CompanionAnimationSemanticRole;
    if (m_resolution) {
        if (auto name =
                m_resolution->semanticAnimationName({{Role::jumpAirborne}, {Role::comfortable}, {Role::idle}},
                                                    std::nullopt, CompanionAnimationSemanticRoleSet{}))
            return name;
    }
    return m_playback.randomIdleAnimationName(nullptr, false);
}

void DesktopArcTraversal::play(const std::optional<QString>& name, bool loops)
{
    m_playback.setCompanionPlayback(name, loops, {}, {}, true, 1.0f);
    m_conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

QCoro::Task<bool> DesktopArcTraversal::performDesktopArcTraversal(TaskContext context,
                                                                  DesktopArcTraversalRequest request)
{
    const std::uint64_t sequence = request.sequenceID;
    if (m_stage.desktopMotionSequenceID() != sequence)
        co_return false;
    Clock& clock = context.clock();

    // Face the target first; a turn that lost the figure ends the flight before it began.
    const double here = m_stage.currentDesktopProgress(clock.now());
    if (std::abs(request.targetProgress - here) > kArcTurnThreshold) {
        const auto toward =
            request.targetProgress >= here ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
        if (m_stage.desktopCompanionFacing() != toward) {
            if (m_locomotion)
                co_await m_locomotion->turn().performDesktopTurn(context, toward, sequence);
            else
                m_stage.setDesktopCompanionFacing(toward);
            if (m_stage.desktopMotionSequenceID() != sequence)
                co_return false;
        }
    }

    if (m_locomotion)
        m_locomotion->holdDesktopPosition();
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    if (m_stage.desktopPresenceMessage())
        m_stage.setDesktopPresenceMessage(std::nullopt);
    m_scene.updateState([&request](CompanionRuntimeState& state) { state.lastEmote = request.emote; });
    m_stage.setDesktopIsAirborne(true);

    const std::optional<QString> airborne =
        request.airborneAnimation ? request.airborneAnimation : fallbackAirborneAnimation();
    if (request.takeoffAnimation && request.groundedTakeoff) {
        play(request.takeoffAnimation, false);
        co_await context.sleepTolerant(seconds(clipSeconds(request.takeoffAnimation, kArcTakeoffWithoutScene,
                                                           kArcClipShortest, kArcClipLongest)));
        if (!mayContinue(context, sequence, true))
            co_return refuse();
        play(airborne, true);
    } else if (request.takeoffAnimation) {
        // Taking off on the move: the take-off clip carries the whole flight.
        play(request.takeoffAnimation, false);
    } else {
        play(airborne, true);
    }

    const double startProgress = m_stage.currentDesktopProgress(clock.now());
    const double startLift = m_stage.desktopCompanionLift();
    const bool flew =
        co_await animateDesktopArcMotion(context, sequence, startProgress, request.targetProgress, startLift,
                                         request.targetLift, request.peakAdditionalLift, request.duration);
    if (!flew)
        co_return false;

    if (request.landingAnimation && m_stage.desktopMotionSequenceID() == sequence) {
        play(request.landingAnimation, false);
        co_await context.sleepTolerant(seconds(clipSeconds(request.landingAnimation, kArcLandingWithoutScene,
                                                           kArcClipShortest, kArcClipLongest)));
    }
    if (m_stage.desktopMotionSequenceID() != sequence) {
        m_stage.setDesktopIsAirborne(false);
        co_return false;
    }
    m_stage.setDesktopIsAirborne(false);
    m_stage.setDesktopCompanionPlace(request.targetProgress, request.targetLift);
    co_return mayContinue(context, sequence, false);
}

QCoro::Task<bool> DesktopArcTraversal::animateDesktopArcMotion(TaskContext& context, std::uint64_t sequenceID,
                                                               double startProgress, double endProgress,
                                                               double startLift, double endLift,
                                                               double peakAdditionalLift, double duration)
{
    Clock& clock = context.clock();
    const double flightSeconds = std::max(shortestFlightSeconds, duration);
    const Duration started = clock.monotonicNow();
    while (true) {
        // A cancelled task stops flying; the landing still puts the figure on its target.
        if (context.isCancelled())
            co_return true;
        if (!mayContinue(context, sequenceID, true))
            co_return refuse();
        const double elapsed = toSeconds(clock.monotonicNow() - started);
        const double t = elapsed > 0 ? std::min(1.0, elapsed / flightSeconds) : 0.0;
        const double travelled = travelFraction(t);
        const double baseLift = startLift + (endLift - startLift) * travelled;
        m_stage.setDesktopCompanionPlace(startProgress + (endProgress - startProgress) * travelled,
                                         std::max(0.0, baseLift + arcHeightFraction(t) * peakAdditionalLift));
        if (t >= 1)
            co_return true;
        co_await context.sleepTolerant(seconds(frameSeconds));
    }
}

} // namespace plumora
