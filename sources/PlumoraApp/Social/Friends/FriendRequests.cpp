#include "PlumoraApp/Social/Friends/FriendRequests.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace plumora {

namespace {
const QString kRequestsCategory = QStringLiteral("friends");
// A request created within this long after the acknowledged one is not new: the stored seconds
// lose a little precision.
constexpr qint64 kFreshnessMilliseconds = 1;

QString requestUuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

const PlumoraFriendsIDPolicy& friendIDPolicy()
{
    return PlumoraV1FriendsContract::idPolicy();
}
} // namespace

PlumoraMenuFriend friendRow(const PlumoraPendingFriendRequest& request, PlumoraMenuFriendDirection direction)
{
    PlumoraMenuFriend row;
    if (request.otherUsername && request.otherDiscriminator) {
        row.id = friendIDPolicy().canonicalUserID(*request.otherUsername, *request.otherDiscriminator);
        row.userID = row.id;
    } else {
        row.id = QStringLiteral("unknown:") + requestUuidText(request.otherUserID);
        row.userID = QStringLiteral("unknown");
    }
    row.displayName =
        request.otherDisplayName.value_or(request.otherUsername.value_or(QStringLiteral("Unknown friend")));
    row.availability = PlumoraMenuFriendAvailability::pending;
    row.direction = direction;
    row.hostedRequestID = request.requestID;
    row.hostedUserUUID = request.otherUserID;
    return row;
}

FriendRequests::FriendRequests(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_friendRequestTask(parts.clock, this, QStringLiteral("friendRequestSend")),
      m_friendRequestRefreshTask(parts.clock, this, QStringLiteral("friendRequestsRefresh"))
{
    connect(&m_parts.roster, &FriendRoster::friendshipsSnapshotApplied, this,
            &FriendRequests::settleSentRequestNotice);
}

FriendRequests::~FriendRequests() = default;

void FriendRequests::setFriendUserIDDraft(const QString& draft)
{
    if (draft == m_friendUserIDDraft)
        return;
    m_friendUserIDDraft = draft;
    Q_EMIT friendUserIDDraftChanged();
}

void FriendRequests::setFriendRequestLastError(const std::optional<PlumoraFriendRequestError>& error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT friendRequestLastErrorChanged();
}

void FriendRequests::setPendingFriendRemovalID(const std::optional<QString>& friendID)
{
    if (friendID == m_pendingFriendRemovalID)
        return;
    m_pendingFriendRemovalID = friendID;
    Q_EMIT pendingFriendRemovalIDChanged();
}

void FriendRequests::setFriendRequestInboundBanner(const std::optional<QString>& banner)
{
    if (banner == m_banner)
        return;
    m_banner = banner;
    Q_EMIT friendRequestInboundBannerChanged();
}

void FriendRequests::setFriendsAddPanelPresented(bool presented)
{
    if (presented == m_friendsAddPanelPresented)
        return;
    m_friendsAddPanelPresented = presented;
    Q_EMIT friendsAddPanelPresentedChanged();
}

void FriendRequests::setFriendRequestInFlight(bool inFlight)
{
    if (inFlight == m_friendRequestInFlight)
        return;
    m_friendRequestInFlight = inFlight;
    Q_EMIT friendRequestInFlightChanged();
}

void FriendRequests::setAcknowledgedFriendRequestTimestamps(std::map<QString, QDateTime> acknowledged)
{
    m_acknowledged = std::move(acknowledged);
}

void FriendRequests::toggleFriendsAddPanel()
{
    setFriendsAddPanelPresented(!m_friendsAddPanelPresented);
    // A removal staged from the panel never outlives it.
    if (!m_friendsAddPanelPresented)
        setPendingFriendRemovalID(std::nullopt);
}

void FriendRequests::dismissFriendRequestInboundBanner()
{
    setFriendRequestInboundBanner(std::nullopt);
    m_sentRequestNotice.reset();
}

void FriendRequests::cancelPendingFriendRemoval()
{
    setPendingFriendRemovalID(std::nullopt);
}

std::optional<PlumoraMenuFriend> FriendRequests::matchingMenuFriend(const QString& text) const
{
    const QString normalized = PlumoraV1FriendsContract::normalizeInput(text);
    if (normalized.isEmpty())
        return std::nullopt;
    for (const PlumoraMenuFriend& row : m_parts.roster.menuFriends())
        if (row.userID.toLower() == normalized || row.displayName.toLower() == normalized)
            return row;
    return std::nullopt;
}

void FriendRequests::queueFriendDraftAction()
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            QStringLiteral("Create an account to manage your Fablewisp friends."), true, false);
        return;
    }
    if (m_friendRequestInFlight)
        return;
    const QString trimmed = m_friendUserIDDraft.trimmed();
    if (trimmed.isEmpty())
        return;
    const std::optional<PlumoraMenuFriend> match = matchingMenuFriend(trimmed);
    if (!match) {
        if (PlumoraV1FriendsContract::parseUserID(trimmed)) {
            setFriendRequestLastError(std::nullopt);
            submitFriendRequestFromDraft(trimmed);
        } else {
            setFriendRequestLastError(PlumoraFriendRequestError::malformedID);
            m_parts.status.setStatusMessage(userFacingMessage(PlumoraFriendRequestError::malformedID));
        }
        return;
    }
    if (match->isOutboundPending()) {
        setFriendRequestLastError(PlumoraFriendRequestError::alreadyPending);
        m_parts.status.setStatusMessage(userFacingMessage(PlumoraFriendRequestError::alreadyPending));
    } else if (match->isInboundPending()) {
        setFriendRequestLastError(PlumoraFriendRequestError::alreadyPending);
        m_parts.status.setStatusMessage(
            QStringLiteral("They already sent you a request — accept it from the Friends list"));
    } else {
        setPendingFriendRemovalID(match->id);
    }
}

