#include "PlumoraApp/Social/Community/CommunityChatMessageLists.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatMentionDelivery.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include <algorithm>

namespace plumora {

CommunityChatMessageLists::CommunityChatMessageLists(Parts parts) : m_parts(parts) {}

bool CommunityChatMessageLists::isOwn(const PlumoraCommunityChatMessage& message) const
{
    return CommunityChatMessageOrder::isOwnMessage(message, m_parts.access.userProfile().id);
}

void CommunityChatMessageLists::applySnapshot(const CommunityChatChannelMessages& snapshot)
{
    const CommunityChatChannelMessages complete =
        CommunityChatMessageOrder::completedCommunityChatSnapshot(snapshot);
    const auto arrival = CommunityChatMessageOrder::latestRemoteCommunityChatArrival(
        complete, m_observedCursors, m_parts.access.userProfile().id);
    const CommunityChatChannelMessages merged = CommunityChatMessageOrder::mergeCommunityChatSnapshot(
        complete, m_parts.state.communityChatMessagesByChannel());
    m_parts.state.setCommunityChatMessagesByChannel(merged);
    m_observedCursors = CommunityChatMessageOrder::reseedCommunityChatObservedCursors(merged);
    if (arrival)
        handleRemoteArrival(*arrival);
}

void CommunityChatMessageLists::upsert(const PlumoraCommunityChatMessage& message)
{
    const auto cursor = m_observedCursors.find(message.channel);
    const bool arrives =
        cursor == m_observedCursors.end() ||
        CommunityChatMessageOrder::isBefore(cursor->second, CommunityChatMessageCursor::of(message));

    CommunityChatChannelMessages lists = m_parts.state.communityChatMessagesByChannel();
    QList<PlumoraCommunityChatMessage>& list = lists[message.channel];
    const auto existing =
        std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.id == message.id; });
    if (existing != list.end())
        *existing = message;
    else
        list.append(message);
    list = CommunityChatMessageOrder::normalizedCommunityChatMessages(list);
    m_parts.state.setCommunityChatMessagesByChannel(lists);

    if (arrives) {
        m_observedCursors[message.channel] = CommunityChatMessageCursor::of(message);
        handleRemoteArrival(message);
    }
}

void CommunityChatMessageLists::remove(const QUuid& id, std::optional<PlumoraCommunityChatChannel> channel)
{
    CommunityChatChannelMessages lists = m_parts.state.communityChatMessagesByChannel();
    for (const PlumoraCommunityChatChannel each : allCases<PlumoraCommunityChatChannel>) {
        if (channel && *channel != each)
            continue;
        lists[each].removeIf([&](const PlumoraCommunityChatMessage& message) { return message.id == id; });
    }
    m_parts.state.setCommunityChatMessagesByChannel(lists);
    for (const PlumoraCommunityChatChannel each : allCases<PlumoraCommunityChatChannel>) {
        if (!channel || *channel == each)
            refreshObservedCursor(each);
    }
}

void CommunityChatMessageLists::refreshObservedCursor(PlumoraCommunityChatChannel channel)
{
    const auto& lists = m_parts.state.communityChatMessagesByChannel();
    const auto list = lists.find(channel);
    if (list == lists.end() || list->second.isEmpty())
        m_observedCursors.erase(channel);
    else
        m_observedCursors[channel] = CommunityChatMessageCursor::of(list->second.last());
}

void CommunityChatMessageLists::refreshCurrentUserMessages()
{
    const PlumoraUserProfile& profile = m_parts.access.userProfile();
    if (!profile.id)
        return;
    const PlumoraCommunityChatAuthor author{
        .id = *profile.id, .displayName = profile.displayName, .avatarURL = profile.avatarURL};
    CommunityChatChannelMessages lists = m_parts.state.communityChatMessagesByChannel();
    for (auto& [channel, messages] : lists) {
        for (PlumoraCommunityChatMessage& message : messages) {
            if (isOwn(message))
                message.author = author;
        }
    }
    m_parts.state.setCommunityChatMessagesByChannel(lists);
}

void CommunityChatMessageLists::handleRemoteArrival(const PlumoraCommunityChatMessage& message)
{
    if (isOwn(message))
        return;
    if (!m_parts.chat.communityChatPresented())
        m_parts.state.setCommunityChatHasUnreadMessages(true);
    m_parts.mentions.stageIfNeeded(message);
}

} // namespace plumora
