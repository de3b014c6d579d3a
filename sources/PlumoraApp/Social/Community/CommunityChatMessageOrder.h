#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <map>
#include <optional>

namespace plumora {

// The loaded messages of each channel, oldest first.
using CommunityChatChannelMessages =
    std::map<PlumoraCommunityChatChannel, QList<PlumoraCommunityChatMessage>>;

// The position of one message in its channel's order.
struct CommunityChatMessageCursor
{
    QDateTime createdAt;
    QUuid id;

    static CommunityChatMessageCursor of(const PlumoraCommunityChatMessage& message)
    {
        return {message.createdAt, message.id};
    }
    bool operator==(const CommunityChatMessageCursor& other) const
    {
        return createdAt == other.createdAt && id == other.id;
    }
};

// Per channel, the newest message seen so far; a channel without one has no entry.
using CommunityChatObservedCursors = std::map<PlumoraCommunityChatChannel, CommunityChatMessageCursor>;

// Every community list is ordered by creation time, then by the id's upper-case text, oldest
// first, holds each id once and keeps only the newest 80. These rules keep the lists that way
// whether messages come from a fetch, the live stream or a send.
namespace CommunityChatMessageOrder {

inline constexpr qsizetype messageLimitPerChannel = 80;

// `a` comes strictly before `b`.
bool isBefore(const CommunityChatMessageCursor& a, const CommunityChatMessageCursor& b);
// The upper-case 36-character text of an id, the tie-breaker of the order.
QString idText(const QUuid& id);

// The message was written by the profile with `profileID`. Ids are compared as UUIDs (the
// backend writes author ids in lower case, profiles in upper case); without a profile id nothing
// is own.
bool isOwnMessage(const PlumoraCommunityChatMessage& message, const std::optional<QString>& profileID);

// One message per id (a later one replaces an earlier one), in order, the newest 80.
QList<PlumoraCommunityChatMessage>
normalizedCommunityChatMessages(const QList<PlumoraCommunityChatMessage>& messages);

// A fetched snapshot merged with the local lists, per channel: local messages newer than the
// snapshot's newest survive (a live or sent message the fetch could not contain yet); older
// local messages missing from the snapshot go. Every channel has an entry.
CommunityChatChannelMessages mergeCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot,
                                                        const CommunityChatChannelMessages& local);

// The newest message of another user in `snapshot` that is newer than its channel's cursor;
// none while no channel has a cursor (the first load after launch or a reset marks nothing).
std::optional<PlumoraCommunityChatMessage>
latestRemoteCommunityChatArrival(const CommunityChatChannelMessages& snapshot,
                                 const CommunityChatObservedCursors& cursors,
                                 const std::optional<QString>& profileID);

// The cursor of each non-empty channel's newest message.
CommunityChatObservedCursors reseedCommunityChatObservedCursors(const CommunityChatChannelMessages& lists);

// Every channel present, each list normalised (a channel the snapshot lacks is empty).
CommunityChatChannelMessages completedCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot);

} // namespace CommunityChatMessageOrder

} // namespace plumora
