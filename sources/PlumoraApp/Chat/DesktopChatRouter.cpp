#include "PlumoraApp/Chat/DesktopChatRouter.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace plumora {

namespace {

bool hasVisibleText(const QString& text)
{
    return !ChatTextCharacters::trimmed(text).isEmpty();
}

} // namespace

DesktopChatRouter::DesktopChatRouter(DesktopChatRoutingPorts ports, QObject* parent)
    : DesktopChatShownTarget(parent), m_ports(ports)
{
}

void DesktopChatRouter::setDesktopChatTarget(const DesktopChatTarget& target)
{
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT desktopChatTargetChanged(m_target);
    Q_EMIT shownTargetChanged();
}

QList<DesktopChatTarget> DesktopChatRouter::availableDesktopChatTargets() const
{
    QList<DesktopChatTarget> targets{DesktopChatTarget::companion()};
    QSet<QString> ids{targets.first().id()};
    const auto add = [&](const DesktopChatTarget& target) {
        if (!ids.contains(target.id())) {
            ids.insert(target.id());
            targets.append(target);
        }
    };
    for (const PlumoraMenuFriend& row : m_ports.friends.menuFriends())
        if (row.availability != PlumoraMenuFriendAvailability::pending)
            add(DesktopChatTarget::friendChat(row.id));
    for (PlumoraCommunityChatChannel channel : m_ports.community.visibleCommunityChatChannels())
        add(DesktopChatTarget::community(channel));
    return targets;
}

void DesktopChatRouter::switchDesktopChatTarget(const DesktopChatTarget& target)
{
    if (const auto channel = target.channel();
        channel && !m_ports.community.isCommunityChatChannelEnabled(*channel)) {
        m_ports.status.setStatusMessage(PlumoraCommunityChatChannels::title(*channel) +
                                        QStringLiteral(" is not available yet"));
        return;
    }
    setDesktopChatTarget(target);
    // The friend's chat opens with it: fetched while it shows, and read as it is seen.
    if (const auto friendID = target.friendID())
        m_ports.friends.openFriendChat(*friendID);
    m_ports.status.setStatusMessage(QStringLiteral("Chatting with ") + desktopChatTitle(target));
}

std::optional<PlumoraMenuFriend> DesktopChatRouter::rosterRow(const QString& friendID) const
{
    for (const PlumoraMenuFriend& row : m_ports.friends.menuFriends())
        if (row.id == friendID)
            return row;
    return std::nullopt;
}

QString DesktopChatRouter::desktopChatTitle(const DesktopChatTarget& target) const
{
    switch (target.kind()) {
    case DesktopChatTarget::Kind::companion:
        return m_ports.companion.companionName();
    case DesktopChatTarget::Kind::community:
        return PlumoraCommunityChatChannels::title(*target.channel());
    case DesktopChatTarget::Kind::friendChat:
        if (const auto row = rosterRow(*target.friendID()))
            return row->displayName;
        return QStringLiteral("Friend");
    }
    return {};
}

QString DesktopChatRouter::desktopChatCurrentTitle() const
{
    return desktopChatTitle(m_target);
}

QList<std::pair<QString, QString>> DesktopChatRouter::desktopChatTargetChoices() const
{
    QList<std::pair<QString, QString>> choices;
    for (const DesktopChatTarget& target : availableDesktopChatTargets())
        choices.append({target.id(), desktopChatTitle(target)});
    return choices;
}

void DesktopChatRouter::chooseDesktopChatTarget(const QString& targetID)
{
    for (const DesktopChatTarget& target : availableDesktopChatTargets())
        if (target.id() == targetID) {
            switchDesktopChatTarget(target);
            return;
        }
}

void DesktopChatRouter::friendMessageHistoryChanged(const QString& friendID)
{
    if (m_target.friendID() == friendID)
        Q_EMIT shownTargetChanged();
}

