#include "PlumoraApp/Desktop/Interaction/DesktopActivityRoutinesBridge.h"

#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

namespace plumora {

std::vector<ReviewedBriskoDesktopActivityDescriptor>
DesktopActivityStageBridge::reviewedDesktopActivityDescriptors(CompanionContextCategory category) const
{
    const CompanionPack* pack = m_parts.animation.selectedPack();
    return ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
        pack ? std::optional<QString>(pack->id()) : std::nullopt, category,
        m_parts.animation.companionName());
}

bool DesktopActivityStageBridge::currentPackContainsAnimation(const QString& name) const
{
    return m_parts.animation.resolution.currentPackContainsAnimation(name);
}

std::optional<ReviewedBriskoDesktopActivityDescriptor>
DesktopActivityStageBridge::currentDesktopPhasedActivityDescriptor() const
{
    return m_parts.queries.currentDesktopPhasedActivityDescriptor();
}

std::optional<QString> DesktopActivityStageBridge::currentDesktopSitStandUpAnimationName() const
{
    return m_parts.queries.currentDesktopSitStandUpAnimationName();
}

bool DesktopActivityStageBridge::currentDesktopBaseIsPhasedActivityWindDown() const
{
    return m_parts.queries.currentDesktopBaseIsPhasedActivityWindDown();
}

bool DesktopActivityStageBridge::desktopActivityWindsDownForConversationReply(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor) const
{
    return m_parts.queries.desktopActivityWindsDownForConversationReply(descriptor);
}

std::optional<QString> DesktopActivityStageBridge::currentDesktopBaseAnimationName() const
{
    return m_parts.animation.currentDesktopBaseAnimationName();
}

QString DesktopActivityStageBridge::companionName() const
{
    return m_parts.animation.companionName();
}

void DesktopActivityStageBridge::playActivityClip(const QString& animationName, bool loops,
                                                  std::vector<NativeSpineQueuedAnimation> queued)
{
    m_parts.animation.playback.setCompanionPlayback(animationName, loops, {}, std::move(queued), true, 1.0f);
}

std::vector<NativeSpineQueuedAnimation> DesktopActivityStageBridge::idleTailQueue()
{
    return m_parts.animation.resolution.idleTailQueue();
}

void DesktopActivityStageBridge::refreshConversationCompositeForBaseChangeIfActive()
{
    m_parts.conversation.refreshConversationCompositeForBaseChangeIfActive();
}

bool DesktopActivityStageBridge::thinkingAnimationActive() const
{
    return m_parts.turn.thinkingAnimationStarted();
}

void DesktopActivityStageBridge::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

bool DesktopActivityStageBridge::canContinueAutonomousDesktopRoutine(const TaskContext& context,
                                                                     std::uint64_t sequenceID,
                                                                     bool allowAirborne,
                                                                     bool allowDuringConversation) const
{
    return m_parts.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, allowAirborne,
                                                                  allowDuringConversation);
}

bool DesktopActivityStageBridge::desktopRoutineAbortIsConversationGracefulExit(std::uint64_t sequenceID) const
{
    return m_parts.locomotion.desktopRoutineAbortIsConversationGracefulExit(sequenceID);
}

QCoro::Task<bool> DesktopActivityStageBridge::performDesktopTurn(TaskContext context,
                                                                 DesktopCompanionFacing facing,
                                                                 std::uint64_t sequenceID)
{
    co_return co_await m_parts.locomotion.performDesktopTurn(context, facing, sequenceID);
}

DesktopTravelPlan
DesktopActivityStageBridge::desktopTravelPlan(double toProgress,
                                              std::optional<DesktopTravelPace> paceOverride,
                                              std::pair<double, double> durationVariance) const
{
    return m_parts.travel.desktopTravelPlan(toProgress, paceOverride, durationVariance);
}

bool DesktopActivityStageBridge::beginHobbyWindowVenue(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor)
{
    return m_parts.venues.beginHobbyWindowVenue(descriptor);
}

QCoro::Task<bool> DesktopActivityStageBridge::performHobbySideShuffle(TaskContext context, double progress)
{
    co_return co_await m_parts.venues.performHobbySideShuffle(context, progress);
}

QCoro::Task<> DesktopActivityStageBridge::mountDockPlatformForHobbyIfNeeded(TaskContext context)
{
    co_await m_parts.venues.mountDockPlatformForHobbyIfNeeded(context);
}

} // namespace plumora
