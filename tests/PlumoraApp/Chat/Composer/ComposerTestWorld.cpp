#include "ComposerTestWorld.h"

namespace plumora::testing {

ComposerTestWorld::ComposerTestWorld(VirtualClock& clock, const Pasteboard& pasteboard)
    : clock(clock), pasteboard(pasteboard)
{
    chat = std::make_unique<QuietDesktopChatModel>(QuietDesktopChatModel::Parts{
        .clock = clock, .defaults = *defaults, .companion = *this, .identity = nullptr});
    router = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{.user = *this,
                                                                         .registrationGate = *this,
                                                                         .attachmentsFlag = *this,
                                                                         .attachments = *chat,
                                                                         .status = *this,
                                                                         .companion = *this,
                                                                         .friends = *this,
                                                                         .community = *this});
}

ComposerTestWorld::~ComposerTestWorld()
{
    composer.reset();
}

void ComposerTestWorld::build()
{
    composer = std::make_unique<DesktopChatComposerModel>(DesktopChatComposerParts{.clock = clock,
                                                                                   .chat = *chat,
                                                                                   .router = *router,
                                                                                   .companion = *this,
                                                                                   .community = *this,
                                                                                   .friends = *this,
                                                                                   .friendEmoji = *this,
                                                                                   .overlay = overlay,
                                                                                   .pasteboard = pasteboard,
                                                                                   .listening = *this,
                                                                                   .speechInput = *this,
                                                                                   .toggle = *this,
                                                                                   .reply = *this});
    composer->setChatAttachmentsEnabled(attachmentsEnabled);
}

QCoro::Task<> ComposerTestWorld::submitDesktopChat()
{
    // What the chat turn does with the draft: takes it and the attachments.
    log.append("companion submit: " + chat->desktopChatDraft());
    chat->setDesktopChatDraft(QString());
    chat->clearDesktopChatAttachments();
    co_return;
}

void ComposerTestWorld::sendFriendMessage(const QString& text, const QString& friendID)
{
    log.append("friend " + friendID + ": " + text);
    friendDraft.clear();
}

QCoro::Task<> ComposerTestWorld::submitCommunityChatMessage()
{
    log.append("community: " + communityDraft);
    communityDraft.clear();
    co_return;
}

void ComposerTestWorld::toggleFriendEmojiPicker(const QDateTime& now)
{
    if (emojiPickerPresented) {
        emojiPickerPresented = false;
        return;
    }
    const auto target = router->desktopChatTarget().friendID();
    if (target && isFriendEmojiSendEnabled(*target, now))
        emojiPickerPresented = true;
}

bool ComposerTestWorld::isFriendEmojiCoolingDown(const QString& friendID, const QDateTime& now) const
{
    const auto found = emojiCooldowns.find(friendID);
    return found != emojiCooldowns.end() && found->second > now;
}

bool ComposerTestWorld::isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const
{
    for (const PlumoraMenuFriend& row : roster)
        if (row.id == friendID)
            return row.availability == PlumoraMenuFriendAvailability::online &&
                   !isFriendEmojiCoolingDown(friendID, now);
    return false;
}

std::optional<QString> ComposerTestWorld::friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                                const QDateTime& now) const
{
    if (friendRow.availability == PlumoraMenuFriendAvailability::pending)
        return "You can send emoji once " + friendRow.displayName + " accepts";
    if (friendRow.availability == PlumoraMenuFriendAvailability::offline)
        return QStringLiteral("User must be online to send emoji");
    if (isFriendEmojiCoolingDown(friendRow.id, now))
        return "Next emoji to " + friendRow.displayName + " in " +
               QString::number(now.secsTo(emojiCooldowns.at(friendRow.id))) + "s";
    return std::nullopt;
}

double ComposerTestWorld::friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const
{
    const auto found = emojiCooldowns.find(friendID);
    const double remaining = found == emojiCooldowns.end() ? 0 : now.msecsTo(found->second) / 1000.0;
    return remaining > 0 ? 1 - remaining / 120 : 1;
}

QCoro::Task<> ComposerTestWorld::toggleComposerSpeechInput()
{
    log.append(QStringLiteral("toggle speech input"));
    continuousListening = !continuousListening;
    co_return;
}

} // namespace plumora::testing