void FriendRequests::submitFriendRequestFromDraft(const QString& text)
{
    setFriendRequestInFlight(true);
    const quint64 user = m_parts.generation.counter.current();
    m_friendRequestTask.start([this, text, user](TaskContext context) { return send(context, text, user); });
}

QCoro::Task<> FriendRequests::send(TaskContext context, QString text, quint64 user)
{
    QPointer<FriendRequests> alive(this);
    std::exception_ptr failure;
    try {
        // The backend has its own rules for the text; it gets it as typed.
        const std::optional<PlumoraFriendsLookupResult> recipient =
            co_await m_parts.service.lookupUserByPlumoraID(context, text);
        if (alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user)) {
            if (!recipient) {
                setFriendRequestLastError(PlumoraFriendRequestError::unknownUser);
                m_parts.status.setStatusMessage(userFacingMessage(PlumoraFriendRequestError::unknownUser));
            } else {
                const PlumoraFriendsSendResult result =
                    co_await m_parts.service.sendFriendRequest(context, recipient->userID);
                if (alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user)) {
                    applyFriendRequestSendResult(result, *recipient);
                    if (m_parts.analytics)
                        m_parts.analytics->captureFriendAdded(recipient->userID);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // A send for another user, or one the next send replaced, leaves the panel to that one.
    if (context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure && !isTaskCancellation(failure)) {
        const PlumoraFriendRequestError kind = plumoraFriendRequestError(failure);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, kRequestsCategory,
                                        QStringLiteral("friend_request_send_failed"),
                                        DiagnosticsMetadata{{QStringLiteral("error_kind"), rawValue(kind)}});
        setFriendRequestLastError(kind);
        m_parts.status.setStatusMessage(userFacingMessage(kind));
    }
    setFriendRequestInFlight(false);
}

void FriendRequests::applyFriendRequestSendResult(const PlumoraFriendsSendResult& result,
                                                  const PlumoraFriendsLookupResult& recipient)
{
    const QString canonical = friendIDPolicy().canonicalUserID(recipient.username, recipient.discriminator);
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    rows.removeIf([&](const PlumoraMenuFriend& row) {
        return row.hostedUserUUID == recipient.userID || row.userID.toLower() == canonical;
    });
    const bool accepted = result.state == PlumoraFriendRequestState::accepted;
    PlumoraMenuFriend row;
    row.id = canonical;
    row.userID = canonical;
    row.displayName = recipient.displayName;
    row.availability =
        accepted ? PlumoraMenuFriendAvailability::online : PlumoraMenuFriendAvailability::pending;
    if (!accepted)
        row.direction = PlumoraMenuFriendDirection::outbound;
    row.hostedRequestID = result.requestID;
    row.hostedFriendshipID = result.friendshipID;
    row.hostedUserUUID = recipient.userID;
    rows.insert(0, row);
    m_parts.roster.setMenuFriends(rows);
    m_parts.roster.reconcileFriendsTransientStateAfterRosterUpdate();
    setFriendUserIDDraft(QString());
    setFriendsAddPanelPresented(false);
    setPendingFriendRemovalID(std::nullopt);
    if (accepted) {
        m_sentRequestNotice.reset();
        m_parts.status.setStatusMessage(nowFriendsText(recipient.displayName));
    } else {
        m_sentRequestNotice =
            SentRequestNotice{.recipientID = recipient.userID,
                              .recipientName = recipient.displayName,
                              .text = QStringLiteral("Friend request sent to ") + recipient.displayName};
        m_parts.status.setStatusMessage(m_sentRequestNotice->text);
    }
    settleMissions();
}

QString FriendRequests::nowFriendsText(const QString& displayName)
{
    return QStringLiteral("You and ") + displayName + QStringLiteral(" are now friends");
}

void FriendRequests::settleSentRequestNotice(const std::vector<PlumoraHostedFriendship>& friendships)
{
    if (!m_sentRequestNotice)
        return;
    const bool befriended =
        std::any_of(friendships.cbegin(), friendships.cend(), [&](const auto& friendship) {
            return friendship.otherUserID == m_sentRequestNotice->recipientID;
        });
    if (!befriended)
        return;
    // Only while the line still says the request is on its way: a later message stays.
    if (m_parts.status.statusMessage() == m_sentRequestNotice->text)
        m_parts.status.setStatusMessage(nowFriendsText(m_sentRequestNotice->recipientName));
    m_sentRequestNotice.reset();
}

void FriendRequests::settleMissions()
{
    m_parts.missions.reconcileMissionLedgerStateIfNeeded(m_parts.clock.now(), QTimeZone::systemTimeZone());
}

void FriendRequests::refreshFriendRequests()
{
    if (!m_parts.access.isAuthenticated())
        return;
    const QString key = m_parts.access.userProfile().id.value_or(QString());
    const quint64 user = m_parts.generation.counter.current();
    m_friendRequestRefreshTask.start(
        [this, key, user](TaskContext context) { return refresh(context, key, user); });
}

namespace {
struct RequestList
{
    std::vector<PlumoraPendingFriendRequest> requests;
    std::exception_ptr failure;
};

TaskHandle startListing(Clock& clock, QObject* owner, PlumoraFriendsServicing& service,
                        PlumoraFriendRequestListDirection direction, std::shared_ptr<RequestList> into)
{
    return startTask(clock, owner, QStringLiteral("friendRequestsList"),
                     [&service, direction, into](TaskContext context) -> QCoro::Task<> {
                         try {
                             into->requests = co_await service.listFriendRequests(context, direction);
                         } catch (...) {
                             into->failure = std::current_exception();
                         }
                     });
}

QString firstOr(const std::vector<PlumoraPendingFriendRequest>& requests,
                QUuid PlumoraPendingFriendRequest::*member)
{
    return requests.empty() ? QStringLiteral("-") : requestUuidText(requests.front().*member);
}
} // namespace

QCoro::Task<> FriendRequests::refresh(TaskContext context, QString acknowledgedKey, quint64 user)
{
    QPointer<FriendRequests> alive(this);
    auto inbound = std::make_shared<RequestList>();
    auto outbound = std::make_shared<RequestList>();
    // Both lists are asked for at once; the inbound one is awaited first.
    const TaskHandle inboundTask = startListing(m_parts.clock, this, m_parts.service,
                                                PlumoraFriendRequestListDirection::inbound, inbound);
    const TaskHandle outboundTask = startListing(m_parts.clock, this, m_parts.service,
                                                 PlumoraFriendRequestListDirection::outbound, outbound);
    try {
        co_await context.join(inboundTask);
        if (inbound->failure)
            outboundTask.cancel();
        else
            co_await context.join(outboundTask);
    } catch (const TaskCancelled&) {
        inboundTask.cancel();
        outboundTask.cancel();
        throw;
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    const std::exception_ptr failure = inbound->failure ? inbound->failure : outbound->failure;
    if (failure) {
        if (!isTaskCancellation(failure) && m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::warning, kRequestsCategory,
                                        QStringLiteral("friend_requests_refresh_failed"));
        co_return;
    }
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("friends.refresh"),
            QStringLiteral("requests refreshed"),
            DiagnosticsMetadata{{QStringLiteral("inbound"), QString::number(inbound->requests.size())},
                                {QStringLiteral("outbound"), QString::number(outbound->requests.size())},
                                {QStringLiteral("inbound_first_sender"),
                                 firstOr(inbound->requests, &PlumoraPendingFriendRequest::senderID)},
                                {QStringLiteral("outbound_first_recipient"),
                                 firstOr(outbound->requests, &PlumoraPendingFriendRequest::recipientID)}});
    applyFriendRequestSnapshot(inbound->requests, outbound->requests, acknowledgedKey);
}

void FriendRequests::applyFriendRequestSnapshot(const std::vector<PlumoraPendingFriendRequest>& inbound,
                                                const std::vector<PlumoraPendingFriendRequest>& outbound,
                                                const QString& acknowledgedKey)
{
    // Rows accepted here whose friendship the backend has not confirmed yet: their request
    // must not come back as pending.
    QSet<QUuid> acceptedRequests;
    QSet<QUuid> acceptedUsers;
    QList<PlumoraMenuFriend> rows;
    for (const PlumoraMenuFriend& row : m_parts.roster.menuFriends()) {
        if (row.availability == PlumoraMenuFriendAvailability::pending)
            continue;
        rows.append(row);
        if (row.hostedRequestID && !row.hostedFriendshipID) {
            acceptedRequests.insert(*row.hostedRequestID);
            if (row.hostedUserUUID)
                acceptedUsers.insert(*row.hostedUserUUID);
        }
    }
    const auto kept = [&](const std::vector<PlumoraPendingFriendRequest>& requests) {
        std::vector<PlumoraPendingFriendRequest> result;
        for (const PlumoraPendingFriendRequest& request : requests)
            if (!acceptedRequests.contains(request.requestID) && !acceptedUsers.contains(request.otherUserID))
                result.push_back(request);
        return result;
    };
    const std::vector<PlumoraPendingFriendRequest> keptOutbound = kept(outbound);
    const std::vector<PlumoraPendingFriendRequest> keptInbound = kept(inbound);
    for (const PlumoraPendingFriendRequest& request : keptOutbound)
        rows.append(friendRow(request, PlumoraMenuFriendDirection::outbound));
    for (const PlumoraPendingFriendRequest& request : keptInbound)
        rows.append(friendRow(request, PlumoraMenuFriendDirection::inbound));
    m_parts.roster.setMenuFriends(rows);
    m_parts.roster.reconcileFriendsTransientStateAfterRosterUpdate();
    if (keptInbound.empty())
        setFriendRequestInboundBanner(std::nullopt);
    announceNewInboundFriendRequests(keptInbound, acknowledgedKey);
}

void FriendRequests::announceNewInboundFriendRequests(const std::vector<PlumoraPendingFriendRequest>& inbound,
                                                      const QString& acknowledgedKey)
{
    const auto stored = m_acknowledged.find(acknowledgedKey);
    const std::optional<QDateTime> acknowledged =
        stored == m_acknowledged.end() ? std::nullopt : std::optional<QDateTime>(stored->second);
    std::vector<PlumoraPendingFriendRequest> fresh;
    std::optional<QDateTime> newest;
    for (const PlumoraPendingFriendRequest& request : inbound) {
        if (!newest || request.createdAt > *newest)
            newest = request.createdAt;
        if (!acknowledged || acknowledged->msecsTo(request.createdAt) > kFreshnessMilliseconds)
            fresh.push_back(request);
    }
    if (fresh.empty())
        return;
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    const PlumoraPendingFriendRequest& announced = fresh.front();
    const QString name =
        announced.otherDisplayName.value_or(announced.otherUsername.value_or(QStringLiteral("someone")));
    if (fresh.size() == 1) {
        setFriendRequestInboundBanner(QStringLiteral("You have a friend request from ") +
                                      PlumoraPeerText::shown(name));
        m_parts.status.setStatusMessage(QStringLiteral("Friend request from ") + name);
    } else {
        const QString count = QString::number(fresh.size());
        setFriendRequestInboundBanner(QStringLiteral("You have ") + count +
                                      QStringLiteral(" new friend requests"));
        m_parts.status.setStatusMessage(count + QStringLiteral(" friend requests waiting in Friends"));
    }
    // Something fresh is later than the acknowledged time, so the newest is too.
    m_acknowledged[acknowledgedKey] = *newest;
    persistAcknowledgedFriendRequestTimestamps();
}

void FriendRequests::persistAcknowledgedFriendRequestTimestamps()
{
    Json stored = Json::object();
    for (const auto& [key, when] : m_acknowledged)
        stored[key.toStdString()] = double(when.toMSecsSinceEpoch()) / 1000.0;
    m_parts.defaults.setJson(UserStateKeys::acknowledgedFriendRequestTimestamps, stored);
}

void FriendRequests::dismissFriendRequestBannerIfInboxCleared()
{
    if (!m_banner)
        return;
    const QList<PlumoraMenuFriend>& rows = m_parts.roster.menuFriends();
    if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.isInboundPending(); }))
        setFriendRequestInboundBanner(std::nullopt);
}

void FriendRequests::reset()
{
    m_friendRequestTask.cancel();
    m_friendRequestRefreshTask.cancel();
    setFriendRequestInFlight(false);
    setFriendRequestLastError(std::nullopt);
    setFriendRequestInboundBanner(std::nullopt);
}

} // namespace plumora
