#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"

#include <QHash>

#include <algorithm>

namespace plumora::CommunityChatMessageOrder {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool isBefore(const CommunityChatMessageCursor& a, const CommunityChatMessageCursor& b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    return idText(a.id) < idText(b.id);
}

bool isOwnMessage(const PlumoraCommunityChatMessage& message, const std::optional<QString>& profileID)
{
    if (!profileID)
        return false;
    const QUuid author(message.author.id);
    const QUuid profile(*profileID);
    if (!author.isNull() && !profile.isNull())
        return author == profile;
    return message.author.id == *profileID;
}

QList<PlumoraCommunityChatMessage>
normalizedCommunityChatMessages(const QList<PlumoraCommunityChatMessage>& messages)
{
    QList<PlumoraCommunityChatMessage> kept;
    QHash<QUuid, qsizetype> indexByID;
    for (const PlumoraCommunityChatMessage& message : messages) {
        const auto found = indexByID.constFind(message.id);
        if (found != indexByID.cend()) {
            kept[*found] = message;
        } else {
            indexByID.insert(message.id, kept.size());
            kept.append(message);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return isBefore(CommunityChatMessageCursor::of(a), CommunityChatMessageCursor::of(b));
    });
    if (kept.size() > messageLimitPerChannel)
        kept.remove(0, kept.size() - messageLimitPerChannel);
    return kept;
}

CommunityChatChannelMessages mergeCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot,
                                                        const CommunityChatChannelMessages& local)
{
    CommunityChatChannelMessages merged;
    for (const PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>) {
        const auto fetched = snapshot.find(channel);
        const QList<PlumoraCommunityChatMessage> remote =
            fetched == snapshot.end() ? QList<PlumoraCommunityChatMessage>() : fetched->second;
        std::optional<CommunityChatMessageCursor> newestRemote;
        if (!remote.isEmpty())
            newestRemote = CommunityChatMessageCursor::of(remote.last());

        QList<PlumoraCommunityChatMessage> newerLocal;
        if (const auto held = local.find(channel); held != local.end()) {
            for (const PlumoraCommunityChatMessage& message : held->second) {
                if (!newestRemote || isBefore(*newestRemote, CommunityChatMessageCursor::of(message)))
                    newerLocal.append(message);
            }
        }
        merged[channel] =
            newerLocal.isEmpty() ? remote : normalizedCommunityChatMessages(remote + newerLocal);
    }
    return merged;
}

std::optional<PlumoraCommunityChatMessage>
latestRemoteCommunityChatArrival(const CommunityChatChannelMessages& snapshot,
                                 const CommunityChatObservedCursors& cursors,
                                 const std::optional<QString>& profileID)
{
    if (cursors.empty())
        return std::nullopt;
    std::optional<PlumoraCommunityChatMessage> newest;
    for (const PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>) {
        const auto list = snapshot.find(channel);
        if (list == snapshot.end())
            continue;
        const auto cursor = cursors.find(channel);
        for (auto message = list->second.crbegin(); message != list->second.crend(); ++message) {
            if (isOwnMessage(*message, profileID))
                continue;
            if (cursor != cursors.end() &&
                !isBefore(cursor->second, CommunityChatMessageCursor::of(*message)))
                break; // the list is ordered: nothing older can be newer than the cursor
            if (!newest ||
                isBefore(CommunityChatMessageCursor::of(*newest), CommunityChatMessageCursor::of(*message)))
                newest = *message;
            break;
        }
    }
    return newest;
}

CommunityChatObservedCursors reseedCommunityChatObservedCursors(const CommunityChatChannelMessages& lists)
{
    CommunityChatObservedCursors cursors;
    for (const auto& [channel, messages] : lists) {
        if (!messages.isEmpty())
            cursors[channel] = CommunityChatMessageCursor::of(messages.last());
    }
    return cursors;
}

CommunityChatChannelMessages completedCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot)
{
    CommunityChatChannelMessages complete;
    for (const PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>) {
        const auto found = snapshot.find(channel);
        complete[channel] = found == snapshot.end() ? QList<PlumoraCommunityChatMessage>()
                                                    : normalizedCommunityChatMessages(found->second);
    }
    return complete;
}

} // namespace plumora::CommunityChatMessageOrder
