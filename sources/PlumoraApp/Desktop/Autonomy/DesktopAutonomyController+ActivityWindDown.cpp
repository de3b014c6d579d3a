#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {
constexpr double kActivityWindDownFallback = 0.82;
constexpr double kActivityWindDownLower = 0.24;
constexpr double kActivityWindDownUpper = 20;

} // namespace

std::optional<QString> DesktopAutonomyController::desktopActivityExitAnimationName() const
{
    if (!m_activityStage)
        return std::nullopt;
    if (const auto descriptor = m_activityStage->currentDesktopPhasedActivityDescriptor();
        descriptor && descriptor->phase3)
        return descriptor->phase3;
    return m_activityStage->currentDesktopSitStandUpAnimationName();
}

bool DesktopAutonomyController::desktopActivityHasExitPose() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop &&
           desktopActivityExitAnimationName().has_value();
}

bool DesktopAutonomyController::currentDesktopBaseIsPhasedActivityWindDown() const
{
    return m_activityStage && m_activityStage->currentDesktopBaseIsPhasedActivityWindDown();
}

bool DesktopAutonomyController::releaseCreatorRunIfOwning()
{
    if (!m_gates.creatorRunOwnsMotion())
        return false;
    m_creatorQueueTask.cancel();
    m_creatorQueueTask = {};
    setCreatorQueueIsPlaying(false);
    m_gates.setCreatorActivitySequenceID(std::nullopt);
    setCreatorActivityFamilyID(std::nullopt);
    return true;
}

void DesktopAutonomyController::windDownDesktopPhasedActivityForConversationIfNeeded()
{
    const std::optional<QString> exit = desktopActivityExitAnimationName();
    // A creator run that owns the figure is let go first, unless it has no way out at all.
    const bool creatorOwns = m_gates.creatorRunOwnsMotion();
    if (creatorOwns && !exit)
        return;
    if (creatorOwns)
        releaseCreatorRunIfOwning();

    DesktopStageModel& stage = m_parts.stage;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne() || stage.desktopActivePerchPlatformID())
        return;
    if (!exit || !m_activityStage)
        return;

    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_activityStage->playActivityClip(*exit, false, m_activityStage->idleTailQueue());
    m_activityStage->refreshConversationCompositeForBaseChangeIfActive();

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
                      const auto base =
                          m_activityStage ? m_activityStage->currentDesktopBaseAnimationName() : std::nullopt;
                      if (base != clip)
                          co_return;
                  }
                  if (stage.desktopIsDragging() || stage.desktopIsAirborne())
                      co_return;
                  if (m_activityStage && m_activityStage->thinkingAnimationActive())
                      co_return;
                  if (const auto& expires = stage.desktopResponseAnimationExpiresAt();
                      expires && *expires > m_parts.clock.now())
                      co_return;
                  if (m_neighbours.locomotion)
                      m_neighbours.locomotion->restoreDesktopIdlePose(true, false);
                  if (m_activityStage)
                      m_activityStage->refreshConversationCompositeForBaseChangeIfActive();
              });
}

bool DesktopAutonomyController::holdDesktopRestingPoseForConversationIfNeeded()
{
    DesktopStageModel& stage = m_parts.stage;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return false;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne())
        return false;
    if (!desktopActivityExitAnimationName())
        return false;
    if (m_gates.inPlaceActivityConversationToleranceDepth() > 0)
        return true;
    releaseCreatorRunIfOwning();
    stage.beginDesktopMotionSequence();
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    return true;
}

bool DesktopAutonomyController::ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || pack->manifest().id != QStringLiteral("doge"))
        return true;
    const std::optional<QString> base =
        m_activityStage ? m_activityStage->currentDesktopBaseAnimationName() : std::nullopt;
    return !base || !ReviewedBriskoDesktopActivities::isRestrictedDogeSemanticActivityAnimationName(*base);
}

} // namespace plumora
