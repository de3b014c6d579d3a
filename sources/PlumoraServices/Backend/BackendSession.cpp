#include "PlumoraServices/Backend/BackendSession.h"

#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendLogging.h"

#include "PlumoraAppSupport/WireNumbers.h"

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

QString requiredText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw JsonDecodeError(key, "missing");
    const QString text = decodeText(*found).trimmed();
    if (text.isEmpty())
        throw JsonDecodeError(key, "empty");
    return text;
}

// Longer than any session a backend grants; a hostile expiry is held to it.
constexpr std::int64_t longestTokenLifetimeSeconds = 366LL * 24 * 3600;
// 9999-12-31T23:59:59Z, the last second a QDateTime shows as a date anyone can read.
constexpr std::int64_t latestExpirySecondsSinceEpoch = 253402300799LL;

} // namespace

QCoro::Task<> BackendSessionStorage::load()
{
    co_return;
}

QCoro::Task<bool> BackendSessionStorage::erase(QString key)
{
    try {
        remove(key);
    } catch (const std::exception& error) {
        qCWarning(lcBackend) << "stored session not removed:" << error.what();
        co_return false;
    }
    co_return true;
}

QString BackendSessionTokens::userId() const
{
    const auto found = user.find("id");
    return found != user.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : QString();
}

BackendSessionTokens BackendSessionTokens::fromAuthAnswer(const Json& answer, const QDateTime& now)
{
    requireObject(answer);
    BackendSessionTokens tokens;
    tokens.accessToken = requiredText(answer, "access_token");
    tokens.refreshToken = requiredText(answer, "refresh_token");
    if (const auto at = answer.find("expires_at"); at != answer.end() && at->is_number()) {
        tokens.expiresAt = QDateTime::fromSecsSinceEpoch(
            *clampedWireInteger(*at, 0, latestExpirySecondsSinceEpoch), Qt::UTC);
        if (now.isValid())
            tokens.expiresAt = std::min(tokens.expiresAt, now.addSecs(longestTokenLifetimeSeconds));
    } else if (const auto in = answer.find("expires_in"); in != answer.end() && in->is_number()) {
        tokens.expiresAt = now.addSecs(*clampedWireInteger(*in, 0, longestTokenLifetimeSeconds));
    } else {
        throw JsonDecodeError("expires_in", "missing");
    }
    if (const auto user = answer.find("user"); user != answer.end() && user->is_object())
        tokens.user = *user;
    return tokens;
}

QByteArray BackendSessionTokens::encoded() const
{
    Json json = Json::object();
    json["access_token"] = accessToken;
    json["refresh_token"] = refreshToken;
    json["expires_at"] = expiresAt.toSecsSinceEpoch();
    json["user"] = user;
    return QByteArray::fromStdString(json.dump());
}

BackendSessionTokens BackendSessionTokens::decode(const QByteArray& bytes)
{
    const Json json = parseJson(bytes);
    requireObject(json);
    // The stored form always has the instant; without it the expiry would be read as a time
    // from "now", which a stored session has none of.
    if (const auto at = json.find("expires_at"); at == json.end() || !at->is_number())
        throw JsonDecodeError("expires_at", "not a number");
    return fromAuthAnswer(json, QDateTime());
}

