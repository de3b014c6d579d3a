#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace plumora {

// What went wrong with one backend request, decided by the HTTP status and the service's error
// codes, never by numbers found in a message.
enum class BackendErrorKind {
    missingConfiguration, // no backend address or key: nothing was sent
    notSignedIn,          // the call needs a user and there is no session
    network,              // no connection, or it dropped before the answer was complete
    connectionLost,       // a streamed answer's connection was closed before its body was complete
    timedOut,             // our request limit passed, or the gateway gave up (408, 504)
    malformedReply,       // the server answered 2xx with a body we cannot read
    invalidRequest,       // 400 and 422 other than the refused refresh
    invalidGrant,         // the refresh token was refused: the session is over
    unauthorized,         // 401
    forbidden,            // 403, row-level security included
    notFound,             // 404, a missing table or bucket included
    conflict,             // 409
    rateLimited,          // 429
    serverFailure,        // any other 5xx, or a status we do not expect
};

// How the connection of a request of kind network failed; none for every other kind.
enum class BackendTransportFailure {
    none,
    connectionRefused,
    remoteClosed, // the server closed a connection the request was using (a stale keep-alive)
    hostNotFound,
    timedOut,      // the transport's own time-out, not our request limit
    sessionFailed, // the network session went away
    secureConnectionFailed,
    other,
};

// A failed backend request. The description holds the method, the path, the status, the error
// code and the server's message only: never headers, tokens, bodies or query strings, so it may
// be shown and journalled as it stands.
class BackendError : public PlumoraError
{
public:
    BackendError(BackendErrorKind kind, QByteArray method, QString path, std::optional<int> status,
                 QString code, QString serverMessage);

    // A request whose connection failed (kind network) the way `failure` says.
    static BackendError transport(QByteArray method, QString path, BackendTransportFailure failure,
                                  QString message);

    BackendErrorKind kind() const { return m_kind; }
    BackendTransportFailure transportFailure() const { return m_transportFailure; }
    const QByteArray& method() const { return m_method; }
    const QString& path() const { return m_path; }
    std::optional<int> status() const { return m_status; }
    // The service's own code: "invalid_grant", "PGRST205", "42501", "over_request_rate_limit".
    const QString& code() const { return m_code; }
    const QString& serverMessage() const { return m_serverMessage; }
    QString description() const;
    // What a person is shown: the service's own message when it sent one, else a sentence for
    // the kind. Never the method, path, status or code, which mean nothing to them.
    QString personDescription() const;
    // The body of a non-2xx answer as received, for callers that read a service's own error
    // shape; empty otherwise. Never part of the description.
    const QByteArray& answerBody() const { return m_answerBody; }

    // The error of a non-2xx answer, from its status and JSON body (any shape, or none).
    static BackendError fromAnswer(QByteArray method, QString path, int status, const QByteArray& body);

private:
    BackendErrorKind m_kind;
    QByteArray m_method;
    QString m_path;
    std::optional<int> m_status;
    QString m_code;
    QString m_serverMessage;
    QByteArray m_answerBody;
    BackendTransportFailure m_transportFailure = BackendTransportFailure::none;
};

QString backendErrorKindName(BackendErrorKind kind);

} // namespace plumora
