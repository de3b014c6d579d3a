#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The chat history's steps as the account and the companion's removal hold them from their
// construction on. The history is built long after both, over them: the account's composition
// makes the relay first and hands it to both, and the chat turn's composition joins the history
// for its lifetime (Joined). Until it joins, and after it leaves, each step is skipped: nothing is
// cleared, a task ends at once, nothing is migrated and no session is ready. Main thread.
class AccountChatStepsRelay final : public AccountChatSteps, public JoinedRelay<AccountChatSteps>
{
public:
    void clearDesktopChatForSignOut() override;
    QCoro::Task<> cancelPendingMemoryWrites() override;
    void clearDesktopPresenceMessage() override;
    void dismissDesktopActionMenu(bool preservingChatComposer) override;
    QCoro::Task<bool> migrateLocalChatHistoryIfNeeded(QString stateUserKey, QString userID) override;
    bool hasReadySession(const QString& stateUserKey, const QString& companionID) const override;
    QCoro::Task<> loadConversation(QString stateUserKey, QString companionID,
                                   std::function<bool()> isCurrent) override;
};

} // namespace plumora
