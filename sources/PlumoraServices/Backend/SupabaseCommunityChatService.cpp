#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendFailure.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"

#include <QUrlQuery>

#include <algorithm>

namespace plumora {

namespace {

using CommunityError = SupabaseCommunityChatService::ServiceError;

const QString communitySendFunction = QStringLiteral("plumora_send_community_chat_message");

template <typename T>
QCoro::Task<T> communityStep(TaskContext context, QString action,
                             std::function<QCoro::Task<T>(TaskContext)> operation)
{
    const std::function<std::exception_ptr(std::exception_ptr)> mapError =
        [action](std::exception_ptr error) {
            return SupabaseCommunityChatService::mapNetworkError(error, action);
        };
    const std::function<CommunityError()> timeoutError = [action] {
        return CommunityError::requestTimedOut(action);
    };
    co_return co_await runBackendStep<T>(context, SupabaseCommunityChatService::operationTimeout,
                                         timeoutError, std::move(operation), mapError);
}

std::vector<PlumoraCommunityChatMessage> communityChannelMessages(const Json& reply)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, "the chat reply is not a list");
    std::vector<PlumoraCommunityChatMessage> messages;
    for (std::size_t index = 0; index < reply.size(); ++index) {
        CommunityChatWire::ChatMessageRow row;
        try {
            row = CommunityChatWire::ChatMessageRow::decode(reply[index]);
        } catch (const JsonDecodeError& error) {
            throw error.withinIndex(index);
        }
        if (std::optional<PlumoraCommunityChatMessage> message = CommunityChatWire::message(row))
            messages.push_back(std::move(*message));
    }
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& left, const auto& right) { return left.createdAt < right.createdAt; });
    return messages;
}

SendMessageResult communitySendResult(const CommunityChatWire::SendMessageRPCRow& row)
{
    using CommunityChatWire::SendDecision;
    SendMessageResult result;
    result.message = CommunityChatWire::message(row);
    switch (row.decision) {
    case SendDecision::sent:
    case SendDecision::idempotentReplay:
        if (!result.message)
            throw CommunityError::messageRejected();
        result.kind = row.decision == SendDecision::sent ? SendMessageResult::Kind::sent
                                                         : SendMessageResult::Kind::replayed;
        return result;
    case SendDecision::duplicateSuppressed:
        result.kind = SendMessageResult::Kind::duplicateSuppressed;
        result.retryAfterSeconds = CommunityChatWire::retryDelay(row);
        return result;
    case SendDecision::rateLimited:
        result.kind = SendMessageResult::Kind::rateLimited;
        result.message.reset();
        result.retryAfterSeconds = CommunityChatWire::retryDelay(row);
        return result;
    }
    throw CommunityError::messageRejected();
}

} // namespace

PlumoraCommunityChatServiceEvent PlumoraCommunityChatServiceEvent::upsert(PlumoraCommunityChatMessage message)
{
    PlumoraCommunityChatServiceEvent event;
    event.kind = Kind::upsert;
    event.messageID = message.id;
    event.channel = message.channel;
    event.message = std::move(message);
    return event;
}

PlumoraCommunityChatServiceEvent
PlumoraCommunityChatServiceEvent::deletion(QUuid messageID,
                                           std::optional<PlumoraCommunityChatChannel> channel)
{
    PlumoraCommunityChatServiceEvent event;
    event.kind = Kind::deletion;
    event.messageID = messageID;
    event.channel = channel;
    return event;
}

CommunityError CommunityError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase community chat."));
}

CommunityError CommunityError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("Community chat is not configured. Add the Supabase publishable key and "
                       "project URL to Fablewisp runtime config."));
}

CommunityError CommunityError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        QStringLiteral("Sign in to open community chat."));
}

CommunityError CommunityError::chatSchemaMissing()
{
    return ServiceError(Kind::chatSchemaMissing, {},
                        QStringLiteral("Community chat is not provisioned on Supabase yet. Run "
                                       "./scripts/setup-community-chat.sh for the linked project."));
}

CommunityError CommunityError::profileSyncRejected()
{
    return ServiceError(
        Kind::profileSyncRejected, {},
        QStringLiteral("Fablewisp could not sync your shared chat profile. Check the `profiles` "
                       "RLS policies in Supabase."));
}

CommunityError CommunityError::messageRejected()
{
    return ServiceError(
        Kind::messageRejected, {},
        QStringLiteral("Fablewisp could not send that chat message. Check the reviewed chat RPC, "
                       "RLS policies, and channel seed data in Supabase."));
}

SupabaseCommunityChatService::SupabaseCommunityChatService(Parts parts, QObject* parent)
    : QObject(parent), m_client(std::move(parts.client)), m_realtime(std::move(parts.realtime)),
      m_clock(parts.clock), m_diagnostics(parts.diagnostics)
{
}

SupabaseCommunityChatService::~SupabaseCommunityChatService()
{
    stopLiveUpdates();
}

QString SupabaseCommunityChatService::loadAction(PlumoraCommunityChatChannel channel)
{
    return QStringLiteral("Load ") + PlumoraCommunityChatChannels::title(channel) + QStringLiteral(" chat");
}