BackendSession::BackendSession(BackendEndpoint endpoint, QNetworkAccessManager& network, Clock& clock,
                               Duration refreshTimeout, QObject* parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_network(network), m_clock(clock),
      m_refreshTimeout(refreshTimeout)
{
}

BackendSession::~BackendSession()
{
    m_refreshTask.cancel();
}

bool BackendSession::restore()
{
    if (!m_storage)
        return false;
    try {
        if (const auto verifier = m_storage->retrieve(QString::fromLatin1(codeVerifierStorageKey)))
            m_codeVerifier = QString::fromUtf8(*verifier);
    } catch (const std::exception& error) {
        qCWarning(lcBackend) << "stored code verifier not read:" << error.what();
    }
    try {
        const std::optional<QByteArray> stored = m_storage->retrieve(QString::fromLatin1(storageKey));
        if (!stored)
            return false;
        m_tokens = BackendSessionTokens::decode(*stored);
    } catch (const std::exception& error) {
        qCWarning(lcBackend) << "stored session not used:" << error.what();
        return false;
    }
    Q_EMIT sessionChanged();
    Q_EMIT userChanged();
    return true;
}

void BackendSession::install(BackendSessionTokens tokens)
{
    const QString previousUser = m_tokens ? m_tokens->userId() : QString();
    const bool wasSignedIn = m_tokens.has_value();
    m_tokens = std::move(tokens);
    persist();
    Q_EMIT sessionChanged();
    if (!wasSignedIn || m_tokens->userId() != previousUser)
        Q_EMIT userChanged();
}

void BackendSession::clear()
{
    if (m_storage) {
        try {
            m_storage->remove(QString::fromLatin1(storageKey));
        } catch (const std::exception& error) {
            qCWarning(lcBackend) << "stored session not removed:" << error.what();
        }
    }
    forget();
}

QCoro::Task<bool> BackendSession::clearOnceErased()
{
    if (m_storage) {
        // Again when a refresh stored its tokens while the erase was on its way.
        do {
            QCoro::Task<bool> erasing = m_storage->erase(QString::fromLatin1(storageKey));
            if (!co_await std::move(erasing))
                co_return false;
        } while (storageHoldsSession());
    }
    forget();
    co_return true;
}

bool BackendSession::storageHoldsSession() const
{
    try {
        return m_storage->retrieve(QString::fromLatin1(storageKey)).has_value();
    } catch (const std::exception&) {
        // What cannot be read here cannot sign anyone in at the next launch either.
        return false;
    }
}

void BackendSession::forget()
{
    const bool wasSignedIn = m_tokens.has_value();
    m_tokens.reset();
    if (!wasSignedIn)
        return;
    Q_EMIT sessionChanged();
    Q_EMIT userChanged();
    Q_EMIT signedOut();
}

void BackendSession::keepCodeVerifier(const QString& verifier)
{
    m_codeVerifier = verifier;
    if (!m_storage)
        return;
    try {
        m_storage->store(QString::fromLatin1(codeVerifierStorageKey), verifier.toUtf8());
    } catch (const std::exception& error) {
        // Kept in memory: the exchange still completes unless the program restarts first.
        qCWarning(lcBackend) << "code verifier not stored:" << error.what();
    }
}

std::optional<QString> BackendSession::takeCodeVerifier()
{
    std::optional<QString> verifier = std::exchange(m_codeVerifier, std::nullopt);
    if (m_storage) {
        try {
            m_storage->remove(QString::fromLatin1(codeVerifierStorageKey));
        } catch (const std::exception& error) {
            qCWarning(lcBackend) << "stored code verifier not removed:" << error.what();
        }
    }
    if (verifier && verifier->isEmpty())
        return std::nullopt;
    return verifier;
}

void BackendSession::persist()
{
    if (!m_storage || !m_tokens)
        return;
    try {
        m_storage->store(QString::fromLatin1(storageKey), m_tokens->encoded());
    } catch (const std::exception& error) {
        // The session still works for this run; the next launch starts signed out.
        qCWarning(lcBackend) << "session not stored:" << error.what();
    }
}

QCoro::Task<std::optional<QString>> BackendSession::validAccessToken()
{
    if (!m_tokens)
        co_return std::nullopt;
    if (!m_flight && m_clock.now().addSecs(refreshMargin.count()) < m_tokens->expiresAt)
        co_return QString(m_tokens->accessToken);
    co_return co_await refreshed();
}

QCoro::Task<std::optional<QString>> BackendSession::accessTokenAfterRejection(QString rejected)
{
    if (!m_tokens)
        co_return std::nullopt;
    if (!m_flight && m_tokens->accessToken != rejected)
        co_return QString(m_tokens->accessToken);
    co_return co_await refreshed();
}

QCoro::Task<std::optional<QString>> BackendSession::refreshed()
{
    std::shared_ptr<RefreshFlight> flight = m_flight;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        m_flight = flight;
        const QString refreshToken = m_tokens->refreshToken;
        m_refreshTask =
            startTask(m_clock, this, QStringLiteral("backend session refresh"),
                      [this, flight, refreshToken](TaskContext) { return runRefresh(flight, refreshToken); });
    }
    if (!flight->done)
        co_await qCoro(this, &BackendSession::refreshSettled);
    if (flight->error)
        std::rethrow_exception(flight->error);
    if (!m_tokens)
        co_return std::nullopt;
    co_return QString(m_tokens->accessToken);
}

QCoro::Task<> BackendSession::runRefresh(std::shared_ptr<RefreshFlight> flight, QString refreshToken)
{
    static const QString path = QStringLiteral("/auth/v1/token");
    try {
        Json body = Json::object();
        body["refresh_token"] = refreshToken;
        BackendHttpRequest request = BackendHttpRequest::json("POST", path, body);
        request.query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
        const BackendHttpReply reply = co_await sendBackendRequest(
            m_network, m_clock, m_endpoint, std::move(request), m_endpoint.publishableKey, m_refreshTimeout);
        BackendSessionTokens tokens;
        try {
            tokens = BackendSessionTokens::fromAuthAnswer(reply.json("POST", path), m_clock.now());
        } catch (const JsonDecodeError& error) {
            throw BackendError(BackendErrorKind::malformedReply, "POST", path, std::nullopt, {},
                               QString::fromStdString(error.path()) +
                                   QStringLiteral(" is missing or invalid"));
        }
        // A sign-out or a new sign-in while the refresh ran wins over its answer.
        if (m_tokens && m_tokens->refreshToken == refreshToken)
            install(std::move(tokens));
    } catch (const BackendError& error) {
        flight->error = std::current_exception();
        if (error.kind() == BackendErrorKind::invalidGrant && m_tokens &&
            m_tokens->refreshToken == refreshToken) {
            qCWarning(lcBackend) << "session refused, signing out:" << error.description();
            clear();
        }
    } catch (...) {
        flight->error = std::current_exception();
    }
    flight->done = true;
    if (m_flight == flight)
        m_flight.reset();
    Q_EMIT refreshSettled();
}

} // namespace plumora
