#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {
// Delta fetches reach back this far behind the cursor; the merge drops the overlap by ID.
constexpr qint64 kDeltaOverlapMs = 2000;
} // namespace

FriendThreadHydration::FriendThreadHydration(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_hydrationTask(parts.clock, this, QStringLiteral("friendMessageHydration")),
      m_pollingTask(parts.clock, this, QStringLiteral("friendMessagePolling")),
      m_closedThreadTask(parts.clock, this, QStringLiteral("friendClosedThreadHydration"))
{
}

FriendThreadHydration::~FriendThreadHydration() = default;

bool FriendThreadHydration::usesGuestFriendsPreview() const
{
    return !m_parts.access.isAuthenticated();
}

void FriendThreadHydration::stopHostedFriendMessagePolling()
{
    m_pollingTask.cancel();
    m_hydrationTask.cancel();
}

void FriendThreadHydration::startHostedFriendMessagePolling(const QString& friendID,
                                                            const QUuid& friendshipID,
                                                            const QUuid& friendUserID)
{
    stopHostedFriendMessagePolling();
    const Duration interval = m_pollingInterval;
    const Target target{friendID, friendshipID, friendUserID};
    m_pollingTask.start(
        [this, target, interval](TaskContext context) { return pollLoop(context, target, interval); });
}

bool FriendThreadHydration::rosterHolds(const Target& target, bool compareUser) const
{
    const auto& rows = m_parts.roster.menuFriends();
    return std::any_of(rows.cbegin(), rows.cend(), [&](const PlumoraMenuFriend& row) {
        return row.id == target.friendID && row.hostedFriendshipID == target.friendshipID &&
               (!compareUser || row.hostedUserUUID == target.friendUserID);
    });
}

QCoro::Task<> FriendThreadHydration::pollLoop(TaskContext context, Target target, Duration interval)
{
    QPointer<FriendThreadHydration> alive(this);
    if (!usesGuestFriendsPreview()) {
        hydrateHostedFriendMessages(target, false);
        if (m_hydrationTask.handle())
            co_await context.join(m_hydrationTask.handle());
    }
    for (;;) {
        co_await context.sleep(interval);
        if (!alive)
            co_return;
        if (m_parts.selection.selectedFriendChatID() != target.friendID)
            co_return;
        if (!rosterHolds(target, true))
            co_return;
        hydrateHostedFriendMessages(target, true);
        if (m_hydrationTask.handle())
            co_await context.join(m_hydrationTask.handle());
    }
}

void FriendThreadHydration::hydrateHostedFriendMessages(const Target& target, bool prefersDeltaFetch)
{
    if (usesGuestFriendsPreview())
        return;
    std::optional<QDateTime> since;
    if (prefersDeltaFetch)
        if (const auto cursor = m_cursors.constFind(target.friendID); cursor != m_cursors.cend())
            since = cursor->addMSecs(-kDeltaOverlapMs);
    const quint64 user = m_parts.generation.counter.current();
    m_hydrationTask.start([this, target, since, user](TaskContext context) {
        return fetchOpenChat(context, target, since, user);
    });
}

QCoro::Task<> FriendThreadHydration::fetchOpenChat(TaskContext context, Target target,
                                                   std::optional<QDateTime> since, quint64 user)
{
    QPointer<FriendThreadHydration> alive(this);
    std::vector<PlumoraFriendMessage> messages;
    try {
        messages = co_await m_parts.service.listFriendMessages(context, target.friendshipID, since);
    } catch (const std::exception&) {
        // A failed fetch is silent; the next poll asks again.
        co_return;
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user) ||
        !rosterHolds(target, false))
        co_return;
    applyFetch(target, std::move(messages), since.has_value());
}

