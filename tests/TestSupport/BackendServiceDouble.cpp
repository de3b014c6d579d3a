#include "TestSupport/BackendServiceDouble.h"

#include <QCryptographicHash>
#include <QUuid>

#include <algorithm>

namespace plumora::testing {

namespace {

ScriptedReply authError(int status, const char* code, const char* message)
{
    Json body = Json::object();
    body["code"] = status;
    body["error_code"] = code;
    body["msg"] = message;
    return ScriptedReply::json(body, status);
}

ScriptedReply restError(int status, const char* code, const char* message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = nullptr;
    body["hint"] = nullptr;
    return ScriptedReply::json(body, status);
}

ScriptedReply invalidGrant(const char* description)
{
    Json body = Json::object();
    body["error"] = "invalid_grant";
    body["error_description"] = description;
    return ScriptedReply::json(body, 400);
}

std::optional<Json> jsonBody(const RecordedRequest& request)
{
    try {
        return request.json();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString textOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return {};
    return QString::fromStdString(object[key].get<std::string>());
}

// "eq.<value>" filters on text columns, the only kind the tests use.
bool matchesFilters(const Json& row, const QUrlQuery& query)
{
    for (const auto& [column, condition] : query.queryItems(QUrl::FullyDecoded)) {
        if (column == QLatin1String("select") || column == QLatin1String("order") ||
            column == QLatin1String("limit"))
            continue;
        if (!condition.startsWith(QLatin1String("eq.")))
            return false;
        const std::string key = column.toStdString();
        if (!row.contains(key))
            return false;
        const Json& value = row[key];
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                               : QString::fromStdString(value.dump());
        if (text != condition.mid(3))
            return false;
    }
    return true;
}

// "order=<column>.<asc|desc>[.nullsfirst|.nullslast]" on text columns (ISO timestamps sort as
// text), then "limit=<n>", then the "select" column list.
Json shapedRows(std::vector<Json> rows, const QUrlQuery& query)
{
    const QStringList order = query.queryItemValue(QStringLiteral("order")).split(u'.');
    if (!order.first().isEmpty()) {
        const std::string column = order.first().toStdString();
        const bool descending = order.contains(QStringLiteral("desc"));
        const bool nullsLast = order.contains(QStringLiteral("nullslast")) ||
                               (!descending && !order.contains(QStringLiteral("nullsfirst")));
        std::stable_sort(rows.begin(), rows.end(), [&](const Json& left, const Json& right) {
            const bool leftNull = !left.contains(column) || left[column].is_null();
            const bool rightNull = !right.contains(column) || right[column].is_null();
            if (leftNull || rightNull)
                return leftNull != rightNull && (nullsLast ? rightNull : leftNull);
            return descending ? right[column].dump() < left[column].dump()
                              : left[column].dump() < right[column].dump();
        });
    }
    bool limited = false;
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&limited);
    if (limited && limit >= 0 && rows.size() > std::size_t(limit))
        rows.resize(std::size_t(limit));
    const QString select = query.queryItemValue(QStringLiteral("select"));
    Json shaped = Json::array();
    for (const Json& row : rows) {
        if (select.isEmpty() || select == QLatin1String("*")) {
            shaped.push_back(row);
            continue;
        }
        Json picked = Json::object();
        for (const QString& column : select.split(u','))
            if (row.contains(column.trimmed().toStdString()))
                picked[column.trimmed().toStdString()] = row[column.trimmed().toStdString()];
        shaped.push_back(picked);
    }
    return shaped;
}

} // namespace

BackendServiceDouble::BackendServiceDouble()
{
    m_server.on("", PathPattern::prefix(QStringLiteral("/")),
                [this](const RecordedRequest& request) { return dispatch(request); });
}

QString BackendServiceDouble::addUser(const QString& email, const QString& password, Json userMetadata)
{
    User user;
    user.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    user.email = email;
    user.password = password;
    user.metadata = std::move(userMetadata);
    m_users.push_back(user);
    return user.id;
}

QString BackendServiceDouble::addProviderUser(const QString& provider, const QString& email,
                                              Json identityData)
{
    const QString id = addUser(email, QUuid::createUuid().toString(), Json::object());
    User& user = *findUser(id);
    user.provider = provider;
    user.identityData = std::move(identityData);
    return id;
}

Json BackendServiceDouble::userMetadata(const QString& userId) const
{
    const User* user = findUser(userId);
    return user ? user->metadata : Json();
}

void BackendServiceDouble::expireAccessTokens()
{
    for (const auto& [token, userId] : m_accessTokens)
        m_expiredAccessTokens.insert(token);
}

void BackendServiceDouble::addTable(const QString& name, std::vector<Json> rows)
{
    m_tables[name] = std::move(rows);
}

std::vector<Json> BackendServiceDouble::rows(const QString& table) const
{
    const auto found = m_tables.find(table);
    return found == m_tables.end() ? std::vector<Json>{} : found->second;
}

void BackendServiceDouble::addRpc(const QString& name, RpcFunction function)
{
    m_rpcs[name] = std::move(function);
}

void BackendServiceDouble::addEdgeFunction(const QString& name, RpcFunction function)
{
    m_edgeFunctions[name] = std::move(function);
}

void BackendServiceDouble::answerNextWith(const QByteArray& method, const QString& path, ScriptedReply reply,
                                          Repeat repeat)
{
    m_overrides.push_back(Override{method, path, std::move(reply), repeat});
}

std::vector<RecordedRequest> BackendServiceDouble::refreshRequests() const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(QStringLiteral("/auth/v1/token")))
        if (request.query.queryItemValue(QStringLiteral("grant_type")) == QLatin1String("refresh_token"))
            found.push_back(request);
    return found;
}

