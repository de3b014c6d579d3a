#pragma once

#include "PlumoraApp/Social/Friends/FriendTranscriptMerge.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

namespace plumora {

class AccessModel;
class FriendChatSelection;
class UserDefaults;

// Every friend's direct-chat transcript with its unread count and the user's read cursor. Each
// change of a transcript ends in reconcileFriendTranscriptState; the cursors are stored per user
// under "plumora.friendMessageReadCursorsByUserKey" whenever one moves. Main thread.
class FriendTranscripts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    // All friends' unread messages together, for the friends tab's badge.
    Q_PROPERTY(
        int totalFriendUnreadMessageCount READ totalFriendUnreadMessageCount NOTIFY unreadCountsChanged)

public:
    using Transcript = QList<PlumoraMenuDirectChatMessage>;
    using Cursors = std::map<QString, PlumoraFriendMessageReadCursor>;

    struct Parts
    {
        const AccessModel& access;
        UserDefaults& defaults;
        const FriendChatSelection& selection;
    };
    explicit FriendTranscripts(const Parts& parts, QObject* parent = nullptr);

    const QHash<QString, Transcript>& friendMessageHistoryByUserID() const { return m_history; }
    Transcript friendMessageHistory(const QString& friendID) const { return m_history.value(friendID); }
    // No entry is ever 0.
    const QHash<QString, qint64>& friendUnreadMessageCountByUserID() const { return m_unread; }
    int totalFriendUnreadMessageCount() const;
    const Cursors& friendMessageReadCursorByFriendID() const { return m_cursors; }

    // Local edits; each reconciles the friend afterwards. They keep append order.
    void appendFriendMessage(const PlumoraMenuDirectChatMessage& message, const QString& friendID);
    void replaceFriendMessageID(const QUuid& oldID, const QUuid& newID, const QString& friendID);
    void replaceFriendMessage(const QUuid& messageID, const PlumoraMenuDirectChatMessage& replacement,
                              const QString& friendID);
    void removeFriendMessage(const QUuid& messageID, const QString& friendID);
    // A fetched batch merged in (converted, in fetch order).
    void applyHostedMessages(const Transcript& hydrated, HostedFriendMessageMergeMode mode,
                             const QString& friendID);
    // A live message: replaces one with its ID or is added, then the transcript is sorted.
    void mergeHostedLiveFriendMessage(const PlumoraMenuDirectChatMessage& message, const QString& friendID);

    // Moves the cursor to the newest friend message while the chat is actively visible, stores
    // it when it moved, and recounts the friend's unread messages.
    void reconcileFriendTranscriptState(const QString& friendID);
    void persistFriendMessageReadCursors();

    // Drops the state of every friend not in `rosterIDs`. The stored read cursors are pruned
    // only against a roster that has loaded (`rosterLoaded`): before that, every friend would
    // look departed. The cursors are stored only when that dropped one.
    void keepOnly(const QSet<QString>& rosterIDs, bool rosterLoaded);
    // A removed friend: their transcript, unread count and read cursor go; the cursors are
    // stored again even when the friend had none.
    void forgetFriend(const QString& friendID);
    // A new user's state: `history` (the samples for a guest), no unread counts, `cursors`.
    void reset(QHash<QString, Transcript> history, Cursors cursors);

    // The stored cursors of `userKey`; empty without a key, an entry or readable data.
    static Cursors loadFriendMessageReadCursors(UserDefaults& defaults,
                                                const std::optional<QString>& userKey);

Q_SIGNALS:
    void friendMessageHistoryChanged(const QString& friendID);
    void unreadCountsChanged();

private:
    void storeTranscript(const QString& friendID, Transcript transcript);
    void setUnread(const QString& friendID, qint64 count);

    Parts m_parts;
    QHash<QString, Transcript> m_history;
    QHash<QString, qint64> m_unread;
    Cursors m_cursors;
};

} // namespace plumora
