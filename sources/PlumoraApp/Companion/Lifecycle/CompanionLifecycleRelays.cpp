#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

// Each task looks its target up as it starts, so a join or leave before then is honoured.

QCoro::Task<> CompanionSwapStageRelay::windDownRestingPose(TaskContext context)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->windDownRestingPose(context);
}

void CompanionSwapStageRelay::beginWalk(const DesktopTravelPlan& plan)
{
    if (target())
        target()->beginWalk(plan);
}

void CompanionSwapStageRelay::completeWalk(double progress)
{
    if (target())
        target()->completeWalk(progress);
}

QCoro::Task<> CompanionSwapStageRelay::walkCycle(TaskContext context, DesktopTravelPlan plan)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->walkCycle(context, std::move(plan));
}

QCoro::Task<> CompanionSwapStageRelay::turn(TaskContext context, DesktopCompanionFacing facing,
                                            std::uint64_t sequenceID)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->turn(context, facing, sequenceID);
}

CompanionNotchPresenceState CompanionNotchPresenceRelay::notchPresenceState() const
{
    return target() ? target()->notchPresenceState() : CompanionNotchPresenceState::crown;
}

void CompanionNotchPresenceRelay::setNotchPresence(CompanionNotchPresenceState state,
                                                   const std::optional<QString>& message, bool syncPlayback,
                                                   bool preserveShoulder, bool restartTransition)
{
    if (target())
        target()->setNotchPresence(state, message, syncPlayback, preserveShoulder, restartTransition);
}

bool CompanionSwapResetsRelay::perchActive() const
{
    return target() && target()->perchActive();
}

void CompanionSwapResetsRelay::cancelActivePerch()
{
    if (target())
        target()->cancelActivePerch();
}

void CompanionSwapResetsRelay::clearOutgoingCompanionState()
{
    if (target())
        target()->clearOutgoingCompanionState();
}

void CompanionSwapResetsRelay::cancelActiveDesktopGags()
{
    if (target())
        target()->cancelActiveDesktopGags();
}

QCoro::Task<> CompanionRemovalCameraRelay::closeDesktopCameraForCompanionRemoval()
{
    if (CompanionRemovalCamera* camera = target())
        co_await camera->closeDesktopCameraForCompanionRemoval();
}

void CompanionRemovalChatRelay::clearDesktopChatForSignOut()
{
    if (target()) {
        target()->clearDesktopChatForSignOut();
        return;
    }
    DesktopChatModel& chat = m_parts.chat;
    chat.setDesktopChatDraft(QString());
    chat.clearDesktopChatAttachments();
    chat.clearDesktopReplyPreview(false);
    chat.setDesktopChatBubbles({});
}

QCoro::Task<> CompanionRemovalChatRelay::cancelPendingMemoryWrites()
{
    if (AccountChatSteps* chat = target())
        co_await chat->cancelPendingMemoryWrites();
}

void CompanionRemovalChatRelay::clearDesktopPresenceMessage()
{
    if (target())
        target()->clearDesktopPresenceMessage();
    else
        m_parts.stage.setDesktopPresenceMessage(std::nullopt);
}

void CompanionRemovalChatRelay::dismissDesktopActionMenu(bool preservingChatComposer)
{
    if (target())
        target()->dismissDesktopActionMenu(preservingChatComposer);
}

QCoro::Task<bool> CompanionRemovalChatRelay::migrateLocalChatHistoryIfNeeded(QString stateUserKey,
                                                                             QString userID)
{
    if (AccountChatSteps* chat = target())
        co_return co_await chat->migrateLocalChatHistoryIfNeeded(std::move(stateUserKey), std::move(userID));
    co_return false;
}

bool CompanionRemovalChatRelay::hasReadySession(const QString& stateUserKey, const QString& companionID) const
{
    return target() && target()->hasReadySession(stateUserKey, companionID);
}

QCoro::Task<> CompanionRemovalChatRelay::loadConversation(QString stateUserKey, QString companionID,
                                                          std::function<bool()> isCurrent)
{
    if (AccountChatSteps* chat = target())
        co_await chat->loadConversation(std::move(stateUserKey), std::move(companionID),
                                        std::move(isCurrent));
}

} // namespace plumora