QString SupabaseCommunityChatService::sendAction(PlumoraCommunityChatChannel channel)
{
    return QStringLiteral("Send ") + PlumoraCommunityChatChannels::title(channel) +
           QStringLiteral(" message");
}

QString SupabaseCommunityChatService::profileAction()
{
    return QStringLiteral("Sync shared profile");
}

QString SupabaseCommunityChatService::connectAction()
{
    return QStringLiteral("Connect community chat");
}

std::exception_ptr SupabaseCommunityChatService::mapNetworkError(std::exception_ptr error,
                                                                 const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (...) {
    }
    const QString text = BackendFailure::serverText(error);
    if (BackendFailure::namesMissingRelation(
            text, {QStringLiteral("chat_messages"), QStringLiteral("profiles"),
                   QStringLiteral("chat_channels"), QStringLiteral("realtime.messages")}) ||
        BackendFailure::namesMissingFunction(text, communitySendFunction))
        return std::make_exception_ptr(ServiceError::chatSchemaMissing());
    if (text.contains(QLatin1String("shared chat profile missing")))
        return std::make_exception_ptr(ServiceError::profileSyncRejected());
    if (BackendFailure::isPermissionRefusal(error))
        return std::make_exception_ptr(action.contains(QLatin1String("profile"))
                                           ? ServiceError::profileSyncRejected()
                                           : ServiceError::messageRejected());
    if (BackendFailure::isTimeout(error))
        return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    return error;
}

void SupabaseCommunityChatService::requireClient() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
}

QCoro::Task<CommunityChatMessagesByChannel> SupabaseCommunityChatService::fetchMessages(TaskContext context,
                                                                                        int limitPerChannel)
{
    requireClient();
    const std::shared_ptr<BackendClient> client = m_client;
    CommunityChatMessagesByChannel result;
    for (PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>)
        result[channel] = {};
    for (PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>) {
        std::function<QCoro::Task<Json>(TaskContext)> operation = [client, channel,
                                                                   limitPerChannel](TaskContext) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("select"), CommunityChatWire::messageSelection());
            query.addQueryItem(QStringLiteral("channel_id"), QStringLiteral("eq.") + rawValue(channel));
            query.addQueryItem(QStringLiteral("order"), QStringLiteral("created_at.desc.nullslast"));
            query.addQueryItem(QStringLiteral("limit"), QString::number(limitPerChannel));
            return client->select(QStringLiteral("chat_messages"), query);
        };
        const Json reply = co_await communityStep<Json>(context, loadAction(channel), std::move(operation));
        result[channel] = communityChannelMessages(reply);
    }
    co_return result;
}

QCoro::Task<SendMessageResult> SupabaseCommunityChatService::sendMessage(TaskContext context, QString body,
                                                                         PlumoraCommunityChatChannel channel,
                                                                         QUuid clientRequestID)
{
    requireClient();
    if (!m_client->session().isSignedIn())
        throw ServiceError::missingAuthenticatedUser();
    const std::shared_ptr<BackendClient> client = m_client;
    const Json arguments = CommunityChatWire::sendArguments(channel, body.trimmed(), clientRequestID);
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client,
                                                               arguments](TaskContext) -> QCoro::Task<Json> {
        BackendHttpRequest request = BackendHttpRequest::json(
            "POST", QStringLiteral("/rest/v1/rpc/") + communitySendFunction, arguments);
        // Exactly one object: PostgREST refuses an answer of any other size.
        request.headers.append(
            qMakePair(QByteArray("Accept"), QByteArray("application/vnd.pgrst.object+json")));
        const QByteArray method = request.method;
        const QString path = request.path;
        const BackendHttpReply reply = co_await client->send(std::move(request));
        co_return reply.json(method, path);
    };
    const QString action = sendAction(channel);
    const Json reply = co_await communityStep<Json>(context, action, std::move(operation));
    try {
        co_return communitySendResult(CommunityChatWire::SendMessageRPCRow::decode(reply));
    } catch (...) {
        std::rethrow_exception(mapNetworkError(std::current_exception(), action));
    }
}

QCoro::Task<> SupabaseCommunityChatService::syncPublicProfile(TaskContext context, PlumoraUserProfile profile)
{
    requireClient();
    const auto& tokens = m_client->session().tokens();
    const QUuid userID = tokens ? QUuid(tokens->userId()) : QUuid();
    if (userID.isNull())
        throw ServiceError::missingAuthenticatedUser();
    const std::shared_ptr<BackendClient> client = m_client;
    const Json mutation = CommunityChatWire::publicProfileMutation(userID, profile);
    std::function<QCoro::Task<>(TaskContext)> operation = [client, mutation](TaskContext) -> QCoro::Task<> {
        BackendHttpRequest request =
            BackendHttpRequest::json("POST", QStringLiteral("/rest/v1/profiles"), mutation);
        request.query.addQueryItem(QStringLiteral("on_conflict"), QStringLiteral("id"));
        request.headers.append(
            qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=representation")));
        co_await client->send(std::move(request));
    };
    co_await communityStep<void>(context, profileAction(), std::move(operation));
}

} // namespace plumora
