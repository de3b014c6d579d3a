#include "TestSupport/TestBackend.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/Auth/LocalAuthService.h"
#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

#include <QWebSocketProtocol>

namespace plumora::testing {

namespace {

constexpr auto jwtSecret = "test-backend-jwt-secret-of-this-run";
constexpr auto chatPath = "/functions/v1/ai-chat";

LocalBackendOptions backendOptions(const TestBackend::Options& options)
{
    LocalBackendOptions local;
    local.apiKey = TestBackend::publishableKey;
    local.jwtSecret = jwtSecret;
    local.chatModel = options.chatModel;
    local.speech = options.speech;
    local.speechRecognition = options.speechRecognition;
    local.minimumEmojiCooldown = options.minimumEmojiCooldown;
    // Tests send bursts no person would.
    local.maxRequestsPerSecond = 100000;
    return local;
}

LocalRequest localRequest(const RecordedRequest& request)
{
    LocalRequest local;
    local.method = request.method;
    local.path = request.path;
    local.query = request.query;
    local.headers = request.headers;
    local.body = request.body;
    return local;
}

ScriptedReply scriptedReply(const LocalReply& reply)
{
    if (reply.stream)
        return ScriptedReply::live(reply.stream, reply.status, reply.headers);
    ScriptedReply scripted;
    scripted.status = reply.status;
    scripted.headers = reply.headers;
    scripted.body = reply.body;
    return scripted;
}

QByteArray bearerOf(const RecordedRequest& request)
{
    const QByteArray authorization = request.header("Authorization");
    return authorization.startsWith("Bearer ") ? authorization.mid(7) : QByteArray();
}

bool browserOpens(const RecordedRequest& request)
{
    return request.method == "GET" && (request.path == QLatin1String("/auth/v1/authorize") ||
                                       request.path == QLatin1String("/auth/v1/verify") ||
                                       request.path.startsWith(QLatin1String("/storage/v1/object/public/")));
}

} // namespace

// One WebSocket connection of the loopback server, as the hub writes to it.
class TestBackend::Peer : public LocalRealtimePeer
{
public:
    Peer(LoopbackServer& server, int connection) : m_server(server), m_connection(connection) {}

