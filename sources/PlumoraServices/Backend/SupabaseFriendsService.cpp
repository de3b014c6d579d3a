#include "PlumoraServices/Backend/SupabaseFriendsService.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/TimedAsyncOperationRunner.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/FriendLiveRuntime.h"
#include "PlumoraServices/Backend/FriendsWire.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"

namespace plumora {

namespace {

using FriendsError = SupabaseFriendsService::ServiceError;

const QString friendsCategory = QStringLiteral("friends");

// The words of a failure that the wire-word and time-out searches read: the service's code
// and message for a backend refusal, the reason of a realtime refusal, else the error's text.
QString friendsFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return backend.code() + u' ' + backend.serverMessage();
    } catch (const RealtimeError& realtime) {
        return realtime.reason();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return {};
}

bool isFriendsTimeout(std::exception_ptr error, const QString& text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("upstream request timeout")) ||
        lower.contains(QLatin1String("gateway timeout")))
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return backend.status() == 504 || backend.kind() == BackendErrorKind::timedOut ||
               backend.transportFailure() == BackendTransportFailure::timedOut;
    } catch (const RealtimeError& realtime) {
        return realtime.kind() == RealtimeError::Kind::timedOut;
    } catch (...) {
    }
    return false;
}

bool isFriendsNetworkUnavailable(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        switch (backend.transportFailure()) {
        case BackendTransportFailure::connectionRefused:
        case BackendTransportFailure::remoteClosed:
        case BackendTransportFailure::hostNotFound:
        case BackendTransportFailure::sessionFailed:
            return true;
        default:
            return backend.kind() == BackendErrorKind::connectionLost;
        }
    } catch (...) {
    }
    return false;
}

// Only a connection the server had already closed is worth sending again at once.
bool isStaleConnection(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return backend.transportFailure() == BackendTransportFailure::remoteClosed;
    } catch (...) {
    }
    return false;
}

template <typename T> T firstRowOrUnavailable(std::vector<T> rows)
{
    if (rows.empty())
        throw FriendsError::rpc(PlumoraFriendRequestError::networkUnavailable);
    return std::move(rows.front());
}

} // namespace

FriendsError FriendsError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase."));
}

FriendsError FriendsError::rpc(PlumoraFriendRequestError reason)
{
    return ServiceError(Kind::rpc, rawValue(reason), userFacingMessage(reason));
}

FriendsError FriendsError::missingConfiguration()
{
    return ServiceError(Kind::missingConfiguration, {},
                        QStringLiteral("Friends sync is not configured. Add the Supabase publishable key "
                                       "and project URL to Fablewisp runtime config."));
}

FriendsError FriendsError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        userFacingMessage(PlumoraFriendRequestError::notAuthenticated));
}

QString FriendsError::action() const
{
    return kind() == Kind::requestTimedOut ? detail() : QString();
}

std::optional<PlumoraFriendRequestError> FriendsError::requestError() const
{
    if (kind() != Kind::rpc)
        return std::nullopt;
    return fromRawValue<PlumoraFriendRequestError>(detail());
}

SupabaseFriendsService::SupabaseFriendsService(Parts parts, QObject* parent)
    : QObject(parent), m_client(std::move(parts.client)), m_realtime(std::move(parts.realtime)),
      m_clock(parts.clock), m_diagnostics(parts.diagnostics),
      m_live(std::make_unique<FriendLiveRuntime>(m_realtime, parts.diagnostics))
{
}

SupabaseFriendsService::~SupabaseFriendsService() = default;

bool SupabaseFriendsService::isRuntimeRunning() const
{
    return m_live->isRunning();
}

std::vector<QUuid> SupabaseFriendsService::liveFriendships() const
{
    return m_live->friendships();
}

