#include "ComposerTestWorld.h"

namespace plumora::testing {

ComposerTestWorld::ComposerTestWorld(VirtualClock& clock) : clock(clock)
{
    chat = std::make_unique<DesktopChatModel>(clock, *defaults, *this, nullptr);
    router = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{*this, *this, *this, *this});
}

ComposerTestWorld::~ComposerTestWorld()
{
    composer.reset();
}

void ComposerTestWorld::build(bool withInteraction, bool withFriends)
{
    composer = std::make_unique<DesktopChatComposerModel>(DesktopChatComposerParts{
        .clock = clock, .chat = *chat, .router = *router, .companion = *this, .community = *this});
    composer->setOverlayHost(&overlay);
    composer->setChatAttachmentsEnabled(attachmentsEnabled);
    if (withInteraction)
        composer->setInteraction(this);
    if (withFriends)
        composer->setFriends(this);
}

QList<DesktopChatAttachment> ComposerTestWorld::desktopChatAttachments() const
{
    const auto& attachments = chat->desktopChatAttachments();
    return QList<DesktopChatAttachment>(attachments.begin(), attachments.end());
}

void ComposerTestWorld::setDesktopChatAttachments(const QList<DesktopChatAttachment>& attachments)
{
    chat->setDesktopChatAttachments({attachments.begin(), attachments.end()});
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

std::optional<PlumoraMenuFriend> ComposerTestWorld::selectedFriendChat() const
{
    for (const PlumoraMenuFriend& row : roster)
        if (selectedFriendID && row.id == *selectedFriendID)
            return row;
    return std::nullopt;
}

void ComposerTestWorld::toggleFriendEmojiPicker(const QDateTime& now)
{
    if (emojiPickerPresented)
        emojiPickerPresented = false;
    else if (const auto row = selectedFriendChat(); row && isFriendEmojiSendEnabled(row->id, now))
        emojiPickerPresented = true;
}

bool ComposerTestWorld::isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const
{
    for (const PlumoraMenuFriend& row : roster)
        if (row.id == friendID) {
            const auto cooldown = friendEmojiCooldownEnd(friendID);
            return row.availability == PlumoraMenuFriendAvailability::online &&
                   (!cooldown || *cooldown <= now);
        }
    return false;
}

std::optional<QString> ComposerTestWorld::friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                                const QDateTime& now) const
{
    if (friendRow.availability == PlumoraMenuFriendAvailability::pending)
        return "You can send emoji once " + friendRow.displayName + " accepts";
    if (friendRow.availability == PlumoraMenuFriendAvailability::offline)
        return QStringLiteral("User must be online to send emoji");
    if (const auto end = friendEmojiCooldownEnd(friendRow.id); end && *end > now)
        return "Next emoji to " + friendRow.displayName + " in " + QString::number(now.secsTo(*end)) + "s";
    return std::nullopt;
}

std::optional<QDateTime> ComposerTestWorld::friendEmojiCooldownEnd(const QString& friendID) const
{
    const auto found = emojiCooldowns.find(friendID);
    return found == emojiCooldowns.end() ? std::nullopt : std::optional(found->second);
}

double ComposerTestWorld::friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const
{
    const auto end = friendEmojiCooldownEnd(friendID);
    const double remaining = end ? now.msecsTo(*end) / 1000.0 : 0;
    return remaining > 0 ? 1 - remaining / 120 : 1;
}

QList<QList<PlumoraFriendEmoji>> ComposerTestWorld::visibleEmojiRows(const std::optional<QString>&) const
{
    return {{{QStringLiteral("heart"), QStringLiteral("\u2764\uFE0F"), QStringLiteral("Heart")},
             {QStringLiteral("fire"), QStringLiteral("\U0001F525"), QStringLiteral("Fire")}}};
}

QCoro::Task<> ComposerTestWorld::toggleSpeechInput()
{
    log.append(QStringLiteral("toggle speech input"));
    continuousListening = !continuousListening;
    co_return;
}

} // namespace plumora::testing