    void sendText(const QString& text) override { m_server.sendWebSocketText(m_connection, text); }
    void sendBinary(const QByteArray& bytes) override { m_server.sendWebSocketBinary(m_connection, bytes); }
    void close(int code, const QString& reason) override
    {
        m_server.closeWebSocket(m_connection, code, reason);
    }

private:
    LoopbackServer& m_server;
    int m_connection;
};

TestBackend::TestBackend() : TestBackend(Options{}) {}

TestBackend::TestBackend(Clock* clock)
    : TestBackend([clock] {
          Options options;
          options.clock = clock;
          return options;
      }())
{
}

TestBackend::TestBackend(Options options)
{
    if (!options.clock) {
        m_ownClock = std::make_unique<RealClock>();
        options.clock = m_ownClock.get();
    }
    if (!options.speechRecognition)
        options.speechRecognition = &m_recognition;
    m_local = std::make_unique<LocalBackend>(backendOptions(options), *options.clock, m_network);
    // Passwords are hashed as in production, only cheaper.
    m_local->auth().setPasswordHashCost(LocalScryptCost{4, 8, 1});
    m_local->realtime().setRecording(true);
    m_server.setFallback([this](RecordedRequest request) { return answer(std::move(request)); });
    m_server.setWebSocketRelay(this);
}

TestBackend::~TestBackend()
{
    m_server.setWebSocketRelay(nullptr);
    m_server.setFallback({});
}

LocalRealtimeHub& TestBackend::realtime()
{
    return m_local->realtime();
}

QString TestBackend::addUser(const QString& email, const QString& password, Json userMetadata)
{
    return m_local->auth().createUser(email, password, std::move(userMetadata));
}

QString TestBackend::addProviderUser(const QString& provider, const QString& email, Json identityData)
{
    return m_local->auth().createProviderUser(provider, email, std::move(identityData));
}

Json TestBackend::userMetadata(const QString& userId) const
{
    return m_local->auth().userMetadata(userId);
}

void TestBackend::setConfirmationRequired(bool required)
{
    m_local->auth().setConfirmationRequired(required);
}

QUrl TestBackend::confirmationLink(const QString& email) const
{
    const auto& sent = m_local->auth().sentConfirmations();
    for (auto mail = sent.rbegin(); mail != sent.rend(); ++mail)
        if (mail->email.compare(email, Qt::CaseInsensitive) == 0)
            return QUrl(baseUrl().toString() + mail->link);
    return {};
}

void TestBackend::setAccessTokenLifetime(std::chrono::seconds lifetime)
{
    m_local->auth().setAccessTokenLifetime(lifetime);
}

void TestBackend::setProviderUser(const QString& userId)
{
    m_local->auth().setProviderUser(userId);
}

void TestBackend::expireAccessTokens()
{
    m_local->auth().expireAccessTokens();
}

std::optional<QString> TestBackend::userForAccessToken(const QString& token) const
{
    LocalRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/auth/v1/user");
    request.headers = {{"apikey", publishableKey}, {"Authorization", "Bearer " + token.toUtf8()}};
    const LocalAuthService::Identity identity = m_local->auth().identify(request);
    if (identity.refusal || identity.caller.userId.isEmpty())
        return std::nullopt;
    return identity.caller.userId;
}

std::size_t TestBackend::liveRefreshTokens() const
{
    return std::size_t(m_local->auth().liveRefreshTokens());
}

void TestBackend::addTable(const QString& name, std::vector<Json> rows)
{
    LocalTableRule rule;
    rule.name = name;
    // Tests name their rows' ids freely.
    rule.uuidColumns = {};
    m_local->rest().addTable(rule);
    for (Json& row : rows)
        m_local->rest().putRow(name, std::move(row));
}

std::vector<Json> TestBackend::rows(const QString& table) const
{
    return m_local->rest().rows(table);
}

void TestBackend::addRpc(const QString& name, RpcFunction function)
{
    m_local->rest().addRpc(
        name, [function = std::move(function)](const LocalCaller& caller, const Json& arguments) {
            return function(caller.userId, arguments);
        });
}

void TestBackend::addBucket(const QString& name)
{
    m_local->storage().addBucket(name, true);
}

std::map<QString, QByteArray> TestBackend::objects() const
{
    return m_local->storage().objects();
}

void TestBackend::addEdgeFunction(const QString& name, RpcFunction function)
{
    m_local->functions().addFunction(
        name,
        [function = std::move(function)](LocalRequest request,
                                         LocalCaller caller) -> QCoro::Task<LocalReply> {
            if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
                co_return *refusal;
            Json arguments = Json::object();
            if (!request.body.isEmpty())
                arguments = request.json();
            co_return LocalReply::json(function(caller.userId, arguments));
        });
}

void TestBackend::answerNextWith(const QByteArray& method, const QString& path, ScriptedReply reply,
                                 Repeat repeat)
{
    m_server.on(method, path, std::move(reply), repeat);
}

void TestBackend::queueChatStream(ChatStreamScript script)
{
    m_chatStreams.push_back(std::move(script));
}

std::vector<Json> TestBackend::chatStreamBodies() const
{
    std::vector<Json> bodies;
    for (const RecordedRequest& request : m_server.requestsTo(QString::fromLatin1(chatPath)))
        bodies.push_back(request.json());
    return bodies;
}

void TestBackend::stopRealtime()
{
    m_server.pause();
    m_local->realtime().closeAll(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("restart"));
}

void TestBackend::restartRealtime()
{
    if (!m_server.resume())
        ADD_FAILURE() << "the test backend could not listen again on port " << m_server.port();
}

std::vector<RecordedRequest> TestBackend::refreshRequests() const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(QStringLiteral("/auth/v1/token")))
        if (request.query.queryItemValue(QStringLiteral("grant_type")) == QLatin1String("refresh_token"))
            found.push_back(request);
    return found;
}

std::vector<QString> TestBackend::violations() const
{
    std::vector<QString> all = m_violations;
    const std::vector<QString>& realtime = m_local->realtime().violations();
    all.insert(all.end(), realtime.begin(), realtime.end());
    return all;
}

