#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>
#include <QTimeZone>

namespace plumora {

namespace {

const QString kSurfacedKey = QStringLiteral("plumora.surfacedHelpRequestMessageIDsByUserKey");
const QString kProcessedKey = QStringLiteral("plumora.processedHelpAcceptanceMessageIDsByUserKey");
// A request older than this at its first scan is never shown.
constexpr qint64 kRequestLifetimeSeconds = 172800;

using Payload = PlumoraMenuDirectChatPayload;
using Sender = PlumoraMenuDirectChatMessage::Sender;

FriendHelpRequests::MessageIDs loadIDs(UserDefaults& defaults, const QString& key,
                                       const std::optional<QString>& userKey)
{
    FriendHelpRequests::MessageIDs ids;
    if (!userKey)
        return ids;
    const auto byUser = PerUserStore<std::vector<QString>>(defaults, key).load();
    const auto found = byUser.find(*userKey);
    if (found == byUser.end())
        return ids;
    for (const QString& text : found->second)
        if (const QUuid id(text); !id.isNull())
            ids.insert(id);
    return ids;
}

} // namespace

FriendHelpRequests::FriendHelpRequests(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

FriendHelpRequests::~FriendHelpRequests()
{
    for (const TaskHandle& send : m_sends)
        send.cancel();
}

QString FriendHelpRequests::requestHeadline(const PlumoraFriendHelpRequestPresentation& request)
{
    const QString accessory = request.accessoryName.trimmed();
    if (accessory.isEmpty())
        return request.requesterDisplayName + QStringLiteral(" needs your help to unlock this accessory");
    return request.requesterDisplayName + QStringLiteral(" needs your help to unlock ") + accessory;
}

QString FriendHelpRequests::requestHeadline() const
{
    return m_presented ? requestHeadline(*m_presented) : QString();
}

QString FriendHelpRequests::dismissAccessibleName() const
{
    return m_presented ? QStringLiteral("Dismiss help request from ") + m_presented->requesterDisplayName
                       : QString();
}

QString FriendHelpRequests::acceptAccessibleName() const
{
    return m_presented ? QStringLiteral("Accept help request from ") + m_presented->requesterDisplayName
                       : QString();
}

void FriendHelpRequests::record(bool warning, const QString& message,
                                const std::optional<QString>& reason) const
{
    if (!m_parts.diagnostics)
        return;
    std::optional<DiagnosticsMetadata> metadata;
    if (reason)
        metadata = DiagnosticsMetadata{{QStringLiteral("reason"), *reason}};
    const auto level = warning ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info;
    // An accessory's name is the user's own content: it stays in the local journal.
    if (reason)
        m_parts.diagnostics->recordLocalOnly(level, QStringLiteral("friends"), message, metadata);
    else
        m_parts.diagnostics->record(level, QStringLiteral("friends"), message, metadata);
}

void FriendHelpRequests::setPresented(const std::optional<PlumoraFriendHelpRequestPresentation>& request)
{
    if (request == m_presented)
        return;
    m_presented = request;
    Q_EMIT presentedHelpRequestChanged();
}

bool FriendHelpRequests::sendHelpRequest(const QString& accessoryName, const QString& friendID)
{
    const auto row = m_parts.roster.row(friendID);
    if (!row || row->availability == PlumoraMenuFriendAvailability::pending)
        return false;
    const QString name = accessoryName.trimmed();
    if (name.isEmpty())
        return false;
    const PlumoraMenuDirectChatMessage message{.id = QUuid::createUuid(),
                                               .payload = Payload::HelpRequest{name},
                                               .sentAt = m_parts.clock.now(),
                                               .sender = Sender::currentUser};
    m_parts.transcripts.appendFriendMessage(message, friendID);
    record(false, QStringLiteral("friend_help_request_sent"));
    if (row->hostedFriendshipID)
        sendMarkedMessage(*row->hostedFriendshipID, friendID, message);
    return true;
}

void FriendHelpRequests::sendMarkedMessage(const QUuid& friendshipID, const QString& friendID,
                                           const PlumoraMenuDirectChatMessage& message)
{
    m_sends.removeIf([](const TaskHandle& send) { return send.isFinished(); });
    const quint64 user = m_parts.generation.counter.current();
    const QString body = message.payload.body();
    const QUuid localID = message.id;
    m_sends.append(startTask(m_parts.clock, this, QStringLiteral("friendHelpSend"),
                             [this, friendshipID, friendID, body, localID, user](TaskContext context) {
                                 return send(context, friendshipID, friendID, body, localID, user);
                             }));
}

QCoro::Task<> FriendHelpRequests::send(TaskContext context, QUuid friendshipID, QString friendID,
                                       QString body, QUuid localID, quint64 user)
{
    QPointer<FriendHelpRequests> alive(this);
    QUuid stored;
    std::exception_ptr failure;
    try {
        stored = co_await m_parts.service.sendFriendMessage(context, friendshipID, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        // The local line stays under its own ID; the user learns the send failed.
        record(true, QStringLiteral("friend_message_send_failed"));
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Send message")));
        co_return;
    }
    m_parts.transcripts.replaceFriendMessageID(localID, stored, friendID);
}

void FriendHelpRequests::acceptPresentedHelpRequest()
{
    if (!m_presented)
        return;
    const PlumoraFriendHelpRequestPresentation request = *m_presented;
    const PlumoraMenuDirectChatMessage message{.id = QUuid::createUuid(),
                                               .payload = Payload::HelpAccepted{request.accessoryName},
                                               .sentAt = m_parts.clock.now(),
                                               .sender = Sender::currentUser};
    m_parts.transcripts.appendFriendMessage(message, request.friendID);
    if (const auto row = m_parts.roster.row(request.friendID); row && row->hostedFriendshipID)
        sendMarkedMessage(*row->hostedFriendshipID, request.friendID, message);
    m_parts.status.setStatusMessage(QStringLiteral("You've got ") + request.requesterDisplayName +
                                    QStringLiteral("'s back 💛"));
    record(false, QStringLiteral("friend_help_request_accepted"));
    setPresented(std::nullopt);
    presentNextHelpRequestIfNeeded();
}

void FriendHelpRequests::dismissPresentedHelpRequest()
{
    if (!m_presented)
        return;
    record(false, QStringLiteral("friend_help_request_dismissed"));
    setPresented(std::nullopt);
    presentNextHelpRequestIfNeeded();
}

void FriendHelpRequests::surfaceInboundHelpRequestsIfNeeded(const QString& friendID)
{
    const auto row = m_parts.roster.row(friendID);
    if (!row)
        return;
    const QDateTime cutoff = m_parts.clock.now().addSecs(-kRequestLifetimeSeconds);
    bool changed = false;
    for (const PlumoraMenuDirectChatMessage& message : m_parts.transcripts.friendMessageHistory(friendID)) {
        const auto* request = std::get_if<Payload::HelpRequest>(&message.payload.value);
        if (message.sender != Sender::friendUser || !request)
            continue;
        if (m_surfaced.contains(message.id))
            continue;
        if (message.sentAt < cutoff) {
            m_surfaced.insert(message.id);
            changed = true;
            continue;
        }
        const auto queued = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                         [&](const auto& pending) { return pending.id == message.id; });
        if (queued != m_pending.cend() || (m_presented && m_presented->id == message.id))
            continue;
        m_pending.append({message.id, friendID, row->displayName, request->accessoryName});
    }
    if (changed)
        persist(kSurfacedKey, m_surfaced);
    presentNextHelpRequestIfNeeded();
}

bool FriendHelpRequests::userAskedFor(const QString& friendID, const QString& accessoryName,
                                      const QDateTime& before) const
{
    for (const PlumoraMenuDirectChatMessage& message : m_parts.transcripts.friendMessageHistory(friendID)) {
        const auto* request = std::get_if<Payload::HelpRequest>(&message.payload.value);
        if (message.sender == Sender::currentUser && request && request->accessoryName == accessoryName &&
            message.sentAt <= before)
            return true;
    }
    return false;
}

void FriendHelpRequests::surfaceInboundHelpAcceptancesIfNeeded(const QString& friendID)
{
    const auto row = m_parts.roster.row(friendID);
    if (!row)
        return;
    bool changed = false;
    for (const PlumoraMenuDirectChatMessage& message : m_parts.transcripts.friendMessageHistory(friendID)) {
        const auto* accepted = std::get_if<Payload::HelpAccepted>(&message.payload.value);
        if (message.sender != Sender::friendUser || !accepted || m_processed.contains(message.id))
            continue;
        m_processed.insert(message.id);
        changed = true;
        // Only an answer to the user's own earlier request grants anything.
        if (!userAskedFor(friendID, accepted->accessoryName, message.sentAt)) {
            record(true, QStringLiteral("friend_help_acceptance_unrequested"));
            continue;
        }
        const CompanionPack* pack = m_parts.companionScene.selectedPack();
        const auto& catalogs = m_parts.companionScene.accessoryCatalogsByPackID();
        const auto catalog = pack ? catalogs.find(pack->id()) : catalogs.end();
        std::optional<QString> accessoryID;
        if (catalog != catalogs.end())
            for (const CompanionAccessoryManifest& accessory : catalog->second.accessories)
                if (accessory.displayName == accepted->accessoryName) {
                    accessoryID = accessory.id;
                    break;
                }
        if (!accessoryID) {
            record(true, QStringLiteral("friend_help_accessory_lookup_failed"), accepted->accessoryName);
            continue;
        }
        if (m_parts.collection.activeState().completedAccessoryIDs.contains(*accessoryID))
            continue;
        m_parts.rewardGrants.enqueueFriendHelpGrant(
            *accessoryID,
            PlumoraMissionLedgerState::localDayKey(m_parts.clock.now(), QTimeZone::systemTimeZone()));
        m_parts.status.setStatusMessage(row->displayName + QStringLiteral(" helped you finish it! 🎉"));
    }
    if (changed)
        persist(kProcessedKey, m_processed);
}

void FriendHelpRequests::presentNextHelpRequestIfNeeded()
{
    if (m_presented || m_pending.isEmpty())
        return;
    const PlumoraFriendHelpRequestPresentation next = m_pending.takeFirst();
    m_surfaced.insert(next.id);
    setPresented(next);
    persist(kSurfacedKey, m_surfaced);
}

void FriendHelpRequests::persist(const QString& key, const MessageIDs& ids) const
{
    const std::optional<QString> userKey = resolveV1StateUserKey(m_parts.access.userProfile());
    if (!userKey)
        return;
    PerUserStore<std::vector<QString>> store(m_parts.defaults, key);
    auto byUser = store.load();
    if (ids.isEmpty()) {
        byUser.erase(*userKey);
    } else {
        std::vector<QString> texts;
        for (const QUuid& id : ids)
            texts.push_back(id.toString(QUuid::WithoutBraces).toUpper());
        std::sort(texts.begin(), texts.end());
        byUser[*userKey] = texts;
    }
    if (byUser.empty())
        store.remove();
    else
        store.write(byUser);
}

void FriendHelpRequests::reset(MessageIDs surfaced, MessageIDs processed)
{
    for (const TaskHandle& send : m_sends)
        send.cancel();
    m_sends.clear();
    m_pending.clear();
    setPresented(std::nullopt);
    m_surfaced = std::move(surfaced);
    m_processed = std::move(processed);
}

FriendHelpRequests::MessageIDs
FriendHelpRequests::loadSurfacedHelpRequestMessageIDs(UserDefaults& defaults,
                                                      const std::optional<QString>& userKey)
{
    return loadIDs(defaults, kSurfacedKey, userKey);
}

FriendHelpRequests::MessageIDs
FriendHelpRequests::loadProcessedHelpAcceptanceMessageIDs(UserDefaults& defaults,
                                                          const std::optional<QString>& userKey)
{
    return loadIDs(defaults, kProcessedKey, userKey);
}

} // namespace plumora
