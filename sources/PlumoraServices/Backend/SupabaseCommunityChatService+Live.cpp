#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"

#include <QPointer>

namespace plumora {

namespace {

const QString communityRealtimeCategory = QStringLiteral("community-realtime");

// The broadcast's members are read at the top level of the delivered message; a publisher that
// nests them in "payload" is read there.
const Json& liveEnvelope(const Json& message, const char* key)
{
    if (message.contains(key))
        return message;
    const auto payload = message.find("payload");
    if (payload != message.end() && payload->is_object() && payload->contains(key))
        return *payload;
    return message;
}

} // namespace

QCoro::Task<std::shared_ptr<CommunityChatLiveFeed>>
SupabaseCommunityChatService::startLiveUpdates(TaskContext context)
{
    stopLiveUpdates();
    if (!m_client || !m_realtime)
        throw ServiceError::missingConfiguration();

    const std::shared_ptr<RealtimeChannel> channel =
        m_realtime->channel(QString::fromLatin1(liveChannelName), RealtimeChannelOptions{.isPrivate = true});
    auto feed = std::make_shared<CommunityChatLiveFeed>();
    const std::weak_ptr<CommunityChatLiveFeed> weakFeed = feed;
    // Listening starts before the join, so nothing sent right after it is missed.
    channel->onBroadcast(QString::fromLatin1(upsertEvent), [this, weakFeed](const Json& message) {
        if (const auto target = weakFeed.lock())
            handleBroadcastUpsert(*target, message);
    });
    channel->onBroadcast(QString::fromLatin1(deleteEvent), [this, weakFeed](const Json& message) {
        if (const auto target = weakFeed.lock())
            handleBroadcastDelete(*target, message);
    });
    try {
        co_await m_realtime->subscribe(context, channel);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        std::rethrow_exception(mapNetworkError(std::current_exception(), connectAction()));
    }

    const QUuid sessionID = QUuid::createUuid();
    const QPointer<SupabaseCommunityChatService> self(this);
    feed->setTerminationHandler([self, sessionID] {
        if (self)
            self->handleLiveTermination(sessionID);
    });
    m_liveSessionID = sessionID;
    m_liveChannel = channel;
    m_liveFeed = feed;
    co_return feed;
}

void SupabaseCommunityChatService::stopLiveUpdates()
{
    // Everything is cleared before the feed finishes, so its termination finds no session.
    m_liveSessionID.reset();
    const std::shared_ptr<CommunityChatLiveFeed> feed = std::exchange(m_liveFeed, {}).lock();
    const std::shared_ptr<RealtimeChannel> channel = std::exchange(m_liveChannel, {});
    if (feed)
        feed->finish();
    if (channel && m_realtime)
        m_realtime->removeChannel(channel);
}

void SupabaseCommunityChatService::handleLiveTermination(QUuid sessionID)
{
    if (m_liveSessionID == sessionID)
        stopLiveUpdates();
}

void SupabaseCommunityChatService::handleBroadcastUpsert(CommunityChatLiveFeed& feed, const Json& message)
{
    CommunityChatWire::ChatMessageRow row;
    try {
        const Json& envelope = liveEnvelope(message, "message");
        row = CommunityChatWire::ChatMessageRow::decode(readRequired<Json>(envelope, "message"));
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "community upsert broadcast dropped:" << error.what();
        recordDecodeFailure(QStringLiteral("community_message_broadcast_decode_failed"));
        return;
    }
    // A channel the app does not have is dropped without a trace.
    if (std::optional<PlumoraCommunityChatMessage> decoded = CommunityChatWire::message(row))
        feed.push(PlumoraCommunityChatServiceEvent::upsert(std::move(*decoded)));
}

void SupabaseCommunityChatService::handleBroadcastDelete(CommunityChatLiveFeed& feed, const Json& message)
{
    QUuid id;
    QString channelID;
    try {
        const Json& envelope = liveEnvelope(message, "id");
        id = QUuid(readRequired<QString>(envelope, "id"));
        if (id.isNull())
            throw JsonDecodeError("id", "not a UUID");
        channelID = readRequired<QString>(envelope, "channel_id");
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "community delete broadcast dropped:" << error.what();
        recordDecodeFailure(QStringLiteral("community_message_broadcast_delete_decode_failed"));
        return;
    }
    feed.push(
        PlumoraCommunityChatServiceEvent::deletion(id, fromRawValue<PlumoraCommunityChatChannel>(channelID)));
}

void SupabaseCommunityChatService::recordDecodeFailure(const QString& message)
{
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, communityRealtimeCategory, message,
                              std::nullopt);
}

} // namespace plumora
