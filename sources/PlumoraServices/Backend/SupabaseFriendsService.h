#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraServices/Backend/BackendServiceError.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"

#include <QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace plumora {

class BackendClient;
class FriendLiveRuntime;
class PlumoraDiagnosticsStore;
class RealtimeClient;

enum class SupabaseFriendsServiceErrorKind {
    requestTimedOut,
    rpc,
    missingConfiguration,
    missingAuthenticatedUser,
};

// The friends contract over the backend's friends functions. Each call checks the client and
// the sign-in first (nothing is sent when either is missing), then runs one function call
// against a 12-second limit on the clock; a call whose connection the server had closed (a
// stale keep-alive) is sent once more at once, and the retry is journalled. Failures are
// sorted into ServiceError by mapServiceError.
//
// The friend runtime keeps one private realtime channel per friendship while it runs: the
// friend's presence, their emoji deliveries and the claims of the instances watching it come
// out of one stream. Every start draws a session id, and work of a session that is no longer
// the current one (a late presence, the end of an old stream, a start overtaken while it
// joined) changes nothing. Main thread.
class SupabaseFriendsService : public QObject, public PlumoraFriendsServicing
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{12};

    class ServiceError : public BackendServiceError<SupabaseFriendsServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError rpc(PlumoraFriendRequestError reason);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();

        // The action label of requestTimedOut; else empty.
        QString action() const;
        // The refusal of rpc; else none.
        std::optional<PlumoraFriendRequestError> requestError() const;

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    // The action label of a failed start.
    static inline const QString connectAction = QStringLiteral("Connect friend presence");

    // `client` and `realtime` are null when no backend is configured (then they both are);
    // `diagnostics` may be null.
    struct Parts
    {
        std::shared_ptr<BackendClient> client;
        std::shared_ptr<RealtimeClient> realtime;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit SupabaseFriendsService(Parts parts, QObject* parent = nullptr);
    ~SupabaseFriendsService() override;

    bool isConfigured() const { return m_client != nullptr; }
    const std::shared_ptr<BackendClient>& client() const { return m_client; }
    const std::shared_ptr<RealtimeClient>& realtime() const { return m_realtime; }

    QCoro::Task<std::optional<PlumoraFriendsLookupResult>> lookupUserByPlumoraID(TaskContext context,
                                                                                 QString friendID) override;
    QCoro::Task<PlumoraFriendsSendResult> sendFriendRequest(TaskContext context, QUuid recipient) override;
    QCoro::Task<QUuid> acceptFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> declineFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> cancelFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> removeFriendship(TaskContext context, QUuid friendship) override;
    QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
    listFriendRequests(TaskContext context, PlumoraFriendRequestListDirection direction) override;
    QCoro::Task<std::vector<PlumoraHostedFriendship>> listFriendships(TaskContext context) override;
    QCoro::Task<PlumoraGiftSentResult> recordGiftSent(TaskContext context, QUuid friendship,
                                                      QString senderCompanionID,
                                                      QString senderCompanionName) override;
    QCoro::Task<std::vector<PlumoraFriendGift>> listPendingFriendGifts(TaskContext context) override;
    QCoro::Task<PlumoraFriendGiftActionResult> acceptFriendGift(TaskContext context, QUuid gift) override;
    QCoro::Task<PlumoraFriendGiftActionResult> openFriendGift(TaskContext context, QUuid gift,
                                                              std::optional<QString> companionID,
                                                              std::optional<QString> accessoryID,
                                                              std::optional<QString> variationID) override;
    QCoro::Task<QDateTime> markFriendGiftRevealed(TaskContext context, QUuid gift) override;
    QCoro::Task<PlumoraFriendEmojiDeliveryResult>
    sendFriendEmojiDelivery(TaskContext context, QUuid friendship, PlumoraFriendEmoji emoji,
                            QString senderCompanionID, QString senderCompanionName,
                            qint64 cooldownSeconds) override;
    QCoro::Task<QUuid> sendFriendMessage(TaskContext context, QUuid friendship, QString body) override;
    QCoro::Task<std::vector<PlumoraFriendMessage>>
    listFriendMessages(TaskContext context, QUuid friendship, std::optional<QDateTime> since) override;
    QCoro::Task<> publishFriendEmojiDeliveryClaim(TaskContext context, QUuid friendship, QUuid message,
                                                  QUuid claimantSession, qint64 priority) override;
    QCoro::Task<std::shared_ptr<FriendLiveFeed>>
    startFriendRuntime(TaskContext context, std::vector<PlumoraHostedFriendship> friendships) override;
    QCoro::Task<> stopFriendRuntime() override;

    // Whether a runtime runs, and the friendships it holds a channel for.
    bool isRuntimeRunning() const;
    std::vector<QUuid> liveFriendships() const;

    // Sorts a failure, first rule that holds: a ServiceError as it is; a refusal whose words
    // hold a request error's wire word, rpc of it; a time-out (a 504 or the gateway's words,
    // our own limit, the transport's time-out), requestTimedOut(action); a host not found, a
    // refused, closed or lost connection, rpc(networkUnavailable); anything else unchanged.
    static std::exception_ptr mapServiceError(std::exception_ptr error, const QString& action);

private:
    // The signed-in client, or the check's failure.
    std::shared_ptr<BackendClient> requireSignedInClient() const;
    QCoro::Task<Json> callFunction(TaskContext context, QString action, QString function, Json arguments);
    QCoro::Task<Json> performTimed(TaskContext context, QString action,
                                   std::function<QCoro::Task<Json>(TaskContext)> operation);
    void recordRetry(const QString& action, bool succeeded);

    std::shared_ptr<BackendClient> m_client;
    std::shared_ptr<RealtimeClient> m_realtime;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;

    // Created with the service; its state is the running friend runtime.
    std::unique_ptr<FriendLiveRuntime> m_live;
};

} // namespace plumora