QList<DesktopChatBubble> DesktopChatRouter::desktopChatVisibleBubbles() const
{
    QList<DesktopChatBubble> bubbles;
    switch (m_target.kind()) {
    case DesktopChatTarget::Kind::companion:
        return m_ports.companion.desktopChatBubbles();
    case DesktopChatTarget::Kind::community: {
        const std::optional<QString> profileID = m_ports.user.userProfileID();
        const QString profileName = m_ports.user.userProfileDisplayName();
        for (const PlumoraCommunityChatMessage& message :
             m_ports.community.communityChatMessages(*m_target.channel())) {
            // The backend writes author ids in lower case, the profile in upper case.
            const bool own = profileID ? CommunityChatMessageOrder::isOwnMessage(message, profileID)
                                       : message.author.displayName == profileName;
            bubbles.append({message.id,
                            own ? DesktopChatBubble::Role::user : DesktopChatBubble::Role::companion,
                            own ? message.body
                                : PlumoraPeerText::shown(message.author.displayName) + QStringLiteral(": ") +
                                      PlumoraPeerText::shown(message.body),
                            message.createdAt, DesktopChatBubble::Kind::plain});
        }
        return bubbles;
    }
    case DesktopChatTarget::Kind::friendChat:
        for (const PlumoraMenuDirectChatMessage& message :
             m_ports.friends.friendMessageHistory(*m_target.friendID())) {
            const bool own = message.sender == PlumoraMenuDirectChatMessage::Sender::currentUser;
            // Never longer than a friend may send, whatever a hosted backend kept.
            const QString body = own ? message.payload.body()
                                     : PlumoraPeerText::shown(message.payload.body(),
                                                              PlumoraV1FriendsContract::messageMaximumLength);
            bubbles.append({message.id,
                            own ? DesktopChatBubble::Role::user : DesktopChatBubble::Role::companion, body,
                            message.sentAt, DesktopChatBubble::Kind::plain});
        }
        return bubbles;
    }
    return bubbles;
}

QString DesktopChatRouter::desktopChatCurrentDraft() const
{
    switch (m_target.kind()) {
    case DesktopChatTarget::Kind::friendChat:
        return m_ports.friends.friendChatDraft();
    case DesktopChatTarget::Kind::community:
        return m_ports.community.communityChatDraft();
    case DesktopChatTarget::Kind::companion:
        return m_ports.companion.desktopChatDraft();
    }
    return {};
}

bool DesktopChatRouter::desktopChatCanSendForCurrentTarget() const
{
    const bool hasAttachments = m_ports.attachmentsFlag.chatAttachmentsEnabled() &&
                                !m_ports.attachments.desktopChatAttachments().empty();
    if (!hasVisibleText(desktopChatCurrentDraft()) && !hasAttachments)
        return false;
    switch (m_target.kind()) {
    case DesktopChatTarget::Kind::friendChat: {
        const auto row = rosterRow(*m_target.friendID());
        return row && row->availability != PlumoraMenuFriendAvailability::pending;
    }
    case DesktopChatTarget::Kind::community:
        return m_ports.community.isCommunityChatChannelEnabled(*m_target.channel()) &&
               !m_ports.community.communityChatSending();
    case DesktopChatTarget::Kind::companion:
        return !m_ports.companion.desktopConversationPending() &&
               !m_ports.companion.realtimeVoiceSessionActive() &&
               m_ports.companion.isChatSessionSendEnabled();
    }
    return false;
}

QCoro::Task<> DesktopChatRouter::submitDesktopChatForCurrentTarget()
{
    const DesktopChatTarget target = m_target;
    switch (target.kind()) {
    case DesktopChatTarget::Kind::friendChat:
        submitDesktopFriendChatMessage(*target.friendID());
        co_return;
    case DesktopChatTarget::Kind::community:
        co_await submitDesktopCommunityChatMessage(*target.channel());
        co_return;
    case DesktopChatTarget::Kind::companion:
        if (m_ports.companion.realtimeVoiceSessionActive())
            co_return;
        co_await m_ports.companion.submitDesktopChat();
        co_return;
    }
}