QCoro::Task<std::shared_ptr<FriendLiveFeed>>
SupabaseFriendsService::startFriendRuntime(TaskContext context,
                                           std::vector<PlumoraHostedFriendship> friendships)
{
    m_live->stop();
    const std::shared_ptr<BackendClient> client = requireSignedInClient();
    if (!m_realtime)
        throw ServiceError::missingConfiguration();
    const QUuid currentUser(client->session().tokens()->userId());
    try {
        co_return co_await m_live->start(context, currentUser, std::move(friendships));
    } catch (...) {
        std::rethrow_exception(mapServiceError(std::current_exception(), connectAction));
    }
}

QCoro::Task<> SupabaseFriendsService::stopFriendRuntime()
{
    m_live->stop();
    co_return;
}

QCoro::Task<> SupabaseFriendsService::publishFriendEmojiDeliveryClaim(TaskContext, QUuid friendship,
                                                                      QUuid message, QUuid claimantSession,
                                                                      qint64 priority)
{
    m_live->publishClaim(friendship, message, claimantSession, priority);
    co_return;
}

std::exception_ptr SupabaseFriendsService::mapServiceError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (const TaskCancelled&) {
        return error;
    } catch (...) {
    }
    const QString text = friendsFailureText(error);
    if (const std::optional<PlumoraFriendRequestError> named = friendRequestErrorNamedIn(text))
        return std::make_exception_ptr(ServiceError::rpc(*named));
    if (isFriendsTimeout(error, text))
        return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    if (isFriendsNetworkUnavailable(error))
        return std::make_exception_ptr(ServiceError::rpc(PlumoraFriendRequestError::networkUnavailable));
    return error;
}

std::shared_ptr<BackendClient> SupabaseFriendsService::requireSignedInClient() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    if (!m_client->session().isSignedIn())
        throw ServiceError::missingAuthenticatedUser();
    return m_client;
}

QCoro::Task<Json>
SupabaseFriendsService::performTimed(TaskContext context, QString action,
                                     std::function<QCoro::Task<Json>(TaskContext)> operation)
{
    const auto timeoutError = [action] { return ServiceError::requestTimedOut(action); };
    co_return co_await TimedAsyncOperationRunner::run<Json>(context, operationTimeout, timeoutError,
                                                            std::move(operation));
}

QCoro::Task<Json> SupabaseFriendsService::callFunction(TaskContext context, QString action, QString function,
                                                       Json arguments)
{
    const std::shared_ptr<BackendClient> client = requireSignedInClient();
    const std::function<QCoro::Task<Json>(TaskContext)> operation =
        [client, function, arguments](TaskContext) { return client->rpc(function, arguments); };

    std::exception_ptr failure;
    try {
        co_return co_await performTimed(context, action, operation);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isStaleConnection(failure))
        std::rethrow_exception(mapServiceError(failure, action));

    std::exception_ptr secondFailure;
    try {
        Json reply = co_await performTimed(context, action, operation);
        recordRetry(action, true);
        co_return reply;
    } catch (const TaskCancelled&) {
        secondFailure = std::current_exception();
    } catch (...) {
        secondFailure = std::current_exception();
    }
    recordRetry(action, false);
    std::rethrow_exception(mapServiceError(secondFailure, action));
}

void SupabaseFriendsService::recordRetry(const QString& action, bool succeeded)
{
    if (!m_diagnostics)
        return;
    m_diagnostics->record(
        PlumoraDiagnosticsLogLevel::info, friendsCategory, QStringLiteral("friends_retried_stale_connection"),
        DiagnosticsMetadata{{QStringLiteral("action"), action},
                            {QStringLiteral("retry_succeeded"),
                             succeeded ? QStringLiteral("true") : QStringLiteral("false")}});
}

QCoro::Task<std::optional<PlumoraFriendsLookupResult>>
SupabaseFriendsService::lookupUserByPlumoraID(TaskContext context, QString friendID)
{
    const Json reply = co_await callFunction(context, QStringLiteral("Look up Fablewisp ID"),
                                             QStringLiteral("lookup_user_by_plumora_id"),
                                             FriendsWire::lookupArguments(friendID));
    std::vector<PlumoraFriendsLookupResult> rows =
        FriendsWire::decodeRows<PlumoraFriendsLookupResult>(reply, FriendsWire::lookupRow);
    if (rows.empty())
        co_return std::nullopt;
    co_return rows.front();
}

