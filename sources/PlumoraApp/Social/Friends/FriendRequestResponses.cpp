#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>
#include <QTimeZone>

#include <algorithm>

namespace plumora {

namespace {
const QString kResponsesCategory = QStringLiteral("friends");

qsizetype rowIndex(const QList<PlumoraMenuFriend>& rows, const QString& friendID)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const PlumoraMenuFriend& row) { return row.id == friendID; });
    return found == rows.end() ? -1 : qsizetype(found - rows.begin());
}
} // namespace

FriendRequestResponses::FriendRequestResponses(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

FriendRequestResponses::~FriendRequestResponses()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
}

void FriendRequestResponses::keep(TaskHandle task)
{
    m_tasks.removeIf([](const TaskHandle& held) { return held.isFinished(); });
    if (task.isRunning())
        m_tasks.append(std::move(task));
}

void FriendRequestResponses::settleMissions()
{
    m_parts.missions.reconcileMissionLedgerStateIfNeeded(m_parts.clock.now(), QTimeZone::systemTimeZone());
}

void FriendRequestResponses::closeChatOf(const QString& friendID)
{
    if (m_parts.selection.selectedFriendChatID() == friendID)
        m_parts.selection.clear();
}

void FriendRequestResponses::acceptFriendRequest(const QString& friendID)
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            QStringLiteral("Create an account to respond to friend requests."), true, false);
        return;
    }
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    const qsizetype index = rowIndex(rows, friendID);
    if (index < 0 || !rows[index].isInboundPending() || !rows[index].hostedRequestID)
        return;
    const PlumoraMenuFriend saved = rows[index];
    PlumoraMenuFriend accepted = saved;
    accepted.availability = PlumoraMenuFriendAvailability::online;
    accepted.direction.reset();
    rows[index] = accepted;
    m_parts.roster.setMenuFriends(rows);
    m_parts.requests.dismissFriendRequestBannerIfInboxCleared();
    m_parts.status.setStatusMessage(QStringLiteral("You and ") + saved.displayName +
                                    QStringLiteral(" are now friends"));
    settleMissions();
    const quint64 user = m_parts.generation.counter.current();
    const QUuid requestID = *saved.hostedRequestID;
    keep(startTask(m_parts.clock, this, QStringLiteral("friendRequestAccept"),
                   [this, requestID, friendID, index, accepted, saved, user](TaskContext context) {
                       return accept(context, requestID, friendID, index, accepted, saved, user);
                   }));
}

