#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "TestSupport/BackendChatStreamScript.h"
#include "TestSupport/LoopbackServer.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {
class LocalRealtimeHub;
}

namespace plumora::testing {

// The local backend as the tests' one server: the real protocol (accounts, tables and RPC,
// storage, realtime, functions) from an in-memory database, behind a loopback server that
// records every request and WebSocket message and lets a test inject faults: scripted replies
// (statuses, malformed and truncated bodies, drops, delays), a refused refresh, scripted chat
// streams and functions. violations() lists what broke the protocol (a missing key, a bearer
// this backend never signed).
//
//     TestBackend backend(&clock);
//     backend.addUser("ada@example.com", "correct horse");
//     backend.answerNextWith("POST", "/auth/v1/token", ScriptedReply::dropConnection());
class TestBackend : private WebSocketRelay
{
public:
    static constexpr auto publishableKey = "test-publishable-key";

    struct Options
    {
        // The backend's time (token expiry); a clock of its own when none is given.
        Clock* clock = nullptr;
        // No chat model is looked for on this machine's usual ports unless a test asks.
        LocalChatModelSettings chatModel = withoutDiscovery();
        LocalSpeechSettings speech;
        // What the voice agent hears with; the backend's own scripted recognizer when none.
        SpeechRecognitionEngine* speechRecognition = nullptr;
        // The backend's shortest emoji cooldown (a journey that sends again at once asks for less).
        std::chrono::seconds minimumEmojiCooldown{120};
    };

    static LocalChatModelSettings withoutDiscovery()
    {
        LocalChatModelSettings settings;
        settings.discoveryUrls.clear();
        return settings;
    }

    using RpcFunction = std::function<Json(const QString& userId, const Json& arguments)>;
    // A function answering with any reply (audio, statuses, drops, stalls), not only JSON.
    // `userId` is empty for an anonymous caller.
    using FunctionReply = std::function<ScriptedReply(const QString& userId, const RecordedRequest& request)>;

    TestBackend();
    explicit TestBackend(Clock* clock);
    explicit TestBackend(Options options);
    ~TestBackend() override;

    LocalBackend& local() { return *m_local; }
    LocalRealtimeHub& realtime();
    LoopbackServer& server() { return m_server; }
    // The voice agent's recognizer when the test gave none: its tasks are scripted.
    SimSpeechRecognitionEngine& recognition() { return m_recognition; }
    QUrl baseUrl() const { return m_server.baseUrl(); }

    // Accounts. An account that can sign in; returns its user id (lower-case UUID text).
    QString addUser(const QString& email, const QString& password, Json userMetadata = Json::object());
    // An account made by an identity provider ("google", "discord", "x").
    QString addProviderUser(const QString& provider, const QString& email,
                            Json identityData = Json::object());
    Json userMetadata(const QString& userId) const;
    void setConfirmationRequired(bool required);
    // The confirmation link the last sign-up of `email` would have mailed; empty when none.
    QUrl confirmationLink(const QString& email) const;
    void setAccessTokenLifetime(std::chrono::seconds lifetime);
    // The user the identity provider signs in when the browser opens the authorisation address.
    void setProviderUser(const QString& userId);
    // Every access token handed out so far is refused from now on ("JWT expired").
    void expireAccessTokens();
    // The user a live access token names; none for an unknown, expired or revoked token.
    std::optional<QString> userForAccessToken(const QString& token) const;
    std::size_t liveRefreshTokens() const;

    // A table whose rows each carry "user_id"; callers see and write their own rows only.
    void addTable(const QString& name, std::vector<Json> rows = {});
    std::vector<Json> rows(const QString& table) const;
    void addRpc(const QString& name, RpcFunction function);
    // A public bucket, read by anyone at "/storage/v1/object/public/<bucket>/<path>".
    void addBucket(const QString& name);
    // Stored objects by "bucket/path".
    std::map<QString, QByteArray> objects() const;
    // A function answering JSON for signed-in callers, as a backend function would.
    void addEdgeFunction(const QString& name, RpcFunction function);
    // A function answering any reply, ahead of the backend's own function of that name.
    void addFunctionReply(const QString& name, FunctionReply reply)
    {
        m_functionReplies[name] = std::move(reply);
    }

    // Answers the next matching request (method and exact path) with `reply` instead.
    void answerNextWith(const QByteArray& method, const QString& path, ScriptedReply reply,
                        Repeat repeat = Repeat::once);

    // [chat stream] "/functions/v1/ai-chat" answers signed-in callers with scripted streams
    // instead of the chat model; the last one answers again once the others are used up.
    void queueChatStream(ChatStreamScript script);
    std::vector<Json> chatStreamBodies() const;

    // The realtime socket goes away: every connection closes ("going away") and new ones are
    // refused until restartRealtime(), which listens again on the same port.
    void stopRealtime();
    void restartRealtime();

    std::vector<RecordedRequest> refreshRequests() const;
    std::vector<RecordedRequest> requestsTo(const QString& path) const { return m_server.requestsTo(path); }
    std::vector<QString> violations() const;

private:
    class Peer;

    QCoro::Task<ScriptedReply> answer(RecordedRequest request);
    std::optional<ScriptedReply> scriptedAnswer(const RecordedRequest& request, const QString& userId);
    void noteViolations(const RecordedRequest& request);
    QString callerOf(const RecordedRequest& request) const;

    void opened(int connection, const WebSocketConnection& info) override;
    void received(int connection, const WebSocketMessage& message) override;
    void closed(int connection) override;

    std::unique_ptr<Clock> m_ownClock;
    SimSpeechRecognitionEngine m_recognition;
    QNetworkAccessManager m_network;
    std::unique_ptr<LocalBackend> m_local;
    LoopbackServer m_server;
    std::map<QString, FunctionReply> m_functionReplies;
    std::deque<ChatStreamScript> m_chatStreams;
    std::optional<ChatStreamScript> m_lastChatStream;
    std::map<int, std::unique_ptr<Peer>> m_peers; // by loopback connection
    std::map<int, int> m_hubConnections;          // loopback connection -> hub connection
    std::vector<QString> m_violations;
};

} // namespace plumora::testing