QCoro::Task<PlumoraFriendsSendResult> SupabaseFriendsService::sendFriendRequest(TaskContext context,
                                                                                QUuid recipient)
{
    const Json reply = co_await callFunction(context, QStringLiteral("Send friend request"),
                                             QStringLiteral("send_friend_request"),
                                             FriendsWire::recipientArguments(recipient));
    co_return firstRowOrUnavailable(
        FriendsWire::decodeRows<PlumoraFriendsSendResult>(reply, FriendsWire::sendResultRow));
}

QCoro::Task<QUuid> SupabaseFriendsService::acceptFriendRequest(TaskContext context, QUuid request)
{
    const Json reply = co_await callFunction(context, QStringLiteral("Accept friend request"),
                                             QStringLiteral("accept_friend_request"),
                                             FriendsWire::requestArguments(request));
    co_return FriendsWire::uuidReply(reply);
}

QCoro::Task<> SupabaseFriendsService::declineFriendRequest(TaskContext context, QUuid request)
{
    co_await callFunction(context, QStringLiteral("Decline friend request"),
                          QStringLiteral("decline_friend_request"), FriendsWire::requestArguments(request));
}

QCoro::Task<> SupabaseFriendsService::cancelFriendRequest(TaskContext context, QUuid request)
{
    co_await callFunction(context, QStringLiteral("Cancel friend request"),
                          QStringLiteral("cancel_friend_request"), FriendsWire::requestArguments(request));
}

QCoro::Task<> SupabaseFriendsService::removeFriendship(TaskContext context, QUuid friendship)
{
    co_await callFunction(context, QStringLiteral("Remove friendship"), QStringLiteral("remove_friendship"),
                          FriendsWire::friendshipArguments(friendship));
}

QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
SupabaseFriendsService::listFriendRequests(TaskContext context, PlumoraFriendRequestListDirection direction)
{
    const Json reply = co_await callFunction(context, QStringLiteral("List friend requests"),
                                             QStringLiteral("list_friend_requests_enriched"),
                                             FriendsWire::directionArguments(direction));
    co_return FriendsWire::decodeRows<PlumoraPendingFriendRequest>(reply, FriendsWire::pendingRequestRow);
}

QCoro::Task<std::vector<PlumoraHostedFriendship>> SupabaseFriendsService::listFriendships(TaskContext context)
{
    const Json reply = co_await callFunction(context, QStringLiteral("List friendships"),
                                             QStringLiteral("list_friendships"), Json::object());
    co_return FriendsWire::decodeRows<PlumoraHostedFriendship>(reply, FriendsWire::friendshipRow);
}

QCoro::Task<PlumoraGiftSentResult> SupabaseFriendsService::recordGiftSent(TaskContext context,
                                                                          QUuid friendship,
                                                                          QString senderCompanionID,
                                                                          QString senderCompanionName)
{
    const Json reply =
        co_await callFunction(context, QStringLiteral("Record gift sent"), QStringLiteral("record_gift_sent"),
                              FriendsWire::giftArguments(friendship, senderCompanionID, senderCompanionName));
    co_return firstRowOrUnavailable(
        FriendsWire::decodeRows<PlumoraGiftSentResult>(reply, FriendsWire::giftSentRow));
}

QCoro::Task<std::vector<PlumoraFriendGift>>
SupabaseFriendsService::listPendingFriendGifts(TaskContext context)
{
    const Json reply = co_await callFunction(context, QStringLiteral("List pending friend gifts"),
                                             QStringLiteral("list_pending_friend_gifts"), Json::object());
    co_return FriendsWire::decodeRows<PlumoraFriendGift>(reply, FriendsWire::giftRow);
}

