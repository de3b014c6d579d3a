#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

DesktopArcTraversal::DesktopArcTraversal(DesktopStageModel& stage, CompanionSceneModel& scene,
                                         CompanionPlaybackModel& playback, QObject* parent)
    : QObject(parent), m_stage(stage), m_scene(scene), m_playback(playback)
{
}

DesktopArcTraversal::~DesktopArcTraversal() = default;

bool DesktopArcTraversal::mayContinue(const TaskContext& context, std::uint64_t sequenceID) const
{
    if (context.isCancelled() || m_stage.desktopMotionSequenceID() != sequenceID)
        return false;
    return !m_motion || m_motion->canContinueAutonomousDesktopRoutine(sequenceID, true, false);
}

bool DesktopArcTraversal::refuse()
{
    if (m_motion)
        m_motion->resetDesktopMotionState(true);
    else
        m_stage.setDesktopIsAirborne(false);
    return false;
}

double DesktopArcTraversal::clipSeconds(const std::optional<QString>& name, double fallback, double lowest,
                                        double highest) const
{
    const auto scene = m_scene.companionScene();
    if (!name || !scene)
        return fallback;
    return std::clamp(scene->duration(name), lowest, highest);
}

QCoro::Task<bool> DesktopArcTraversal::performDesktopArcTraversal(TaskContext context,
                                                                  DesktopArcTraversalRequest request)
{
    const std::uint64_t sequence = request.sequenceID;
    if (!mayContinue(context, sequence))
        co_return refuse();

    Clock& clock = context.clock();
    const double startProgress = m_stage.currentDesktopProgress(clock.now());
    const double startLift = m_stage.desktopCompanionLift();
    if (std::abs(request.targetProgress - startProgress) > 0.01) {
        const auto toward = request.targetProgress > startProgress ? DesktopCompanionFacing::right
                                                                   : DesktopCompanionFacing::left;
        if (m_stage.desktopCompanionFacing() != toward)
            m_stage.setDesktopCompanionFacing(toward);
    }
    m_stage.setDesktopIsAirborne(true);
    if (!request.emote.isEmpty())
        m_scene.updateState([&request](CompanionRuntimeState& state) { state.lastEmote = request.emote; });

    if (request.groundedTakeoff && request.takeoffAnimation) {
        std::vector<NativeSpineQueuedAnimation> queued;
        if (request.airborneAnimation)
            queued.push_back({*request.airborneAnimation, true, 0});
        m_playback.setCompanionPlayback(request.takeoffAnimation, false, {}, std::move(queued), true);
    } else if (request.airborneAnimation) {
        m_playback.setCompanionPlayback(request.airborneAnimation, true, {}, {}, true);
    }

    const double duration = std::max(0.0, request.duration);
    const Duration started = clock.monotonicNow();
    while (true) {
        const double elapsed = toSeconds(clock.monotonicNow() - started);
        const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
        const double eased = t * t * (3 - 2 * t);
        const double progress = startProgress + (request.targetProgress - startProgress) * eased;
        const double lift = startLift + (request.targetLift - startLift) * eased +
                            std::sin(std::numbers::pi * t) * request.peakAdditionalLift;
        m_stage.setDesktopCompanionProgress(progress);
        m_stage.setDesktopCompanionLift(lift);
        if (t >= 1)
            break;
        co_await context.sleepTolerant(seconds(frameSeconds));
        if (!mayContinue(context, sequence))
            co_return refuse();
    }
    m_stage.setDesktopCompanionProgress(request.targetProgress);
    m_stage.setDesktopCompanionLift(request.targetLift);
    m_stage.setDesktopIsAirborne(false);

    if (request.landingAnimation) {
        m_playback.setCompanionPlayback(request.landingAnimation, false, {}, {}, true);
        co_await context.sleepTolerant(seconds(clipSeconds(request.landingAnimation, 0.3, 0.1, 1.2)));
    }
    co_return !context.isCancelled() && m_stage.desktopMotionSequenceID() == sequence;
}

} // namespace plumora
