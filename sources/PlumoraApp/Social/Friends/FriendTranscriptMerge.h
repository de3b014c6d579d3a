#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QList>

#include <optional>

namespace plumora {

// How a fetched batch relates to the whole conversation.
enum class HostedFriendMessageMergeMode {
    fullSnapshot, // fetched without a start time: it is the whole conversation
    delta,        // fetched from a start time on: only recent messages
};

// The pure rules of a friend's direct-chat transcript: its order, how fetched messages merge
// into it, and what counts as unread.
namespace FriendTranscriptMerge {

// Whether `earlier` comes before `later`: by send time, equal times by the ID's upper-case text.
bool precedes(const PlumoraMenuDirectChatMessage& earlier, const PlumoraMenuDirectChatMessage& later);
// Stable sort into transcript order.
void sortIntoTranscriptOrder(QList<PlumoraMenuDirectChatMessage>& messages);

// A local message of the user is the optimistic copy of a fetched one of the user: the same
// body, sent at most 10.0 s apart.
bool isOptimisticCopy(const PlumoraMenuDirectChatMessage& local, const PlumoraMenuDirectChatMessage& fetched);

// The transcript after a fetch. A delta replaces by ID, then an optimistic copy, else appends; a
// full snapshot keeps only the fetched messages, the system lines and the user's messages no
// fetched one acknowledges (each fetched message absorbs at most one copy).
QList<PlumoraMenuDirectChatMessage>
mergedHostedTranscript(const QList<PlumoraMenuDirectChatMessage>& hydratedMessages,
                       const QList<PlumoraMenuDirectChatMessage>& existingMessages,
                       HostedFriendMessageMergeMode mode);

// The friend's messages after `cursor` in transcript order; every friend message without one.
qsizetype unreadCount(const QList<PlumoraMenuDirectChatMessage>& transcript,
                      const std::optional<PlumoraFriendMessageReadCursor>& cursor);

// The cursor of the transcript's last friend message; none without one.
std::optional<PlumoraFriendMessageReadCursor>
newestFriendCursor(const QList<PlumoraMenuDirectChatMessage>& transcript);

} // namespace FriendTranscriptMerge

} // namespace plumora
