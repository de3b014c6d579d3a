#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

// The community chat as the desktop chat's router targets it; the community chat controller
// answers it over its state.
class DesktopChatCommunityPort
{
public:
    virtual ~DesktopChatCommunityPort() = default;
    // The loaded messages of the channel, oldest first.
    virtual QList<PlumoraCommunityChatMessage>
    communityChatMessages(PlumoraCommunityChatChannel channel) const = 0;
    // One draft for both channels.
    virtual QString communityChatDraft() const = 0;
    virtual void setCommunityChatDraft(const QString& draft) = 0;
    virtual bool communityChatSending() const = 0;
    // The channel's feature availability is "enabled".
    virtual bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const = 0;
    // The channels whose feature is not "off", in order.
    virtual QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const = 0;
    virtual void selectCommunityChatChannel(PlumoraCommunityChatChannel channel) = 0;
    // Sends the draft and clears it, or puts the text back into the draft when it was not sent.
    virtual QCoro::Task<> submitCommunityChatMessage() = 0;
};

} // namespace plumora
