#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"

namespace plumora {

class CommunityChatController;
class CommunityChatStateModel;

// The sign-in flow's steps on the community chat.
class CommunityChatAccountBridge final : public AccountCommunityChatSteps
{
public:
    CommunityChatAccountBridge(CommunityChatController& controller, CommunityChatStateModel& state)
        : m_controller(controller), m_state(state)
    {
    }

    void dismissCommunityChat(bool clearMessages) override;
    QCoro::Task<> syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile) override;
    bool communityChatPresented() const override;
    void setCommunityChatStatusMessage(const QString& message) override;
    void startCommunityChatMonitoring(bool forceRestart) override;
    void refreshCurrentUserCommunityChatMessages() override;
    void clearSynchronizedCommunityChatProfileSnapshot() override;
    void clearCommunityChatDraft() override;

private:
    CommunityChatController& m_controller;
    CommunityChatStateModel& m_state;
};

// The desktop chat composer's community targets (for its router).
class CommunityChatDesktopChatBridge final : public DesktopChatCommunityPort
{
public:
    CommunityChatDesktopChatBridge(CommunityChatController& controller, CommunityChatStateModel& state)
        : m_controller(controller), m_state(state)
    {
    }

    QList<PlumoraCommunityChatMessage>
    communityChatMessages(PlumoraCommunityChatChannel channel) const override;
    QString communityChatDraft() const override;
    void setCommunityChatDraft(const QString& draft) override;
    bool communityChatSending() const override;
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const override;
    void selectCommunityChatChannel(PlumoraCommunityChatChannel channel) override;
    QCoro::Task<> submitCommunityChatMessage() override;

private:
    CommunityChatController& m_controller;
    CommunityChatStateModel& m_state;
};

} // namespace plumora