std::size_t BackendServiceDouble::liveRefreshTokens() const
{
    return m_refreshTokens.size();
}

const BackendServiceDouble::User* BackendServiceDouble::findUser(const QString& id) const
{
    for (const User& user : m_users)
        if (user.id == id)
            return &user;
    return nullptr;
}

BackendServiceDouble::User* BackendServiceDouble::findUser(const QString& id)
{
    for (User& user : m_users)
        if (user.id == id)
            return &user;
    return nullptr;
}

Json BackendServiceDouble::userJson(const User& user) const
{
    Json json = Json::object();
    json["id"] = user.id;
    json["aud"] = "authenticated";
    json["role"] = "authenticated";
    json["email"] = user.email;
    json["user_metadata"] = user.metadata;
    Json appMetadata = Json::object();
    appMetadata["provider"] = user.provider.toStdString();
    appMetadata["providers"] = Json::array({user.provider.toStdString()});
    json["app_metadata"] = appMetadata;
    Json identity = Json::object();
    identity["provider"] = user.provider.toStdString();
    Json identityData = user.identityData;
    identityData["sub"] = user.id.toStdString();
    identityData["email"] = user.email.toStdString();
    identity["identity_data"] = identityData;
    json["identities"] = Json::array({identity});
    json["created_at"] = "2026-01-02T03:04:05.123456Z";
    return json;
}

Json BackendServiceDouble::sessionFor(const User& user)
{
    const QString access = QStringLiteral("access-%1").arg(m_nextToken);
    const QString refresh = QStringLiteral("refresh-%1").arg(m_nextToken);
    ++m_nextToken;
    m_accessTokens[access] = user.id;
    m_refreshTokens[refresh] = user.id;
    Json session = Json::object();
    session["access_token"] = access;
    session["token_type"] = "bearer";
    session["expires_in"] = m_accessTokenLifetime.count();
    session["refresh_token"] = refresh;
    session["user"] = userJson(user);
    return session;
}

BackendServiceDouble::Caller BackendServiceDouble::identify(const RecordedRequest& request, QString* userId)
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return Caller::none;
    const QString bearer = QString::fromUtf8(authorization.mid(7));
    if (bearer == QLatin1String(publishableKey))
        return Caller::anonymous;
    const auto found = m_accessTokens.find(bearer);
    if (found == m_accessTokens.end())
        return Caller::none;
    if (m_expiredAccessTokens.contains(bearer))
        return Caller::expired;
    *userId = found->second;
    return Caller::user;
}