void FriendThreadHydration::applyFetch(const Target& target, std::vector<PlumoraFriendMessage> messages,
                                       bool delta)
{
    std::stable_sort(messages.begin(), messages.end(),
                     [](const PlumoraFriendMessage& a, const PlumoraFriendMessage& b) {
                         if (a.createdAt != b.createdAt)
                             return a.createdAt < b.createdAt;
                         return a.messageID.toString(QUuid::WithoutBraces).toUpper() <
                                b.messageID.toString(QUuid::WithoutBraces).toUpper();
                     });
    FriendTranscripts::Transcript converted;
    converted.reserve(qsizetype(messages.size()));
    for (const PlumoraFriendMessage& message : messages)
        converted.append(message.directChatMessage(target.friendUserID));
    m_parts.transcripts.applyHostedMessages(
        converted, delta ? HostedFriendMessageMergeMode::delta : HostedFriendMessageMergeMode::fullSnapshot,
        target.friendID);
    if (!converted.isEmpty()) {
        const QDateTime newest = converted.last().sentAt;
        const auto existing = m_cursors.constFind(target.friendID);
        if (existing == m_cursors.cend() || newest > *existing)
            m_cursors.insert(target.friendID, newest);
    }
    m_parts.help.surfaceInboundHelpRequestsIfNeeded(target.friendID);
    m_parts.help.surfaceInboundHelpAcceptancesIfNeeded(target.friendID);
}

void FriendThreadHydration::hydrateSelectedHostedFriendChatIfNeeded()
{
    const auto& selected = m_parts.selection.selectedFriendChatID();
    if (!selected)
        return;
    const auto row = m_parts.roster.row(*selected);
    if (!row || !row->hostedFriendshipID || !row->hostedUserUUID)
        return;
    startHostedFriendMessagePolling(row->id, *row->hostedFriendshipID, *row->hostedUserUUID);
}

void FriendThreadHydration::hydrateClosedHostedFriendThreadsIfNeeded(
    const std::vector<PlumoraHostedFriendship>& friendships)
{
    if (usesGuestFriendsPreview())
        return;
    m_closedThreadTask.cancel();
    std::vector<Target> targets;
    const auto& selected = m_parts.selection.selectedFriendChatID();
    for (const PlumoraHostedFriendship& friendship : friendships) {
        const auto& rows = m_parts.roster.menuFriends();
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const PlumoraMenuFriend& candidate) {
            return candidate.hostedFriendshipID == friendship.friendshipID;
        });
        if (row == rows.cend() || row->id == selected)
            continue;
        targets.push_back({row->id, friendship.friendshipID, friendship.otherUserID});
    }
    if (targets.empty())
        return;
    const quint64 user = m_parts.generation.counter.current();
    m_closedThreadTask.start([this, targets = std::move(targets), user](TaskContext context) {
        return sweep(context, targets, user);
    });
}

QCoro::Task<> FriendThreadHydration::sweep(TaskContext context, std::vector<Target> targets, quint64 user)
{
    QPointer<FriendThreadHydration> alive(this);
    for (const Target& target : targets) {
        if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
            co_return;
        std::optional<QDateTime> since;
        const auto cursor = m_cursors.constFind(target.friendID);
        if (cursor != m_cursors.cend() &&
            !m_parts.transcripts.friendMessageHistory(target.friendID).isEmpty())
            since = cursor->addMSecs(-kDeltaOverlapMs);
        std::vector<PlumoraFriendMessage> messages;
        try {
            messages = co_await m_parts.service.listFriendMessages(context, target.friendshipID, since);
        } catch (const TaskCancelled&) {
            co_return;
        } catch (const std::exception&) {
            // One friend's failure does not hold up the others.
            continue;
        }
        if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
            co_return;
        if (!rosterHolds(target, true))
            continue;
        applyFetch(target, std::move(messages), since.has_value());
    }
}

void FriendThreadHydration::keepOnly(const QSet<QString>& rosterIDs)
{
    m_cursors.removeIf([&](const auto& entry) { return !rosterIDs.contains(entry.key()); });
}

void FriendThreadHydration::reset()
{
    m_closedThreadTask.cancel();
    stopHostedFriendMessagePolling();
    m_cursors.clear();
}

} // namespace plumora
