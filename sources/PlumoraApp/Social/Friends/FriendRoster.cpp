#include "PlumoraApp/Social/Friends/FriendRoster.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

#include <cmath>

namespace plumora {

FriendRoster::FriendRoster(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_friendshipRefreshTask(parts.clock, this, QStringLiteral("friendshipRefresh"))
{
}

FriendRoster::~FriendRoster() = default;

void FriendRoster::setMenuFriends(const QList<PlumoraMenuFriend>& rows)
{
    if (rows == m_menuFriends)
        return;
    m_menuFriends = rows;
    Q_EMIT menuFriendsChanged();
}

std::optional<PlumoraMenuFriend> FriendRoster::row(const QString& friendID) const
{
    for (const PlumoraMenuFriend& row : m_menuFriends)
        if (row.id == friendID)
            return row;
    return std::nullopt;
}

void FriendRoster::setHasLoadedRoster(bool loaded)
{
    if (loaded == m_hasLoadedRoster)
        return;
    m_hasLoadedRoster = loaded;
    Q_EMIT hasLoadedRosterChanged();
}

qint64 FriendRoster::acceptedFriendCount() const
{
    return std::count_if(m_menuFriends.cbegin(), m_menuFriends.cend(), [](const PlumoraMenuFriend& row) {
        return row.availability != PlumoraMenuFriendAvailability::pending;
    });
}

void FriendRoster::setFriendEmojiCooldown(const QString& friendID, const QDateTime& until)
{
    m_emojiCooldowns.insert(friendID, until);
    Q_EMIT friendEmojiCooldownsChanged();
}

void FriendRoster::refreshFriendships()
{
    if (!m_parts.access.isAuthenticated())
        return;
    const quint64 user = m_parts.generation.counter.current();
    m_friendshipRefreshTask.start([this, user](TaskContext context) { return reload(context, user); });
}

QCoro::Task<> FriendRoster::reload(TaskContext context, quint64 user)
{
    QPointer<FriendRoster> alive(this);
    std::vector<PlumoraHostedFriendship> friendships;
    try {
        friendships = co_await m_parts.service.listFriendships(context);
    } catch (const TaskCancelled&) {
        co_return;
    } catch (const std::exception&) {
        if (alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user) &&
            m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("friends"),
                                        QStringLiteral("friendships_list_fetch_failed"));
        co_return;
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    applyFriendshipsSnapshot(friendships);
}

PlumoraMenuFriend FriendRoster::friendRow(const PlumoraHostedFriendship& friendship) const
{
    PlumoraMenuFriend row;
    if (friendship.otherUsername && friendship.otherDiscriminator) {
        row.id = PlumoraV1FriendsContract::idPolicy().canonicalUserID(*friendship.otherUsername,
                                                                      *friendship.otherDiscriminator);
        row.userID = row.id;
    } else {
        row.id = QStringLiteral("unknown:") + friendship.otherUserID.toString(QUuid::WithoutBraces).toUpper();
        row.userID = QStringLiteral("unknown");
    }
    row.displayName = friendship.otherDisplayName.value_or(
        friendship.otherUsername.value_or(QStringLiteral("Unknown friend")));
    row.availability = m_presence.value(friendship.otherUserID, false)
                           ? PlumoraMenuFriendAvailability::online
                           : PlumoraMenuFriendAvailability::offline;
    row.giftStreak = friendship.giftStreak;
    row.giftSentToday = friendship.giftSentToday;
    row.giftCooldownUntil = friendship.giftCooldownUntil;
    row.hostedFriendshipID = friendship.friendshipID;
    row.hostedUserUUID = friendship.otherUserID;
    return row;
}

void FriendRoster::applyFriendshipsSnapshot(const std::vector<PlumoraHostedFriendship>& friendships)
{
    using Availability = PlumoraMenuFriendAvailability;
    QList<PlumoraMenuFriend> kept;
    QList<PlumoraMenuFriend> locallyAccepted;
    for (const PlumoraMenuFriend& row : m_menuFriends) {
        if (row.availability == Availability::pending)
            kept.append(row);
        else if (row.hostedRequestID && !row.hostedFriendshipID)
            locallyAccepted.append(row);
    }
    const QHash<QString, QDateTime> previousCooldowns = m_emojiCooldowns;
    const QDateTime now = m_parts.clock.now();
    QSet<QString> friendIDs;
    QSet<QUuid> friendUsers;
    QHash<QString, QDateTime> cooldowns;
    friendIDs.reserve(qsizetype(friendships.size()));
    friendUsers.reserve(qsizetype(friendships.size()));
    kept.reserve(kept.size() + qsizetype(friendships.size()) + locallyAccepted.size());
    for (const PlumoraHostedFriendship& friendship : friendships) {
        const PlumoraMenuFriend row = friendRow(friendship);
        kept.append(row);
        friendIDs.insert(row.id);
        friendUsers.insert(friendship.otherUserID);
        // The later end wins; on a tie the local one is kept.
        std::optional<QDateTime> end = friendship.emojiCooldownUntil;
        if (const auto local = previousCooldowns.constFind(row.id); local != previousCooldowns.cend())
            if (!end || *local >= *end)
                end = *local;
        if (end && *end > now)
            cooldowns.insert(row.id, *end);
    }
    for (const PlumoraMenuFriend& row : locallyAccepted)
        if (!friendIDs.contains(row.id) && !(row.hostedUserUUID && friendUsers.contains(*row.hostedUserUUID)))
            kept.append(row);
    setMenuFriends(kept);
    setHasLoadedRoster(true);
    m_presence.removeIf([&](const auto& entry) { return !friendUsers.contains(entry.key()); });
    m_emojiCooldowns = cooldowns;
    reconcileFriendsTransientStateAfterRosterUpdate();
    Q_EMIT friendshipsSnapshotApplied(friendships);
}

void FriendRoster::applyPresence(const QUuid& friendUserID, bool isOnline)
{
    m_presence.insert(friendUserID, isOnline);
    QList<PlumoraMenuFriend> rows = m_menuFriends;
    for (PlumoraMenuFriend& row : rows)
        if (row.availability != PlumoraMenuFriendAvailability::pending && row.hostedUserUUID == friendUserID)
            row.availability =
                isOnline ? PlumoraMenuFriendAvailability::online : PlumoraMenuFriendAvailability::offline;
    setMenuFriends(rows);
}

void FriendRoster::clearPresence()
{
    m_presence.clear();
}

void FriendRoster::reconcileFriendsTransientStateAfterRosterUpdate()
{
    QSet<QString> ids;
    ids.reserve(m_menuFriends.size());
    for (const PlumoraMenuFriend& row : m_menuFriends)
        ids.insert(row.id);
    m_parts.transcripts.keepOnly(ids, m_hasLoadedRoster);
    m_emojiCooldowns.removeIf([&](const auto& entry) { return !ids.contains(entry.key()); });
    if (const auto& selected = m_parts.selection.selectedFriendChatID(); selected && !ids.contains(*selected))
        m_parts.selection.clear();
    Q_EMIT rosterIDsReconciled(ids);
}

void FriendRoster::reset(const QList<PlumoraMenuFriend>& rows)
{
    m_friendshipRefreshTask.cancel();
    setMenuFriends(rows);
    setHasLoadedRoster(false);
    m_emojiCooldowns.clear();
    m_presence.clear();
}

namespace {
qint64 wholeSeconds(double remaining)
{
    const double up = std::ceil(remaining);
    return up < 1 ? 0 : qint64(up);
}
} // namespace

QString FriendRoster::friendGiftCooldownLabel(double remainingSeconds)
{
    const qint64 s = wholeSeconds(remainingSeconds);
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
    if (s % 3600 < 60)
        return QStringLiteral("%1s").arg(s % 60);
    return QStringLiteral("%1m %2s").arg((s % 3600) / 60).arg(s % 60);
}

QString FriendRoster::friendEmojiCooldownLabel(double remainingSeconds)
{
    const qint64 s = wholeSeconds(remainingSeconds);
    if (s >= 60)
        return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1s").arg(s);
}

} // namespace plumora