std::optional<QString> BackendServiceDouble::userForAccessToken(const QString& token) const
{
    const auto found = m_accessTokens.find(token);
    if (found == m_accessTokens.end() || m_expiredAccessTokens.contains(token))
        return std::nullopt;
    return found->second;
}

ScriptedReply BackendServiceDouble::dispatch(const RecordedRequest& request)
{
    for (auto it = m_overrides.begin(); it != m_overrides.end(); ++it) {
        if (it->method == request.method && it->path == request.path) {
            ScriptedReply reply = it->reply;
            if (it->repeat == Repeat::once)
                m_overrides.erase(it);
            return reply;
        }
    }
    // A browser opens the authorisation address, and public objects: no key, no bearer.
    if (request.path == QLatin1String("/auth/v1/authorize") && request.method == "GET")
        return authorize(request);
    if (request.path.startsWith(QLatin1String("/storage/v1/object/public/")) && request.method == "GET")
        return publicObject(request);
    if (request.header("apikey") != publishableKey) {
        m_violations.push_back(
            QStringLiteral("%1 %2 without the key").arg(QString::fromLatin1(request.method), request.path));
        Json body = Json::object();
        body["message"] = "Invalid API key";
        return ScriptedReply::json(body, 401);
    }
    QString userId;
    const Caller caller = identify(request, &userId);
    if (caller == Caller::none) {
        m_violations.push_back(QStringLiteral("%1 %2 with an unknown bearer")
                                   .arg(QString::fromLatin1(request.method), request.path));
        return authError(401, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    }
    if (caller == Caller::expired) {
        if (request.path.startsWith(QLatin1String("/rest/v1/")))
            return restError(401, "PGRST301", "JWT expired");
        return authError(401, "bad_jwt", "invalid JWT: token is expired");
    }
    const QString& path = request.path;
    if (path == QLatin1String("/auth/v1/token") && request.method == "POST")
        return token(request);
    if (path == QLatin1String("/auth/v1/signup") && request.method == "POST")
        return signUp(request);
    if (path == QLatin1String("/auth/v1/user") || path == QLatin1String("/auth/v1/logout")) {
        if (caller != Caller::user)
            return authError(401, "no_authorization", "This endpoint requires a valid Bearer token");
        return user(request, userId);
    }
    for (const AreaRoute& route : m_areaRoutes)
        if (std::optional<ScriptedReply> reply = route(request, userId))
            return *reply;
    if (path.startsWith(QLatin1String("/rest/v1/")))
        return rest(request, userId);
    if (path.startsWith(QLatin1String("/storage/v1/object/")))
        return storage(request, userId);
    if (path.startsWith(QLatin1String("/functions/v1/")))
        return function(request, userId);
    return authError(404, "not_found", "no such endpoint");
}

ScriptedReply BackendServiceDouble::token(const RecordedRequest& request)
{
    const std::optional<Json> body = jsonBody(request);
    if (!body || !body->is_object())
        return authError(400, "bad_json", "Could not parse request body as JSON");
    const QString grant = request.query.queryItemValue(QStringLiteral("grant_type"));
    if (grant == QLatin1String("password")) {
        for (const User& user : m_users) {
            if (user.email == textOf(*body, "email") && user.password == textOf(*body, "password")) {
                if (!user.confirmed)
                    return authError(400, "email_not_confirmed", "Email not confirmed");
                return ScriptedReply::json(sessionFor(user));
            }
        }
        return authError(400, "invalid_credentials", "Invalid login credentials");
    }
    if (grant == QLatin1String("refresh_token")) {
        const QString refresh = textOf(*body, "refresh_token");
        if (m_usedRefreshTokens.contains(refresh))
            return invalidGrant("Invalid Refresh Token: Already Used");
        const auto found = m_refreshTokens.find(refresh);
        if (found == m_refreshTokens.end())
            return invalidGrant("Invalid Refresh Token: Refresh Token Not Found");
        const User* user = findUser(found->second);
        m_refreshTokens.erase(found);
        m_usedRefreshTokens.insert(refresh);
        return ScriptedReply::json(sessionFor(*user));
    }
    if (grant == QLatin1String("pkce")) {
        const auto found = m_codes.find(textOf(*body, "auth_code"));
        if (found == m_codes.end())
            return authError(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
        const PendingCode pending = found->second;
        m_codes.erase(found); // single use, whatever the outcome
        const QByteArray verifier = textOf(*body, "code_verifier").toUtf8();
        const QString challenge = QString::fromLatin1(
            QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        if (challenge != pending.challenge)
            return authError(400, "bad_code_verifier",
                             "code challenge does not match previously saved code verifier");
        return ScriptedReply::json(sessionFor(*findUser(pending.userId)));
    }
    return authError(400, "validation_failed", "unsupported grant_type");
}

ScriptedReply BackendServiceDouble::authorize(const RecordedRequest& request)
{
    const QUrl redirect(request.query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded));
    const QString challenge = request.query.queryItemValue(QStringLiteral("code_challenge"));
    if (!redirect.isValid() || challenge.isEmpty() ||
        request.query.queryItemValue(QStringLiteral("code_challenge_method")) != QLatin1String("s256") ||
        m_providerUser.isEmpty())
        return authError(400, "validation_failed", "PKCE authorisation needs a challenge and a redirect");
    const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_codes[code] = PendingCode{m_providerUser, challenge};
    QUrl back = redirect;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), code);
    back.setQuery(query);
    return ScriptedReply::empty(302).withHeader("Location", back.toEncoded());
}

