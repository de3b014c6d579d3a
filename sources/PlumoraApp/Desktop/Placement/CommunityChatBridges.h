#pragma once

#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"

namespace plumora {

class CommunityChatController;
class CommunityChatStateModel;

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
    QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const override;
    void selectCommunityChatChannel(PlumoraCommunityChatChannel channel) override;
    QCoro::Task<> submitCommunityChatMessage() override;

private:
    CommunityChatController& m_controller;
    CommunityChatStateModel& m_state;
};

} // namespace plumora