QCoro::Task<ScriptedReply> TestBackend::answer(RecordedRequest request)
{
    noteViolations(request);
    if (std::optional<ScriptedReply> scripted = scriptedAnswer(request, callerOf(request)))
        co_return *scripted;
    const LocalReply reply = co_await m_local->handle(localRequest(request));
    co_return scriptedReply(reply);
}

std::optional<ScriptedReply> TestBackend::scriptedAnswer(const RecordedRequest& request,
                                                         const QString& userId)
{
    if (!m_local->acceptsKey(request.header("apikey")))
        return std::nullopt;
    // A bearer the backend refuses (expired, revoked, never signed) meets the backend's own
    // refusal: the functions' gateway checks the token before any function runs.
    const QByteArray bearer = bearerOf(request);
    if (userId.isEmpty() && !bearer.isEmpty() && !m_local->acceptsKey(bearer))
        return std::nullopt;
    const QString functionsPrefix = QStringLiteral("/functions/v1/");
    if (!request.path.startsWith(functionsPrefix))
        return std::nullopt;
    const QString name = request.path.mid(functionsPrefix.size());
    if (const auto found = m_functionReplies.find(name); found != m_functionReplies.end())
        return found->second(userId, request);
    if (request.path != QLatin1String(chatPath) || userId.isEmpty())
        return std::nullopt;
    if (!m_chatStreams.empty()) {
        m_lastChatStream = std::move(m_chatStreams.front());
        m_chatStreams.pop_front();
    }
    if (!m_lastChatStream)
        return std::nullopt;
    const ChatStreamScript& script = *m_lastChatStream;
    if (script.status >= 400)
        return ScriptedReply::json(script.errorBody, script.status);
    return ScriptedReply::eventStream(script.pieces, script.end);
}

void TestBackend::noteViolations(const RecordedRequest& request)
{
    const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(request.method), request.path);
    if (browserOpens(request))
        return;
    if (!m_local->acceptsKey(request.header("apikey"))) {
        m_violations.push_back(what + QStringLiteral(" without the key"));
        return;
    }
    const QByteArray bearer = bearerOf(request);
    if (bearer.isEmpty() || m_local->acceptsKey(bearer))
        return;
    QString reason;
    // An expired token is the client's to refresh; one this backend never signed is a fault.
    if (!m_local->jwt().verify(bearer, m_local->clock().now(), &reason) &&
        reason != QLatin1String("JWT expired"))
        m_violations.push_back(what + QStringLiteral(" with an unknown bearer"));
}

QString TestBackend::callerOf(const RecordedRequest& request) const
{
    const QByteArray bearer = bearerOf(request);
    if (bearer.isEmpty() || m_local->acceptsKey(bearer))
        return {};
    return userForAccessToken(QString::fromUtf8(bearer)).value_or(QString());
}

void TestBackend::opened(int connection, const WebSocketConnection& info)
{
    const QUrlQuery query(info.requestUrl);
    if (!m_local->acceptsKey(query.queryItemValue(QStringLiteral("apikey")).toUtf8())) {
        m_violations.push_back(QStringLiteral("a realtime connection without the key"));
        m_server.closeWebSocket(connection, QWebSocketProtocol::CloseCodePolicyViolated,
                                QStringLiteral("bad key"));
        return;
    }
    auto peer = std::make_unique<Peer>(m_server, connection);
    m_hubConnections[connection] = m_local->realtime().open(*peer, query);
    m_peers[connection] = std::move(peer);
}

void TestBackend::received(int connection, const WebSocketMessage& message)
{
    const auto hub = m_hubConnections.find(connection);
    if (hub == m_hubConnections.end())
        return;
    if (message.binary)
        m_local->realtime().receiveBinary(hub->second, message.payload);
    else
        m_local->realtime().receive(hub->second, message.text());
}

void TestBackend::closed(int connection)
{
    const auto hub = m_hubConnections.find(connection);
    if (hub == m_hubConnections.end())
        return;
    m_local->realtime().closed(hub->second);
    m_hubConnections.erase(hub);
    // The peer may be mid-call on the stack of a close it started; let it go with the backend.
}

} // namespace plumora::testing
