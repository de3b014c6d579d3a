#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

// A phased activity and a resting pose when a conversation starts: the wind-down through the
// exit clip, or the held pose the companion talks from.

namespace plumora {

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
                  if (m_replyThinking && m_replyThinking->thinkingAnimationStarted())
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
