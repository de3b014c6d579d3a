#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <span>
#include <vector>

namespace plumora::PlumoraMenuSurface {

// A run of community-chat messages by one author, shown as one group (oldest first). The
// messages are those of the list the clusters were made from, valid while it lives unchanged:
// the page groups the whole transcript on every change, and copying each message would cost
// more than the grouping.
struct CommunityChatCluster
{
    PlumoraCommunityChatAuthor author;
    std::span<const PlumoraCommunityChatMessage> messages;
    // The author is the signed-in user.
    bool isCurrentUser = false;

    // The first message's id; an empty cluster gets a new one on every read.
    QUuid id() const;
    // When the last message was created; an empty cluster answers `now`.
    QDateTime timestamp(const QDateTime& now) const;
};

// A message joins the open cluster while it is under this many seconds from the cluster's newest.
inline constexpr qint64 communityChatClusterWindowSeconds = 240;
// A sync this recent reads "just now".
inline constexpr qint64 communityChatJustNowSeconds = 60;

// Groups the transcript in one pass, in the order given: a message joins the last cluster when it
// has the same author and lies under four minutes from that cluster's newest message either way
// (late arrivals included). Whether a cluster is the user's is decided when it opens; a guest
// (no id) owns none.
std::vector<CommunityChatCluster> communityChatClusters(const QList<PlumoraCommunityChatMessage>& messages,
                                                        const std::optional<QString>& currentUserID);
// The clusters would outlive a temporary list.
std::vector<CommunityChatCluster> communityChatClusters(QList<PlumoraCommunityChatMessage>&& messages,
                                                        const std::optional<QString>& currentUserID) = delete;

// "just now" under a minute before `now` (or after it) when asked for; else the clock time on
// `now`'s day and the weekday with the clock time on any other.
QString communityChatTimestampLabel(const QDateTime& date, bool relativeToNow, const QDateTime& now);

// The line under the transcript: the status message and "Synced <when>", joined by " • "; none
// when both are missing.
std::optional<QString> communityChatStatusLine(const std::optional<QString>& statusMessage,
                                               const std::optional<QDateTime>& lastSyncedAt,
                                               const QDateTime& now);

// The header's state tag; `tint` names the brand colour.
struct CommunityChatStatePill
{
    QString title;
    QString symbol;
    QString tint;

    bool operator==(const CommunityChatStatePill&) const = default;
};
// Sending over syncing over live; "History" otherwise.
CommunityChatStatePill communityChatStatePill(bool sending, bool loading, bool liveConnected);

// What an empty channel says instead of a transcript.
struct CommunityChatEmptyState
{
    QString symbol;
    QString accent;
    QString title;
    QString body;
};
CommunityChatEmptyState communityChatEmptyState(PlumoraCommunityChatChannel channel);

// The composer's hint, "Message Global Chat…".
QString communityChatPlaceholder(PlumoraCommunityChatChannel channel);

} // namespace plumora::PlumoraMenuSurface
