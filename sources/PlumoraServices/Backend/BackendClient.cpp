#include "PlumoraServices/Backend/BackendClient.h"

#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"

#include <QCryptographicHash>

namespace plumora {

namespace {

const QString tokenPath = QStringLiteral("/auth/v1/token");

BackendSessionTokens tokensFromAnswer(const Json& answer, const QDateTime& now, const QByteArray& method,
                                      const QString& path)
{
    try {
        return BackendSessionTokens::fromAuthAnswer(answer, now);
    } catch (const DecodeError& error) {
        throw BackendError(BackendErrorKind::malformedReply, method, path, std::nullopt, {},
                           QStringLiteral("the session in the reply is incomplete"));
    }
}

} // namespace

BackendClient::BackendClient(std::shared_ptr<BackendSession> session, BackendEndpoint endpoint,
                             QUrl redirectUrl, QNetworkAccessManager& network, Clock& clock,
                             Duration requestTimeout)
    : m_session(std::move(session)), m_endpoint(std::move(endpoint)), m_redirectUrl(std::move(redirectUrl)),
      m_network(network), m_clock(clock), m_requestTimeout(requestTimeout)
{
}

QCoro::Task<BackendHttpReply> BackendClient::send(BackendHttpRequest request, BackendBearer bearer)
{
    const Duration timeout = request.timeout.value_or(m_requestTimeout);
    std::optional<QString> token;
    if (bearer == BackendBearer::session)
        token = co_await m_session->validAccessToken();
    try {
        co_return co_await sendBackendRequest(m_network, m_clock, m_endpoint, request,
                                              token.value_or(m_endpoint.publishableKey), timeout);
    } catch (const BackendError& error) {
        if (!token || error.kind() != BackendErrorKind::unauthorized)
            throw;
    }
    // The service no longer takes the token (revoked, or expired before its stated time):
    // refresh once through the shared session and try again.
    token = co_await m_session->accessTokenAfterRejection(*token);
    if (!token)
        throw BackendError(BackendErrorKind::notSignedIn, request.method, request.path, std::nullopt, {}, {});
    co_return co_await sendBackendRequest(m_network, m_clock, m_endpoint, std::move(request), *token,
                                          timeout);
}

QCoro::Task<Json> BackendClient::sendForJson(BackendHttpRequest request, BackendBearer bearer)
{
    const QByteArray method = request.method;
    const QString path = request.path;
    const BackendHttpReply reply = co_await send(std::move(request), bearer);
    co_return reply.json(method, path);
}

QCoro::Task<Json> BackendClient::signInWithPassword(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = email;
    body["password"] = password;
    co_return co_await grantSession(QStringLiteral("password"), std::move(body));
}

QCoro::Task<BackendSignUpResult> BackendClient::signUp(QString email, QString password, Json userMetadata,
                                                       std::optional<QString> codeChallenge)
{
    static const QString path = QStringLiteral("/auth/v1/signup");
    Json body = Json::object();
    body["email"] = email;
    body["password"] = password;
    if (!userMetadata.is_null())
        body["data"] = userMetadata;
    if (codeChallenge) {
        body["code_challenge"] = *codeChallenge;
        body["code_challenge_method"] = "s256";
    }
    BackendHttpRequest request = BackendHttpRequest::json("POST", path, body);
    if (m_redirectUrl.isValid())
        request.query.addQueryItem(QStringLiteral("redirect_to"), m_redirectUrl.toString());
    const Json answer = co_await sendForJson(std::move(request), BackendBearer::publishableKey);
    if (!answer.is_object())
        throw BackendError(BackendErrorKind::malformedReply, "POST", path, std::nullopt, {},
                           QStringLiteral("the reply is not an object"));
    BackendSignUpResult result;
    if (answer.contains("access_token")) {
        BackendSessionTokens tokens = tokensFromAnswer(answer, m_clock.now(), "POST", path);
        result.user = tokens.user;
        result.signedIn = true;
        m_session->install(std::move(tokens));
    } else {
        // Confirmation pending: the answer is the user itself.
        result.user = answer.contains("user") && answer["user"].is_object() ? answer["user"] : answer;
    }
    co_return result;
}

QUrl BackendClient::authorizeUrl(const QString& provider, const QString& codeChallenge) const
{
    QUrl url = m_endpoint.baseUrl;
    url.setPath(m_endpoint.baseUrl.path() + QStringLiteral("/auth/v1/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("provider"), provider);
    query.addQueryItem(QStringLiteral("redirect_to"), m_redirectUrl.toString());
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("s256"));
    url.setQuery(query);
    return url;
}

QCoro::Task<Json> BackendClient::exchangeCodeForSession(QString authCode, QString codeVerifier)
{
    Json body = Json::object();
    body["auth_code"] = authCode;
    body["code_verifier"] = codeVerifier;
    co_return co_await grantSession(QStringLiteral("pkce"), std::move(body));
}

QCoro::Task<Json> BackendClient::grantSession(QString grantType, Json body)
{
    BackendHttpRequest request = BackendHttpRequest::json("POST", tokenPath, body);
    request.query.addQueryItem(QStringLiteral("grant_type"), grantType);
    const Json answer = co_await sendForJson(std::move(request), BackendBearer::publishableKey);
    BackendSessionTokens tokens = tokensFromAnswer(answer, m_clock.now(), "POST", tokenPath);
    Json user = tokens.user;
    m_session->install(std::move(tokens));
    co_return user;
}

QString BackendClient::pkceChallenge(const QString& codeVerifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QCoro::Task<Json> BackendClient::currentUser()
{
    BackendHttpRequest request;
    request.path = QStringLiteral("/auth/v1/user");
    co_return co_await sendForJson(std::move(request));
}

QCoro::Task<Json> BackendClient::updateUser(Json attributes)
{
    static const QString path = QStringLiteral("/auth/v1/user");
    BackendHttpRequest request = BackendHttpRequest::json("PUT", path, attributes);
    const Json user = co_await sendForJson(std::move(request));
    if (m_session->tokens() && user.is_object()) {
        BackendSessionTokens tokens = *m_session->tokens();
        tokens.user = user;
        m_session->install(std::move(tokens));
    }
    co_return user;
}

QCoro::Task<> BackendClient::signOut(BackendSignOutScope scope, BackendSessionErasure erasure)
{
    QCoro::Task<std::optional<QString>> forgetting = forgetSession(erasure);
    const std::optional<QString> accessToken = co_await std::move(forgetting);
    if (accessToken)
        co_await revokeSession(*accessToken, scope);
}

QCoro::Task<std::optional<QString>> BackendClient::forgetSession(BackendSessionErasure erasure)
{
    if (!m_session->tokens())
        co_return std::nullopt;
    const QString accessToken = m_session->tokens()->accessToken;
    if (erasure == BackendSessionErasure::bestEffort) {
        m_session->clear();
        co_return accessToken;
    }
    QCoro::Task<bool> clearing = m_session->clearOnceErased();
    if (!co_await std::move(clearing))
        throw BackendSessionKept("the stored session could not be erased");
    co_return accessToken;
}

QCoro::Task<> BackendClient::revokeSession(QString accessToken, BackendSignOutScope scope)
{
    static const QString path = QStringLiteral("/auth/v1/logout");
    BackendHttpRequest request;
    request.method = "POST";
    request.path = path;
    request.query.addQueryItem(QStringLiteral("scope"), scope == BackendSignOutScope::global
                                                            ? QStringLiteral("global")
                                                            : QStringLiteral("local"));
    co_await sendBackendRequest(m_network, m_clock, m_endpoint, std::move(request), accessToken,
                                m_requestTimeout);
}

QCoro::Task<Json> BackendClient::select(QString table, QUrlQuery filters)
{
    BackendHttpRequest request;
    request.path = QStringLiteral("/rest/v1/") + table;
    request.query = std::move(filters);
    co_return co_await sendForJson(std::move(request));
}

QCoro::Task<Json> BackendClient::insert(QString table, Json rows)
{
    BackendHttpRequest request = BackendHttpRequest::json("POST", QStringLiteral("/rest/v1/") + table, rows);
    request.headers.append(qMakePair(QByteArray("Prefer"), QByteArray("return=representation")));
    co_return co_await sendForJson(std::move(request));
}

QCoro::Task<Json> BackendClient::rpc(QString function, Json arguments)
{
    if (arguments.is_null())
        arguments = Json::object();
    BackendHttpRequest request =
        BackendHttpRequest::json("POST", QStringLiteral("/rest/v1/rpc/") + function, arguments);
    co_return co_await sendForJson(std::move(request));
}

QCoro::Task<Json> BackendClient::upload(QString bucket, QString objectPath, QByteArray bytes,
                                        QByteArray contentType, bool upsert, QByteArray cacheSeconds)
{
    BackendHttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/storage/v1/object/") + bucket + u'/' + objectPath;
    request.body = std::move(bytes);
    request.contentType = std::move(contentType);
    request.headers.append(qMakePair(QByteArray("x-upsert"), QByteArray(upsert ? "true" : "false")));
    if (!cacheSeconds.isEmpty())
        request.headers.append(qMakePair(QByteArray("cache-control"), "max-age=" + cacheSeconds));
    co_return co_await sendForJson(std::move(request));
}

QUrl BackendClient::publicObjectUrl(const QString& bucket, const QString& objectPath) const
{
    QUrl url = m_endpoint.baseUrl;
    url.setPath(m_endpoint.baseUrl.path() + QStringLiteral("/storage/v1/object/public/") + bucket + u'/' +
                objectPath);
    return url;
}

QCoro::Task<Json> BackendClient::invokeFunction(QString name, Json body)
{
    BackendHttpRequest request =
        BackendHttpRequest::json("POST", QStringLiteral("/functions/v1/") + name, body);
    co_return co_await sendForJson(std::move(request));
}

QCoro::Task<QByteArray> BackendClient::invokeFunctionForBytes(QString name, Json body)
{
    BackendHttpRequest request =
        BackendHttpRequest::json("POST", QStringLiteral("/functions/v1/") + name, body);
    request.maxReplyBytes = maxFunctionReplyBytes;
    const QByteArray method = request.method;
    const QString path = request.path;
    const BackendHttpReply reply = co_await send(std::move(request));
    for (const auto& [header, value] : reply.headers) {
        if (header.compare("x-relay-error", Qt::CaseInsensitive) == 0 && value.trimmed() == "true")
            throw BackendError(BackendErrorKind::serverFailure, method, path, std::nullopt,
                               QString::fromLatin1(relayErrorCode),
                               QStringLiteral("the functions relay could not reach the function"));
    }
    co_return reply.body;
}

QCoro::Task<> BackendClient::streamFunctionBytes(QString name, OrderedJson body,
                                                 std::optional<QString> accessToken,
                                                 BackendByteHandler onBytes,
                                                 std::shared_ptr<BackendStreamCancellation> cancellation)
{
    BackendHttpRequest request =
        BackendHttpRequest::orderedJson("POST", QStringLiteral("/functions/v1/") + name, body);
    co_await streamBackendBytes(m_network, m_clock, m_endpoint, std::move(request),
                                accessToken.value_or(m_endpoint.publishableKey), m_requestTimeout,
                                std::move(onBytes), std::move(cancellation));
}

} // namespace plumora
