#pragma once

#include "TestSupport/BackendChatStreamScript.h"
#include "TestSupport/LoopbackServer.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace plumora::testing {

// The hosted backend's public protocol on the loopback server: password sign-in and sign-up,
// refresh with rotating refresh tokens, the user, logout ("/auth/v1"), tables scoped to the
// caller's user and RPC ("/rest/v1"), storage uploads ("/storage/v1") and edge functions
// ("/functions/v1"). It checks the key and the bearer of every request and notes what breaks
// the protocol in violations(); everything received is kept.
class BackendServiceDouble
{
public:
    static constexpr auto publishableKey = "test-publishable-key";

    using RpcFunction = std::function<Json(const QString& userId, const Json& arguments)>;

    BackendServiceDouble();

    LoopbackServer& server() { return m_server; }
    QUrl baseUrl() const { return m_server.baseUrl(); }

    // An account that can sign in; returns its user id (lower-case UUID text).
    QString addUser(const QString& email, const QString& password, Json userMetadata = Json::object());
    // An account made by an identity provider ("google", "discord", "x"): its user record
    // names that provider and carries one identity with `identityData`.
    QString addProviderUser(const QString& provider, const QString& email,
                            Json identityData = Json::object());
    // The account's user metadata as stored now.
    Json userMetadata(const QString& userId) const;
    // Sign-ups answer with the user only, until the e-mail is confirmed.
    void setConfirmationRequired(bool required) { m_confirmationRequired = required; }
    // "expires_in" of the sessions handed out from now on.
    void setAccessTokenLifetime(std::chrono::seconds lifetime) { m_accessTokenLifetime = lifetime; }
    // The user the identity provider signs in when the browser opens the authorisation address.
    void setProviderUser(const QString& userId) { m_providerUser = userId; }
    // Every access token handed out so far is refused from now on ("JWT expired").
    void expireAccessTokens();

    // A table whose rows each carry "user_id"; callers see and write their own rows only.
    void addTable(const QString& name, std::vector<Json> rows = {});
    std::vector<Json> rows(const QString& table) const;
    void addRpc(const QString& name, RpcFunction function);
    void addBucket(const QString& name) { m_buckets.insert(name); }
    // Public buckets are read by anyone at "/storage/v1/object/public/<bucket>/<path>".
    // Stored objects by "bucket/path".
    const std::map<QString, QByteArray>& objects() const { return m_objects; }
    void addEdgeFunction(const QString& name, RpcFunction function);
    // Speech: a function that answers with any reply (audio, statuses, headers), not only JSON;
    // SpeechSynthesisDouble serves "ai-tts" through it. `userId` is empty for an anonymous caller.
    using FunctionReply = std::function<ScriptedReply(const QString& userId, const RecordedRequest& request)>;
    void addFunctionReply(const QString& name, FunctionReply reply)
    {
        m_functionReplies[name] = std::move(reply);
    }

    // Answers the next matching request (method and exact path) with `reply` instead.
    void answerNextWith(const QByteArray& method, const QString& path, ScriptedReply reply,
                        Repeat repeat = Repeat::once);

    // Realtime and adapter routes, served from their own files (RealtimeServiceDouble,
    // AdapterRoutesDouble): asked in order after the key and bearer checks; none passes on.
    using AreaRoute =
        std::function<std::optional<ScriptedReply>(const RecordedRequest&, const QString& userId)>;
    void addAreaRoute(AreaRoute route) { m_areaRoutes.push_back(std::move(route)); }
    // The user a live access token was handed to; none for an unknown or expired token.
    std::optional<QString> userForAccessToken(const QString& token) const;
    // [chat stream] The chat function "/functions/v1/ai-chat" answers signed-in callers with
    // scripted streams (BackendServiceDouble+ChatStream.cpp).
    void queueChatStream(ChatStreamScript script);
    std::vector<Json> chatStreamBodies() const;

    std::vector<RecordedRequest> refreshRequests() const;
    std::vector<RecordedRequest> requestsTo(const QString& path) const { return m_server.requestsTo(path); }
    const std::vector<QString>& violations() const { return m_violations; }
    // Refresh tokens that were handed out and are still unused.
    std::size_t liveRefreshTokens() const;

private:
    struct User
    {
        QString id;
        QString email;
        QString password;
        Json metadata;
        bool confirmed = true;
        QString provider = QStringLiteral("email");
        Json identityData = Json::object();
    };
    struct Override
    {
        QByteArray method;
        QString path;
        ScriptedReply reply;
        Repeat repeat;
    };
    enum class Caller { none, anonymous, expired, user };

    ScriptedReply dispatch(const RecordedRequest& request);
    ScriptedReply token(const RecordedRequest& request);
    ScriptedReply signUp(const RecordedRequest& request);
    ScriptedReply authorize(const RecordedRequest& request);
    ScriptedReply user(const RecordedRequest& request, const QString& userId);
    ScriptedReply rest(const RecordedRequest& request, const QString& userId);
    ScriptedReply storage(const RecordedRequest& request, const QString& userId);
    ScriptedReply publicObject(const RecordedRequest& request) const;
    ScriptedReply function(const RecordedRequest& request, const QString& userId);
    // [chat stream]
    ScriptedReply chatStream(const RecordedRequest& request, const QString& userId);
    Json sessionFor(const User& user);
    Json userJson(const User& user) const;
    Caller identify(const RecordedRequest& request, QString* userId);
    User* findUser(const QString& id);
    const User* findUser(const QString& id) const;

    LoopbackServer m_server;
    std::vector<User> m_users;
    std::map<QString, QString> m_accessTokens; // token -> user id
    std::set<QString> m_expiredAccessTokens;
    std::map<QString, QString> m_refreshTokens; // unused token -> user id
    std::set<QString> m_usedRefreshTokens;
    struct PendingCode
    {
        QString userId;
        QString challenge;
    };
    std::map<QString, PendingCode> m_codes;
    QString m_providerUser;
    std::map<QString, std::vector<Json>> m_tables;
    std::map<QString, RpcFunction> m_rpcs;
    std::map<QString, RpcFunction> m_edgeFunctions;
    std::map<QString, FunctionReply> m_functionReplies; // speech
    std::set<QString> m_buckets;
    std::map<QString, QByteArray> m_objects;
    std::deque<Override> m_overrides;
    std::vector<AreaRoute> m_areaRoutes; // realtime and adapter routes
    // [chat stream] The scripts not used yet; the last one answers again once the others are gone.
    std::deque<ChatStreamScript> m_chatStreams;
    std::optional<ChatStreamScript> m_lastChatStream;
    std::vector<QString> m_violations;
    std::chrono::seconds m_accessTokenLifetime{3600};
    bool m_confirmationRequired = false;
    int m_nextToken = 1;
};

} // namespace plumora::testing
