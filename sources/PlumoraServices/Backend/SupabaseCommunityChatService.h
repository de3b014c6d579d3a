#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "PlumoraServices/Backend/AsyncEventFeed.h"
#include "PlumoraServices/Backend/BackendServiceError.h"
#include "PlumoraServices/Backend/CommunityChatWire.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
class PlumoraDiagnosticsStore;
class RealtimeClient;

// A change of the community chat that the backend broadcasts.
struct PlumoraCommunityChatServiceEvent
{
    enum class Kind { upsert, deletion };

    Kind kind = Kind::upsert;
    // upsert: the message written or changed.
    std::optional<PlumoraCommunityChatMessage> message;
    // deletion: the removed message, and its channel when the app has that channel.
    QUuid messageID;
    std::optional<PlumoraCommunityChatChannel> channel;

    static PlumoraCommunityChatServiceEvent upsert(PlumoraCommunityChatMessage message);
    static PlumoraCommunityChatServiceEvent deletion(QUuid messageID,
                                                     std::optional<PlumoraCommunityChatChannel> channel);

    bool operator==(const PlumoraCommunityChatServiceEvent&) const = default;
};

using CommunityChatLiveFeed = AsyncEventFeed<PlumoraCommunityChatServiceEvent>;

// What one send came to.
struct SendMessageResult
{
    enum class Kind { sent, replayed, duplicateSuppressed, rateLimited };

    Kind kind = Kind::sent;
    // sent and replayed: always; duplicateSuppressed: when the backend returned it.
    std::optional<PlumoraCommunityChatMessage> message;
    // duplicateSuppressed and rateLimited: at least 1.
    int retryAfterSeconds = 0;

    bool operator==(const SendMessageResult&) const = default;
};

using CommunityChatMessagesByChannel =
    std::map<PlumoraCommunityChatChannel, std::vector<PlumoraCommunityChatMessage>>;

// The community chat's backend as its model sees it; the model's tests fake it.
class CommunityChatBackend
{
public:
    virtual ~CommunityChatBackend() = default;

    // The newest `limitPerChannel` messages of every channel, each list oldest first; every
    // channel has an entry.
    virtual QCoro::Task<CommunityChatMessagesByChannel> fetchMessages(TaskContext context,
                                                                      int limitPerChannel) = 0;
    // Sends the trimmed `body`; the same `clientRequestID` twice is answered as a replay.
    virtual QCoro::Task<SendMessageResult> sendMessage(TaskContext context, QString body,
                                                       PlumoraCommunityChatChannel channel,
                                                       QUuid clientRequestID) = 0;
    // Writes the user's shared chat profile (name and avatar) for other users to see.
    virtual QCoro::Task<> syncPublicProfile(TaskContext context, PlumoraUserProfile profile) = 0;
    // Ends the current live session, joins the live channel and returns the new session's
    // feed. Letting go of the feed (or closing it) ends the session.
    virtual QCoro::Task<std::shared_ptr<CommunityChatLiveFeed>> startLiveUpdates(TaskContext context) = 0;
    // Ends the current live session, if any: its feed finishes after the events already in it.
    virtual void stopLiveUpdates() = 0;
};

enum class SupabaseCommunityChatServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    missingAuthenticatedUser,
    chatSchemaMissing,
    profileSyncRejected,
    messageRejected,
};

// The community chat's adapter: table "chat_messages" with each author embedded from
// "profiles", the send function "plumora_send_community_chat_message" (which de-duplicates by
// request id and rate-limits), the shared profile in "profiles", and the private realtime
// channel "plumora-community-chat". Each request runs under a 15-second limit on the clock;
// without a backend client every operation fails at once with missingConfiguration. Nothing
// is retried. Main thread.
class SupabaseCommunityChatService : public QObject, public CommunityChatBackend
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{15};
    static constexpr auto liveChannelName = "plumora-community-chat";
    static constexpr auto upsertEvent = "chat_message_upsert";
    static constexpr auto deleteEvent = "chat_message_delete";

    class ServiceError : public BackendServiceError<SupabaseCommunityChatServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();
        static ServiceError chatSchemaMissing();
        static ServiceError profileSyncRejected();
        static ServiceError messageRejected();

        // The action label of requestTimedOut (and of the other cases that carry one); else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    // `client` and `realtime` may be null (no backend configured); `diagnostics` may be null.
    struct Parts
    {
        std::shared_ptr<BackendClient> client;
        std::shared_ptr<RealtimeClient> realtime;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit SupabaseCommunityChatService(Parts parts, QObject* parent = nullptr);
    ~SupabaseCommunityChatService() override;

    bool isConfigured() const { return m_client != nullptr; }
    // Whether a live session runs.
    bool isLive() const { return m_liveSessionID.has_value(); }

    QCoro::Task<CommunityChatMessagesByChannel> fetchMessages(TaskContext context,
                                                              int limitPerChannel) override;
    QCoro::Task<SendMessageResult> sendMessage(TaskContext context, QString body,
                                               PlumoraCommunityChatChannel channel,
                                               QUuid clientRequestID) override;
    QCoro::Task<> syncPublicProfile(TaskContext context, PlumoraUserProfile profile) override;
    QCoro::Task<std::shared_ptr<CommunityChatLiveFeed>> startLiveUpdates(TaskContext context) override;
    void stopLiveUpdates() override;

    // Labels: "Load <title> chat", "Send <title> message", "Sync shared profile",
    // "Connect community chat".
    static QString loadAction(PlumoraCommunityChatChannel channel);
    static QString sendAction(PlumoraCommunityChatChannel channel);
    static QString profileAction();
    static QString connectAction();

    // Sorts a failure: a missing chat table, relation or function gives chatSchemaMissing; a
    // row-level security or permission refusal profileSyncRejected for the profile sync and
    // messageRejected otherwise; a gateway or request time-out requestTimedOut(action);
    // anything else passes unchanged.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);

private:
    void handleLiveTermination(QUuid sessionID);
    void handleBroadcastUpsert(CommunityChatLiveFeed& feed, const Json& message);
    void handleBroadcastDelete(CommunityChatLiveFeed& feed, const Json& message);
    void recordDecodeFailure(const QString& message);
    void requireClient() const;

    std::shared_ptr<BackendClient> m_client;
    std::shared_ptr<RealtimeClient> m_realtime;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::shared_ptr<RealtimeChannel> m_liveChannel;
    std::weak_ptr<CommunityChatLiveFeed> m_liveFeed;
    std::optional<QUuid> m_liveSessionID;
};

} // namespace plumora
