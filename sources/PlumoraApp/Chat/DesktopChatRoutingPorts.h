#pragma once

#include "PlumoraApp/Access/ChatSignedInUser.h"
#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraApp/Chat/DesktopChatPendingAttachments.h"
#include "PlumoraApp/Chat/DesktopChatRegistrationGate.h"
#include "PlumoraApp/Settings/ChatAttachmentsFlag.h"
#include "PlumoraApp/Settings/StatusLine.h"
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
// Each is implemented by the part that owns the state: the chat turn, the friends controller, the
// community chat, the account, the access part, the settings, the status line and the chat model.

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

struct DesktopChatRoutingPorts
{
    // Who writes to a room, and whether friends and rooms are open to them.
    const ChatSignedInUser& user;
    DesktopChatRegistrationGate& registrationGate;
    const ChatAttachmentsFlag& attachmentsFlag;
    // The attachments that go with a friend's or a room's message.
    DesktopChatPendingAttachments& attachments;
    // "Chatting with …" and the refusals.
    StatusLine& status;
    DesktopChatCompanionPort& companion;
    DesktopChatFriendsPort& friends;
    DesktopChatCommunityPort& community;
};

} // namespace plumora
