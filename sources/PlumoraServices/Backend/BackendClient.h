#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/BackendEventStream.h"
#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

class BackendSession;

// Whose bearer a request carries.
enum class BackendBearer {
    session,        // the signed-in user's access token, or the publishable key when signed out
    publishableKey, // always the key: sign-in and sign-up
};

// The answer of a sign-up: the new user, and whether the service signed them in at once (no
// e-mail confirmation asked).
struct BackendSignUpResult
{
    Json user = Json::object();
    bool signedIn = false;
};

enum class BackendSignOutScope { local, global };

// A sign-out stopped before anything was revoked, because the stored session could not be
// erased and would sign the user in again at the next launch. The session is as it was.
class BackendSessionKept : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// What a sign-out does when the stored session cannot be erased: stop (BackendSessionKept), or
// forget the session here all the same.
enum class BackendSessionErasure { required, bestEffort };

// A thin client of the hosted backend's public protocol: auth ("/auth/v1"), tables and RPC
// ("/rest/v1"), storage ("/storage/v1") and edge functions ("/functions/v1"). Every client made
// by the factory shares one BackendSession and sets its bearer on each request. Each request
// fails after the client's time-out on the clock. Failures throw BackendError. Main thread.
class BackendClient
{
public:
    BackendClient(std::shared_ptr<BackendSession> session, BackendEndpoint endpoint, QUrl redirectUrl,
                  QNetworkAccessManager& network, Clock& clock, Duration requestTimeout);

    BackendSession& session() const { return *m_session; }
    // Where the client sends and the session it shares: what a realtime client of the same
    // backend is made from.
    const BackendEndpoint& endpoint() const { return m_endpoint; }
    const std::shared_ptr<BackendSession>& sharedSession() const { return m_session; }
    const QUrl& redirectUrl() const { return m_redirectUrl; }
    Duration requestTimeout() const { return m_requestTimeout; }

    // Signs in, installs the session for every client and returns the user.
    QCoro::Task<Json> signInWithPassword(QString email, QString password);
    // Creates the account; when the service answers with a session it is installed. With a
    // `codeChallenge` (S256) the confirmation link the service mails sends the browser back to
    // the redirect address with a single-use code for exchangeCodeForSession.
    QCoro::Task<BackendSignUpResult> signUp(QString email, QString password, Json userMetadata,
                                            std::optional<QString> codeChallenge = std::nullopt);
    // The address the browser opens to sign in with `provider` (PKCE, S256 challenge); the
    // service sends it back to the redirect address with a single-use code.
    QUrl authorizeUrl(const QString& provider, const QString& codeChallenge) const;
    // Trades that code and its verifier for a session, installs it and returns the user.
    QCoro::Task<Json> exchangeCodeForSession(QString authCode, QString codeVerifier);
    // The S256 challenge of a verifier: unpadded base64url of its SHA-256.
    static QString pkceChallenge(const QString& codeVerifier);
    QCoro::Task<Json> currentUser();
    // Changes the user's attributes ({"data": {...}} for metadata) and returns the user.
    QCoro::Task<Json> updateUser(Json attributes);
    // Forgets the session here (forgetSession), then asks the service to revoke it
    // (revokeSession); a failure of that request is thrown after the local session is gone.
    QCoro::Task<> signOut(BackendSignOutScope scope,
                          BackendSessionErasure erasure = BackendSessionErasure::required);
    // Forgets the session here and answers the access token it had, for the revoke; none when
    // signed out. With the erasure required, only once its storage is rid of it: otherwise it
    // throws BackendSessionKept, having changed nothing.
    QCoro::Task<std::optional<QString>> forgetSession(BackendSessionErasure erasure);
    QCoro::Task<> revokeSession(QString accessToken, BackendSignOutScope scope);

    // Rows of `table` matching `filters` (PostgREST query items such as "id"="eq.3").
    QCoro::Task<Json> select(QString table, QUrlQuery filters);
    // Inserts `rows` (an object or an array) and returns the rows as stored.
    QCoro::Task<Json> insert(QString table, Json rows);
    QCoro::Task<Json> rpc(QString function, Json arguments);
    // Stores `bytes` at `objectPath` in `bucket`, replacing what is there when `upsert`;
    // `cacheSeconds` (decimal text) is how long readers may cache it.
    QCoro::Task<Json> upload(QString bucket, QString objectPath, QByteArray bytes, QByteArray contentType,
                             bool upsert, QByteArray cacheSeconds = {});
    // The address anyone can read a public bucket's object at; no request is sent.
    QUrl publicObjectUrl(const QString& bucket, const QString& objectPath) const;
    QCoro::Task<Json> invokeFunction(QString name, Json body);
    // Calls a function and answers its reply body unread (audio, or JSON the caller decodes).
    // An answer the functions relay marks as its own failure ("x-relay-error: true") throws a
    // BackendError with the code relayErrorCode; a failed status keeps its body in answerBody().
    QCoro::Task<QByteArray> invokeFunctionForBytes(QString name, Json body);
    static constexpr auto relayErrorCode = "relay_error";
    // The largest such answer: minutes of speech audio, far beyond one spoken reply.
    static constexpr std::int64_t maxFunctionReplyBytes = 16 * 1024 * 1024;
    // Calls a function and hands the bytes of its answer to `onBytes` as they arrive, with
    // `accessToken` as the bearer (the key when none): the caller reads the session itself. The
    // client's time-out bounds each silence; see streamBackendBytes. The body is sent with its
    // members in the order they were put in.
    QCoro::Task<> streamFunctionBytes(QString name, OrderedJson body, std::optional<QString> accessToken,
                                      BackendByteHandler onBytes,
                                      std::shared_ptr<BackendStreamCancellation> cancellation = {});

    // Any request; a 401 on the user's token refreshes the session once and sends it again.
    QCoro::Task<BackendHttpReply> send(BackendHttpRequest request,
                                       BackendBearer bearer = BackendBearer::session);

private:
    QCoro::Task<Json> sendForJson(BackendHttpRequest request, BackendBearer bearer = BackendBearer::session);
    // Asks the token endpoint for a session by `grantType` with `body`, installs it and answers
    // its user.
    QCoro::Task<Json> grantSession(QString grantType, Json body);

    std::shared_ptr<BackendSession> m_session;
    BackendEndpoint m_endpoint;
    QUrl m_redirectUrl;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Duration m_requestTimeout;
};

} // namespace plumora
