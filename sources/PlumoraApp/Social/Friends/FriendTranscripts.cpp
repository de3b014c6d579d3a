#include "PlumoraApp/Social/Friends/FriendTranscripts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/UserState/FriendStateLoaders.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

#include <QSet>

#include <algorithm>

namespace plumora {

FriendTranscripts::FriendTranscripts(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

int FriendTranscripts::totalFriendUnreadMessageCount() const
{
    qint64 total = 0;
    for (const qint64 count : m_unread)
        total += count;
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

void FriendTranscripts::storeTranscript(const QString& friendID, Transcript transcript)
{
    m_history.insert(friendID, std::move(transcript));
    Q_EMIT friendMessageHistoryChanged(friendID);
    reconcileFriendTranscriptState(friendID);
}

void FriendTranscripts::appendFriendMessage(const PlumoraMenuDirectChatMessage& message,
                                            const QString& friendID)
{
    Transcript transcript = m_history.value(friendID);
    transcript.append(message);
    storeTranscript(friendID, std::move(transcript));
}

void FriendTranscripts::replaceFriendMessageID(const QUuid& oldID, const QUuid& newID,
                                               const QString& friendID)
{
    const auto found = m_history.constFind(friendID);
    if (found == m_history.cend())
        return;
    Transcript transcript = *found;
    const auto message =
        std::find_if(transcript.begin(), transcript.end(), [&](const auto& m) { return m.id == oldID; });
    if (message == transcript.end())
        return;
    message->id = newID;
    storeTranscript(friendID, std::move(transcript));
}

void FriendTranscripts::replaceFriendMessage(const QUuid& messageID,
                                             const PlumoraMenuDirectChatMessage& replacement,
                                             const QString& friendID)
{
    const auto found = m_history.constFind(friendID);
    if (found == m_history.cend())
        return;
    Transcript transcript = *found;
    const auto message =
        std::find_if(transcript.begin(), transcript.end(), [&](const auto& m) { return m.id == messageID; });
    if (message == transcript.end())
        return;
    *message = replacement;
    storeTranscript(friendID, std::move(transcript));
}

void FriendTranscripts::removeFriendMessage(const QUuid& messageID, const QString& friendID)
{
    const auto found = m_history.constFind(friendID);
    if (found == m_history.cend())
        return;
    Transcript transcript = *found;
    transcript.removeIf([&](const auto& m) { return m.id == messageID; });
    storeTranscript(friendID, std::move(transcript));
}

void FriendTranscripts::applyHostedMessages(const Transcript& hydrated, HostedFriendMessageMergeMode mode,
                                            const QString& friendID)
{
    storeTranscript(friendID,
                    FriendTranscriptMerge::mergedHostedTranscript(hydrated, m_history.value(friendID), mode));
}

void FriendTranscripts::mergeHostedLiveFriendMessage(const PlumoraMenuDirectChatMessage& message,
                                                     const QString& friendID)
{
    Transcript transcript = m_history.value(friendID);
    const auto same =
        std::find_if(transcript.begin(), transcript.end(), [&](const auto& m) { return m.id == message.id; });
    if (same != transcript.end())
        *same = message;
    else
        transcript.append(message);
    FriendTranscriptMerge::sortIntoTranscriptOrder(transcript);
    storeTranscript(friendID, std::move(transcript));
}

void FriendTranscripts::reconcileFriendTranscriptState(const QString& friendID)
{
    const Transcript transcript = m_history.value(friendID);
    const auto storedIt = m_cursors.find(friendID);
    const std::optional<PlumoraFriendMessageReadCursor> stored =
        storedIt == m_cursors.end() ? std::nullopt : std::optional(storedIt->second);
    std::optional<PlumoraFriendMessageReadCursor> cursor = stored;
    if (m_parts.selection.isFriendChatActivelyVisible(friendID))
        if (const auto newest = FriendTranscriptMerge::newestFriendCursor(transcript))
            cursor = newest;
    if (cursor != stored) {
        if (cursor)
            m_cursors[friendID] = *cursor;
        else
            m_cursors.erase(friendID);
        persistFriendMessageReadCursors();
    }
    setUnread(friendID, FriendTranscriptMerge::unreadCount(transcript, cursor));
}

void FriendTranscripts::setUnread(const QString& friendID, qint64 count)
{
    const qint64 before = m_unread.value(friendID, 0);
    if (count < 1)
        m_unread.remove(friendID);
    else
        m_unread.insert(friendID, count);
    if (before != std::max<qint64>(count, 0))
        Q_EMIT unreadCountsChanged();
}

void FriendTranscripts::persistFriendMessageReadCursors()
{
    const std::optional<QString> userKey = resolveV1StateUserKey(m_parts.access.userProfile());
    if (!userKey)
        return;
    PerUserStore<Cursors> store(m_parts.defaults, UserStateKeys::friendMessageReadCursors);
    auto byUser = store.load();
    if (m_cursors.empty())
        byUser.erase(*userKey);
    else
        byUser[*userKey] = m_cursors;
    if (byUser.empty())
        store.remove();
    else
        store.write(byUser);
}

void FriendTranscripts::keepOnly(const QSet<QString>& rosterIDs, bool rosterLoaded)
{
    for (auto it = m_history.begin(); it != m_history.end();) {
        if (rosterIDs.contains(it.key())) {
            ++it;
            continue;
        }
        const QString departed = it.key();
        it = m_history.erase(it);
        Q_EMIT friendMessageHistoryChanged(departed);
    }
    const qsizetype unreadBefore = m_unread.size();
    m_unread.removeIf([&](const auto& entry) { return !rosterIDs.contains(entry.key()); });
    if (m_unread.size() != unreadBefore)
        Q_EMIT unreadCountsChanged();
    if (!rosterLoaded)
        return;
    const std::size_t cursorsBefore = m_cursors.size();
    std::erase_if(m_cursors, [&](const auto& entry) { return !rosterIDs.contains(entry.first); });
    if (m_cursors.size() != cursorsBefore)
        persistFriendMessageReadCursors();
}

void FriendTranscripts::forgetFriend(const QString& friendID)
{
    if (m_history.remove(friendID))
        Q_EMIT friendMessageHistoryChanged(friendID);
    if (m_unread.remove(friendID))
        Q_EMIT unreadCountsChanged();
    m_cursors.erase(friendID);
    persistFriendMessageReadCursors();
}

void FriendTranscripts::reset(QHash<QString, Transcript> history, Cursors cursors)
{
    const QHash<QString, Transcript> before = std::exchange(m_history, std::move(history));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!m_history.contains(it.key()))
            Q_EMIT friendMessageHistoryChanged(it.key());
    for (auto it = m_history.cbegin(); it != m_history.cend(); ++it)
        Q_EMIT friendMessageHistoryChanged(it.key());
    m_cursors = std::move(cursors);
    if (!m_unread.isEmpty()) {
        m_unread.clear();
        Q_EMIT unreadCountsChanged();
    }
}

FriendTranscripts::Cursors
FriendTranscripts::loadFriendMessageReadCursors(UserDefaults& defaults, const std::optional<QString>& userKey)
{
    Cursors cursors;
    for (const auto& [friendID, stored] : plumora::loadFriendMessageReadCursors(defaults, userKey)) {
        try {
            cursors.emplace(friendID, record::decode<PlumoraFriendMessageReadCursor>(stored));
        } catch (const JsonDecodeError&) {
            // One unreadable cursor leaves that friend unread from the start; the others hold.
        }
    }
    return cursors;
}

} // namespace plumora
