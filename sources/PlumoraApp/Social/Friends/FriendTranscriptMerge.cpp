#include "PlumoraApp/Social/Friends/FriendTranscriptMerge.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace plumora::FriendTranscriptMerge {

namespace {

using Sender = PlumoraMenuDirectChatMessage::Sender;

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

constexpr qint64 kOptimisticCopyWindowMs = 10000;

} // namespace

bool precedes(const PlumoraMenuDirectChatMessage& earlier, const PlumoraMenuDirectChatMessage& later)
{
    if (earlier.sentAt != later.sentAt)
        return earlier.sentAt < later.sentAt;
    return idText(earlier.id) < idText(later.id);
}

void sortIntoTranscriptOrder(QList<PlumoraMenuDirectChatMessage>& messages)
{
    // A fetch comes in order, and a live message lands at the end: most transcripts are
    // already sorted, which one pass tells.
    if (!std::is_sorted(messages.cbegin(), messages.cend(), precedes))
        std::stable_sort(messages.begin(), messages.end(), precedes);
}

bool isOptimisticCopy(const PlumoraMenuDirectChatMessage& local, const PlumoraMenuDirectChatMessage& fetched)
{
    if (local.sender != Sender::currentUser || fetched.sender != Sender::currentUser)
        return false;
    if (local.payload.body() != fetched.payload.body())
        return false;
    return std::abs(local.sentAt.msecsTo(fetched.sentAt)) <= kOptimisticCopyWindowMs;
}

namespace {

QList<PlumoraMenuDirectChatMessage> mergedDelta(const QList<PlumoraMenuDirectChatMessage>& hydrated,
                                                QList<PlumoraMenuDirectChatMessage> list)
{
    for (const PlumoraMenuDirectChatMessage& fetched : hydrated) {
        auto same = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.id == fetched.id; });
        if (same == list.end() && fetched.sender == Sender::currentUser)
            same = std::find_if(list.begin(), list.end(),
                                [&](const auto& m) { return isOptimisticCopy(m, fetched); });
        if (same != list.end())
            *same = fetched;
        else
            list.append(fetched);
    }
    sortIntoTranscriptOrder(list);
    return list;
}

QList<PlumoraMenuDirectChatMessage> mergedFull(const QList<PlumoraMenuDirectChatMessage>& hydrated,
                                               const QList<PlumoraMenuDirectChatMessage>& existing)
{
    QList<PlumoraMenuDirectChatMessage> list = hydrated;
    QSet<QUuid> fetchedIDs;
    fetchedIDs.reserve(hydrated.size());
    for (const auto& message : hydrated)
        fetchedIDs.insert(message.id);
    QSet<qsizetype> usedPositions;
    for (const PlumoraMenuDirectChatMessage& local : existing) {
        if (fetchedIDs.contains(local.id))
            continue;
        if (local.sender == Sender::system) {
            list.append(local);
            continue;
        }
        if (local.sender == Sender::friendUser)
            continue;
        bool absorbed = false;
        for (qsizetype i = 0; i < hydrated.size(); ++i) {
            if (!usedPositions.contains(i) && isOptimisticCopy(local, hydrated[i])) {
                usedPositions.insert(i);
                absorbed = true;
                break;
            }
        }
        if (!absorbed)
            list.append(local);
    }
    sortIntoTranscriptOrder(list);
    return list;
}

} // namespace

QList<PlumoraMenuDirectChatMessage>
mergedHostedTranscript(const QList<PlumoraMenuDirectChatMessage>& hydratedMessages,
                       const QList<PlumoraMenuDirectChatMessage>& existingMessages,
                       HostedFriendMessageMergeMode mode)
{
    return mode == HostedFriendMessageMergeMode::delta ? mergedDelta(hydratedMessages, existingMessages)
                                                       : mergedFull(hydratedMessages, existingMessages);
}

qsizetype unreadCount(const QList<PlumoraMenuDirectChatMessage>& transcript,
                      const std::optional<PlumoraFriendMessageReadCursor>& cursor)
{
    qsizetype count = 0;
    for (const PlumoraMenuDirectChatMessage& message : transcript) {
        if (message.sender != Sender::friendUser)
            continue;
        if (!cursor) {
            ++count;
            continue;
        }
        const QDateTime cursorTime = cursor->sentAt.toDateTime();
        if (message.sentAt > cursorTime ||
            (message.sentAt == cursorTime && idText(message.id) > idText(cursor->messageID)))
            ++count;
    }
    return count;
}

std::optional<PlumoraFriendMessageReadCursor>
newestFriendCursor(const QList<PlumoraMenuDirectChatMessage>& transcript)
{
    for (auto it = transcript.crbegin(); it != transcript.crend(); ++it)
        if (it->sender == Sender::friendUser)
            return it->readCursor();
    return std::nullopt;
}

} // namespace plumora::FriendTranscriptMerge