ScriptedReply BackendServiceDouble::signUp(const RecordedRequest& request)
{
    const std::optional<Json> body = jsonBody(request);
    if (!body || !body->is_object())
        return authError(400, "bad_json", "Could not parse request body as JSON");
    const QString email = textOf(*body, "email");
    for (const User& user : m_users)
        if (user.email == email)
            return authError(422, "user_already_exists", "User already registered");
    const QString id =
        addUser(email, textOf(*body, "password"), body->contains("data") ? (*body)["data"] : Json::object());
    User& user = *findUser(id);
    if (m_confirmationRequired) {
        user.confirmed = false;
        return ScriptedReply::json(userJson(user));
    }
    return ScriptedReply::json(sessionFor(user));
}

ScriptedReply BackendServiceDouble::user(const RecordedRequest& request, const QString& userId)
{
    User* user = findUser(userId);
    if (request.path == QLatin1String("/auth/v1/logout")) {
        // A global sign-out ends every session of the user.
        for (auto it = m_refreshTokens.begin(); it != m_refreshTokens.end();)
            it = it->second == userId ? m_refreshTokens.erase(it) : std::next(it);
        for (const auto& [token, owner] : m_accessTokens)
            if (owner == userId)
                m_expiredAccessTokens.insert(token);
        return ScriptedReply::empty(204);
    }
    if (request.method == "PUT") {
        const std::optional<Json> body = jsonBody(request);
        if (!body || !body->is_object())
            return authError(400, "bad_json", "Could not parse request body as JSON");
        // Keys sent are merged into the stored metadata; a key sent as null is deleted.
        if (body->contains("data") && (*body)["data"].is_object()) {
            for (const auto& [key, value] : (*body)["data"].items()) {
                if (value.is_null())
                    user->metadata.erase(key);
                else
                    user->metadata[key] = value;
            }
        }
    }
    return ScriptedReply::json(userJson(*user));
}

