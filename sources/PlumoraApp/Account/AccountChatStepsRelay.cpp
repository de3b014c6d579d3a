#include "PlumoraApp/Account/AccountChatStepsRelay.h"

namespace plumora {

// Each task looks its target up as it starts, so a join or leave before then is honoured.

void AccountChatStepsRelay::clearDesktopChatForSignOut()
{
    if (target())
        target()->clearDesktopChatForSignOut();
}

QCoro::Task<> AccountChatStepsRelay::cancelPendingMemoryWrites()
{
    if (AccountChatSteps* chat = target())
        co_await chat->cancelPendingMemoryWrites();
}

void AccountChatStepsRelay::clearDesktopPresenceMessage()
{
    if (target())
        target()->clearDesktopPresenceMessage();
}

void AccountChatStepsRelay::dismissDesktopActionMenu(bool preservingChatComposer)
{
    if (target())
        target()->dismissDesktopActionMenu(preservingChatComposer);
}

QCoro::Task<bool> AccountChatStepsRelay::migrateLocalChatHistoryIfNeeded(QString stateUserKey, QString userID)
{
    if (AccountChatSteps* chat = target())
        co_return co_await chat->migrateLocalChatHistoryIfNeeded(std::move(stateUserKey), std::move(userID));
    co_return false;
}

bool AccountChatStepsRelay::hasReadySession(const QString& stateUserKey, const QString& companionID) const
{
    return target() && target()->hasReadySession(stateUserKey, companionID);
}

QCoro::Task<> AccountChatStepsRelay::loadConversation(QString stateUserKey, QString companionID,
                                                      std::function<bool()> isCurrent)
{
    if (AccountChatSteps* chat = target())
        co_await chat->loadConversation(std::move(stateUserKey), std::move(companionID),
                                        std::move(isCurrent));
}

} // namespace plumora