QCoro::Task<PlumoraFriendGiftActionResult> SupabaseFriendsService::acceptFriendGift(TaskContext context,
                                                                                    QUuid gift)
{
    const Json reply =
        co_await callFunction(context, QStringLiteral("Accept friend gift"),
                              QStringLiteral("accept_friend_gift"), FriendsWire::friendGiftArguments(gift));
    PlumoraFriendGiftActionResult result = firstRowOrUnavailable(
        FriendsWire::decodeRows<PlumoraFriendGiftActionResult>(reply, FriendsWire::giftActionRow));
    // Accepting never reports a reward, whatever the row carries.
    result.rewardOutcome = PlumoraFriendGiftRewardOutcome::none;
    result.rewardTokens = 0;
    co_return result;
}

QCoro::Task<PlumoraFriendGiftActionResult>
SupabaseFriendsService::openFriendGift(TaskContext context, QUuid gift, std::optional<QString> companionID,
                                       std::optional<QString> accessoryID, std::optional<QString> variationID)
{
    const Json reply = co_await callFunction(
        context, QStringLiteral("Open friend gift"), QStringLiteral("open_friend_gift"),
        FriendsWire::friendGiftOpenArguments(gift, companionID, accessoryID, variationID));
    co_return firstRowOrUnavailable(
        FriendsWire::decodeRows<PlumoraFriendGiftActionResult>(reply, FriendsWire::giftActionRow));
}

QCoro::Task<QDateTime> SupabaseFriendsService::markFriendGiftRevealed(TaskContext context, QUuid gift)
{
    const Json reply = co_await callFunction(context, QStringLiteral("Mark friend gift revealed"),
                                             QStringLiteral("mark_friend_gift_revealed"),
                                             FriendsWire::friendGiftArguments(gift));
    co_return FriendsWire::timestampReply(reply);
}

QCoro::Task<PlumoraFriendEmojiDeliveryResult>
SupabaseFriendsService::sendFriendEmojiDelivery(TaskContext context, QUuid friendship,
                                                PlumoraFriendEmoji emoji, QString senderCompanionID,
                                                QString senderCompanionName, qint64 cooldownSeconds)
{
    // The sender of the announcement is the user signed in when the call began.
    const QUuid sender = m_client && m_client->session().isSignedIn()
                             ? QUuid(m_client->session().tokens()->userId())
                             : QUuid();
    const Json reply = co_await callFunction(
        context, QStringLiteral("Send friend emoji"), QStringLiteral("send_friend_emoji_delivery"),
        FriendsWire::emojiSendArguments(friendship, emoji, senderCompanionID, senderCompanionName,
                                        cooldownSeconds));
    const PlumoraFriendEmojiDeliveryResult result = firstRowOrUnavailable(
        FriendsWire::decodeRows<PlumoraFriendEmojiDeliveryResult>(reply, FriendsWire::emojiSendRow));
    m_live->announceEmojiDelivery(friendship, sender, result, emoji, senderCompanionID, senderCompanionName);
    co_return result;
}

QCoro::Task<QUuid> SupabaseFriendsService::sendFriendMessage(TaskContext context, QUuid friendship,
                                                             QString body)
{
    const Json reply = co_await callFunction(context, QStringLiteral("Send friend message"),
                                             QStringLiteral("send_friend_message"),
                                             FriendsWire::sendMessageArguments(friendship, body));
    co_return FriendsWire::uuidReply(reply);
}

QCoro::Task<std::vector<PlumoraFriendMessage>>
SupabaseFriendsService::listFriendMessages(TaskContext context, QUuid friendship,
                                           std::optional<QDateTime> since)
{
    const Json reply = co_await callFunction(context, QStringLiteral("List friend messages"),
                                             QStringLiteral("list_friend_messages"),
                                             FriendsWire::listMessagesArguments(friendship, since));
    co_return FriendsWire::decodeRows<PlumoraFriendMessage>(reply, FriendsWire::messageRow);
}

} // namespace plumora