void DesktopChatRouter::submitDesktopFriendChatMessage(const QString& friendID)
{
    if (!m_ports.user.companionFeaturesUnlocked()) {
        m_ports.registrationGate.presentRegistrationGate(
            QStringLiteral("Create an account to send direct messages."), true, false);
        return;
    }
    const QString text =
        ChatTextCharacters::trimmed(composedDesktopChatMessage(m_ports.friends.friendChatDraft()));
    if (text.isEmpty())
        return;
    m_ports.friends.openFriendChat(friendID);
    m_ports.friends.sendFriendMessage(text, friendID);
    m_ports.attachments.setDesktopChatAttachments({});
}

QCoro::Task<> DesktopChatRouter::submitDesktopCommunityChatMessage(PlumoraCommunityChatChannel channel)
{
    DesktopChatCommunityPort& community = m_ports.community;
    DesktopChatPendingAttachments& attachments = m_ports.attachments;
    if (!community.isCommunityChatChannelEnabled(channel)) {
        m_ports.status.setStatusMessage(PlumoraCommunityChatChannels::title(channel) +
                                        QStringLiteral(" is not available yet"));
        co_return;
    }
    if (!m_ports.user.companionFeaturesUnlocked()) {
        m_ports.registrationGate.presentRegistrationGate(
            QStringLiteral("Create an account to join Global Chat and Support."), true, false);
        co_return;
    }
    community.selectCommunityChatChannel(channel);
    const QString typedDraft = community.communityChatDraft();
    const QString text = ChatTextCharacters::trimmed(composedDesktopChatMessage(typedDraft));
    if (text.isEmpty())
        co_return;

    QPointer<DesktopChatRouter> alive(this);
    const std::vector<DesktopChatAttachment> sentAttachments = attachments.desktopChatAttachments();
    community.setCommunityChatDraft(text);
    co_await community.submitCommunityChatMessage();
    if (!alive)
        co_return;
    const QString draftAfterSend = community.communityChatDraft();
    if (draftAfterSend.isEmpty()) {
        // Only what went out is cleared: an image attached while the message was on its way
        // stays for the next one.
        std::vector<DesktopChatAttachment> remaining = attachments.desktopChatAttachments();
        std::erase_if(remaining, [&](const DesktopChatAttachment& attachment) {
            return std::find(sentAttachments.begin(), sentAttachments.end(), attachment) !=
                   sentAttachments.end();
        });
        attachments.setDesktopChatAttachments(std::move(remaining));
    } else if (draftAfterSend == text) {
        // Not delivered: the attachments are still listed, so the draft goes back to what was
        // typed; a retry then composes each attachment line once.
        community.setCommunityChatDraft(typedDraft);
    }
}

QString DesktopChatRouter::composedDesktopChatMessage(const QString& draft) const
{
    const std::vector<DesktopChatAttachment>& attachments = m_ports.attachments.desktopChatAttachments();
    return composedDesktopChatMessage(draft,
                                      QList<DesktopChatAttachment>(attachments.begin(), attachments.end()),
                                      m_ports.attachmentsFlag.chatAttachmentsEnabled());
}

QString DesktopChatRouter::composedDesktopChatMessage(const QString& draft,
                                                      const QList<DesktopChatAttachment>& attachments,
                                                      bool attachmentsEnabled)
{
    const QString trimmedDraft = ChatTextCharacters::trimmed(draft);
    if (!attachmentsEnabled || attachments.isEmpty())
        return trimmedDraft;
    QStringList lines;
    for (const DesktopChatAttachment& attachment : attachments)
        lines.append(QStringLiteral("\U0001F4CE ") + attachment.name);
    const QString joined = lines.join(QLatin1Char('\n'));
    return trimmedDraft.isEmpty() ? joined : trimmedDraft + QLatin1Char('\n') + joined;
}

} // namespace plumora
