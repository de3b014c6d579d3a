#pragma once

#include "PlumoraApp/Chat/DesktopChatAttachment.h"
#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraApp/Social/Community/DesktopChatCommunityPort.h"
#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What routing the desktop chat needs of the parts around it, one small interface per part.
// Each is implemented by the part that owns the state: the model, the interaction controller
// with the chat session, the friends controller and the community chat.

// The companion side: its transcript and draft, and the chat turn that sends to it.
class DesktopChatCompanionPort
{
public:
    virtual ~DesktopChatCompanionPort() = default;
    // The user's custom name for the companion, else the pack's display name.
    virtual QString companionName() const = 0;
    virtual QList<DesktopChatBubble> desktopChatBubbles() const = 0;
    virtual QString desktopChatDraft() const = 0;
    // A companion reply is awaited.
    virtual bool desktopConversationPending() const = 0;
    virtual bool realtimeVoiceSessionActive() const = 0;
    // The chat session allows a send.
    virtual bool isChatSessionSendEnabled() const = 0;
    // Sends the companion draft and the attachments on the companion chat path; it takes both
    // itself and builds its own request text.
    virtual QCoro::Task<> submitDesktopChat() = 0;
};

// The friends controller, as far as direct chat from the desktop goes.
class DesktopChatFriendsPort
{
public:
    virtual ~DesktopChatFriendsPort() = default;
    virtual QList<PlumoraMenuFriend> menuFriends() const = 0;
    // The friend's transcript, oldest first; empty when there is none.
    virtual QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString& friendID) const = 0;
    // One draft for all friends.
    virtual QString friendChatDraft() const = 0;
    virtual void openFriendChat(const QString& friendID) = 0;
    // Sends to a roster friend; clears the friend draft when that friend's chat is open.
    virtual void sendFriendMessage(const QString& text, const QString& friendID) = 0;
};

// The model's own state that every target shares.
class DesktopChatModelPort
{
public:
    virtual ~DesktopChatModelPort() = default;
    // The signed-in profile's id (may be absent) and display name.
    virtual std::optional<QString> userProfileID() const = 0;
    virtual QString userProfileDisplayName() const = 0;
    virtual bool companionFeaturesUnlocked() const = 0;
    // Routes the menu panel to account creation with the message.
    virtual void presentRegistrationGate(const QString& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
    // The `chatAttachments` feature is "enabled".
    virtual bool chatAttachmentsEnabled() const = 0;
    virtual QList<DesktopChatAttachment> desktopChatAttachments() const = 0;
    virtual void setDesktopChatAttachments(const QList<DesktopChatAttachment>& attachments) = 0;
    // The one-line status text.
    virtual void setStatusMessage(const QString& message) = 0;
};

struct DesktopChatRoutingPorts
{
    DesktopChatModelPort& model;
    DesktopChatCompanionPort& companion;
    DesktopChatFriendsPort& friends;
    DesktopChatCommunityPort& community;
};

} // namespace plumora