ScriptedReply BackendServiceDouble::rest(const RecordedRequest& request, const QString& userId)
{
    const QString name = request.path.mid(QStringLiteral("/rest/v1/").size());
    if (name.startsWith(QLatin1String("rpc/"))) {
        const auto found = m_rpcs.find(name.mid(4));
        if (found == m_rpcs.end())
            return restError(404, "PGRST202",
                             QStringLiteral("Could not find the function public.%1 in the schema cache")
                                 .arg(name.mid(4))
                                 .toUtf8()
                                 .constData());
        const std::optional<Json> body = jsonBody(request);
        if (!body)
            return restError(400, "PGRST102", "Empty or invalid json");
        return ScriptedReply::json(found->second(userId, *body));
    }
    const auto table = m_tables.find(name);
    if (table == m_tables.end())
        return restError(404, "PGRST205",
                         QStringLiteral("Could not find the table 'public.%1' in the schema cache")
                             .arg(name)
                             .toUtf8()
                             .constData());
    if (request.method == "GET") {
        std::vector<Json> visible;
        for (const Json& row : table->second)
            if (!userId.isEmpty() && textOf(row, "user_id") == userId && matchesFilters(row, request.query))
                visible.push_back(row);
        return ScriptedReply::json(shapedRows(std::move(visible), request.query));
    }
    if (request.method == "POST") {
        const std::optional<Json> body = jsonBody(request);
        if (!body || !(body->is_object() || body->is_array()))
            return restError(400, "PGRST102", "Empty or invalid json");
        const Json rows = body->is_array() ? *body : Json::array({*body});
        for (const Json& row : rows)
            if (userId.isEmpty() || textOf(row, "user_id") != userId)
                return restError(userId.isEmpty() ? 401 : 403, "42501",
                                 "new row violates row-level security policy for table");
        for (const Json& row : rows)
            table->second.push_back(row);
        if (request.header("Prefer").contains("return=representation"))
            return ScriptedReply::json(rows, 201);
        return ScriptedReply::empty(201);
    }
    return restError(405, "PGRST117", "Unsupported HTTP method");
}

ScriptedReply BackendServiceDouble::storage(const RecordedRequest& request, const QString& userId)
{
    const QString rest = request.path.mid(QStringLiteral("/storage/v1/object/").size());
    const QString bucket = rest.section(u'/', 0, 0);
    const QString objectPath = rest.section(u'/', 1);
    if (!m_buckets.contains(bucket)) {
        Json body = Json::object();
        body["statusCode"] = "404";
        body["error"] = "Bucket not found";
        body["message"] = "Bucket not found";
        return ScriptedReply::json(body, 400);
    }
    // Each user writes below a folder named by their id.
    if (userId.isEmpty() || objectPath.section(u'/', 0, 0) != userId) {
        Json body = Json::object();
        body["statusCode"] = "403";
        body["error"] = "Unauthorized";
        body["message"] = "new row violates row-level security policy";
        return ScriptedReply::json(body, 400);
    }
    const QString key = bucket + u'/' + objectPath;
    if (m_objects.contains(key) && request.header("x-upsert") != "true") {
        Json body = Json::object();
        body["statusCode"] = "409";
        body["error"] = "Duplicate";
        body["message"] = "The resource already exists";
        return ScriptedReply::json(body, 400);
    }
    m_objects[key] = request.body;
    Json answer = Json::object();
    answer["Key"] = key;
    return ScriptedReply::json(answer);
}

ScriptedReply BackendServiceDouble::publicObject(const RecordedRequest& request) const
{
    const QString key = request.path.mid(QStringLiteral("/storage/v1/object/public/").size());
    const auto found = m_objects.find(key);
    if (found == m_objects.end()) {
        Json body = Json::object();
        body["statusCode"] = "404";
        body["error"] = "not_found";
        body["message"] = "Object not found";
        return ScriptedReply::json(body, 400);
    }
    return ScriptedReply::text(found->second, 200, "application/octet-stream");
}

ScriptedReply BackendServiceDouble::function(const RecordedRequest& request, const QString& userId)
{
    if (request.path == QLatin1String("/functions/v1/ai-chat"))
        return chatStream(request, userId);
    if (const auto reply = m_functionReplies.find(request.path.mid(QStringLiteral("/functions/v1/").size()));
        reply != m_functionReplies.end())
        return reply->second(userId, request);
    const auto found = m_edgeFunctions.find(request.path.mid(QStringLiteral("/functions/v1/").size()));
    if (found == m_edgeFunctions.end()) {
        Json body = Json::object();
        body["code"] = "NOT_FOUND";
        body["message"] = "Requested function was not found";
        return ScriptedReply::json(body, 404);
    }
    const std::optional<Json> body = jsonBody(request);
    if (!body)
        return ScriptedReply::json(Json::object(), 400);
    return ScriptedReply::json(found->second(userId, *body));
}

} // namespace plumora::testing