QCoro::Task<> FriendRequestResponses::accept(TaskContext context, QUuid requestID, QString friendID,
                                             qsizetype index, PlumoraMenuFriend acceptedRow,
                                             PlumoraMenuFriend savedRow, quint64 user)
{
    QPointer<FriendRequestResponses> alive(this);
    QUuid friendshipID;
    std::exception_ptr failure;
    try {
        friendshipID = co_await m_parts.service.acceptFriendRequest(context, requestID);
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancelled accept, or one for a user who has gone, leaves the state it finds alone.
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    qsizetype at = rowIndex(rows, friendID);
    if (failure) {
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Accept request")));
        if (at >= 0) {
            rows[at] = savedRow;
            m_parts.roster.setMenuFriends(rows);
        } else {
            restorePendingFriend(savedRow, index);
        }
        co_return;
    }
    if (at < 0) {
        at = std::min(index, rows.size());
        rows.insert(at, acceptedRow);
    }
    rows[at].hostedFriendshipID = friendshipID;
    rows[at].hostedRequestID.reset();
    m_parts.roster.setMenuFriends(rows);
    m_parts.roster.refreshFriendships();
}

void FriendRequestResponses::restorePendingFriend(const PlumoraMenuFriend& row, qsizetype preferredIndex)
{
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    if (rowIndex(rows, row.id) >= 0)
        return;
    rows.insert(std::clamp(preferredIndex, qsizetype(0), rows.size()), row);
    m_parts.roster.setMenuFriends(rows);
    if (row.isInboundPending() && !m_parts.requests.friendRequestInboundBanner())
        m_parts.requests.setFriendRequestInboundBanner(QStringLiteral("You have a friend request from ") +
                                                       PlumoraPeerText::shown(row.displayName));
    m_parts.roster.reconcileFriendsTransientStateAfterRosterUpdate();
}

void FriendRequestResponses::cancelPendingFriendRequest(const QString& friendID)
{
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    const qsizetype index = rowIndex(rows, friendID);
    if (index < 0)
        return;
    const PlumoraMenuFriend saved = rows[index];
    const bool inbound = saved.isInboundPending();
    rows.removeIf([&](const PlumoraMenuFriend& row) { return row.id == friendID; });
    m_parts.roster.setMenuFriends(rows);
    closeChatOf(friendID);
    m_parts.requests.dismissFriendRequestBannerIfInboxCleared();
    m_parts.status.setStatusMessage((inbound ? QStringLiteral("Declined") : QStringLiteral("Canceled")) +
                                    QStringLiteral(" the request to ") + saved.displayName);
    settleMissions();
    if (!saved.hostedRequestID)
        return;
    const quint64 user = m_parts.generation.counter.current();
    keep(startTask(
        m_parts.clock, this, QStringLiteral("friendRequestWithdraw"),
        [this, inbound, requestID = *saved.hostedRequestID, saved, index, user](TaskContext context) {
            return withdraw(context, inbound, requestID, saved, index, user);
        }));
}

QCoro::Task<> FriendRequestResponses::withdraw(TaskContext context, bool inbound, QUuid requestID,
                                               PlumoraMenuFriend savedRow, qsizetype index, quint64 user)
{
    QPointer<FriendRequestResponses> alive(this);
    std::exception_ptr failure;
    try {
        if (inbound)
            co_await m_parts.service.declineFriendRequest(context, requestID);
        else
            co_await m_parts.service.cancelFriendRequest(context, requestID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::error, kResponsesCategory,
            QStringLiteral("friend_request_cancel_failed"),
            DiagnosticsMetadata{{QStringLiteral("direction"),
                                 inbound ? QStringLiteral("inbound") : QStringLiteral("outbound")}});
    restorePendingFriend(savedRow, index);
    m_parts.status.setStatusMessage(friendErrorStatus(failure, inbound ? QStringLiteral("Decline request")
                                                                       : QStringLiteral("Cancel request")));
}

void FriendRequestResponses::confirmPendingFriendRemoval()
{
    const std::optional<QString> staged = m_parts.requests.pendingFriendRemovalID();
    if (!staged)
        return;
    const std::optional<PlumoraMenuFriend> row = m_parts.roster.row(*staged);
    if (!row)
        return;
    applyFriendRemovalLocally(row->id, row->displayName);
    if (!row->hostedFriendshipID)
        return;
    const quint64 user = m_parts.generation.counter.current();
    keep(startTask(m_parts.clock, this, QStringLiteral("friendRemoval"),
                   [this, friendshipID = *row->hostedFriendshipID, user](TaskContext context) {
                       return remove(context, friendshipID, user);
                   }));
}

QCoro::Task<> FriendRequestResponses::remove(TaskContext context, QUuid friendshipID, quint64 user)
{
    QPointer<FriendRequestResponses> alive(this);
    std::exception_ptr failure;
    try {
        co_await m_parts.service.removeFriendship(context, friendshipID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    // The friend stays off the roster until a listing that still holds the friendship.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, kResponsesCategory,
                                    QStringLiteral("friend_removal_failed"));
    m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Remove friend")));
}

void FriendRequestResponses::applyFriendRemovalLocally(const QString& removedID,
                                                       const QString& removedDisplay)
{
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    rows.removeIf([&](const PlumoraMenuFriend& row) { return row.id == removedID; });
    m_parts.roster.setMenuFriends(rows);
    m_parts.transcripts.forgetFriend(removedID);
    closeChatOf(removedID);
    m_parts.requests.setFriendUserIDDraft(QString());
    if (m_parts.requests.friendsAddPanelPresented())
        m_parts.requests.toggleFriendsAddPanel();
    m_parts.requests.setPendingFriendRemovalID(std::nullopt);
    m_parts.status.setStatusMessage(QStringLiteral("Removed ") + removedDisplay +
                                    QStringLiteral(" from friends"));
    settleMissions();
}

void FriendRequestResponses::reset()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
    m_tasks.clear();
}

} // namespace plumora
