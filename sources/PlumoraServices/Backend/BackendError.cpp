#include "PlumoraServices/Backend/BackendError.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

constexpr qsizetype maximumServerMessageLength = 300;

QString describe(BackendErrorKind kind, const QByteArray& method, const QString& path,
                 std::optional<int> status, const QString& code, const QString& message)
{
    QString text = QString::fromLatin1(method) + u' ' + path + QStringLiteral(": ");
    if (status)
        text += QStringLiteral("HTTP %1").arg(*status);
    else
        text += backendErrorKindName(kind);
    // Our own failures carry no service code; the kind's name already says it.
    if (!code.isEmpty())
        text += QStringLiteral(" (") + code + u')';
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return text;
}

// One line of bounded length: a server message may be long or span lines.
QString tidyMessage(QString message)
{
    message = message.simplified();
    if (message.size() > maximumServerMessageLength)
        message = message.left(maximumServerMessageLength) + QStringLiteral("…");
    return message;
}

QString textMember(const Json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

bool isRefusedRefresh(const QString& code)
{
    return code == QLatin1String("invalid_grant") || code == QLatin1String("refresh_token_not_found") ||
           code == QLatin1String("refresh_token_already_used");
}

BackendErrorKind kindForStatus(int status, const QString& code, const QString& embeddedStatus)
{
    if (isRefusedRefresh(code) && (status == 400 || status == 401))
        return BackendErrorKind::invalidGrant;
    switch (status) {
    case 400:
        // The storage service answers with 400 and its own status in the body.
        if (embeddedStatus == QLatin1String("404"))
            return BackendErrorKind::notFound;
        if (embeddedStatus == QLatin1String("403"))
            return BackendErrorKind::forbidden;
        if (embeddedStatus == QLatin1String("409"))
            return BackendErrorKind::conflict;
        return BackendErrorKind::invalidRequest;
    case 422:
        return BackendErrorKind::invalidRequest;
    case 401:
        return BackendErrorKind::unauthorized;
    case 403:
        return BackendErrorKind::forbidden;
    case 404:
        return BackendErrorKind::notFound;
    case 409:
        return BackendErrorKind::conflict;
    case 429:
        return BackendErrorKind::rateLimited;
    case 408:
    case 504:
        return BackendErrorKind::timedOut;
    default:
        break;
    }
    return BackendErrorKind::serverFailure;
}

} // namespace

BackendError::BackendError(BackendErrorKind kind, QByteArray method, QString path, std::optional<int> status,
                           QString code, QString serverMessage)
    : PlumoraError(describe(kind, method, path, status, code, serverMessage).toStdString()), m_kind(kind),
      m_method(std::move(method)), m_path(std::move(path)), m_status(status), m_code(std::move(code)),
      m_serverMessage(std::move(serverMessage))
{
}

QString BackendError::description() const
{
    return QString::fromStdString(what());
}

QString BackendError::personDescription() const
{
    // Our own failures keep their detail for the journal; only the service's words are its own.
    if (m_status && !m_serverMessage.isEmpty())
        return m_serverMessage;
    switch (m_kind) {
    case BackendErrorKind::missingConfiguration:
        return QStringLiteral("Fablewisp has no backend configured.");
    case BackendErrorKind::notSignedIn:
    case BackendErrorKind::invalidGrant:
        return QStringLiteral("Your sign-in has ended. Sign in again.");
    case BackendErrorKind::network:
    case BackendErrorKind::connectionLost:
        return QStringLiteral("Fablewisp couldn't reach the server. Check your connection and try again.");
    case BackendErrorKind::timedOut:
        return QStringLiteral("The server took too long to answer. Try again.");
    case BackendErrorKind::rateLimited:
        return QStringLiteral("Too many attempts. Wait a moment and try again.");
    case BackendErrorKind::malformedReply:
        return QStringLiteral("The server sent an answer Fablewisp couldn't read.");
    case BackendErrorKind::invalidRequest:
    case BackendErrorKind::unauthorized:
    case BackendErrorKind::forbidden:
    case BackendErrorKind::notFound:
    case BackendErrorKind::conflict:
        return QStringLiteral("The server refused the request.");
    case BackendErrorKind::serverFailure:
        break;
    }
    return QStringLiteral("Something went wrong on the server. Try again later.");
}

BackendError BackendError::transport(QByteArray method, QString path, BackendTransportFailure failure,
                                     QString message)
{
    BackendError error(BackendErrorKind::network, std::move(method), std::move(path), std::nullopt, {},
                       std::move(message));
    error.m_transportFailure = failure;
    return error;
}

BackendError BackendError::fromAnswer(QByteArray method, QString path, int status, const QByteArray& body)
{
    QString code;
    QString message;
    QString embeddedStatus;
    Json json;
    try {
        json = parseJson(body);
    } catch (const std::exception&) {
        json = Json();
    }
    if (json.is_object()) {
        // The auth service writes "error_code" and "msg" (older ones "error" and
        // "error_description"); the REST service "code" and "message"; storage "error",
        // "message" and its own "statusCode".
        for (const char* key : {"error_code", "code", "error"}) {
            code = textMember(json, key);
            if (!code.isEmpty())
                break;
        }
        for (const char* key : {"msg", "message", "error_description"}) {
            message = textMember(json, key);
            if (!message.isEmpty())
                break;
        }
        embeddedStatus = textMember(json, "statusCode");
    }
    const BackendErrorKind kind = kindForStatus(status, code, embeddedStatus);
    BackendError error(kind, std::move(method), std::move(path), status, tidyMessage(code),
                       tidyMessage(message));
    error.m_answerBody = body;
    return error;
}

QString backendErrorKindName(BackendErrorKind kind)
{
    switch (kind) {
    case BackendErrorKind::missingConfiguration:
        return QStringLiteral("backend not configured");
    case BackendErrorKind::notSignedIn:
        return QStringLiteral("not signed in");
    case BackendErrorKind::network:
        return QStringLiteral("network error");
    case BackendErrorKind::connectionLost:
        return QStringLiteral("connection lost");
    case BackendErrorKind::timedOut:
        return QStringLiteral("timed out");
    case BackendErrorKind::malformedReply:
        return QStringLiteral("malformed reply");
    case BackendErrorKind::invalidRequest:
        return QStringLiteral("invalid request");
    case BackendErrorKind::invalidGrant:
        return QStringLiteral("session refused");
    case BackendErrorKind::unauthorized:
        return QStringLiteral("unauthorized");
    case BackendErrorKind::forbidden:
        return QStringLiteral("forbidden");
    case BackendErrorKind::notFound:
        return QStringLiteral("not found");
    case BackendErrorKind::conflict:
        return QStringLiteral("conflict");
    case BackendErrorKind::rateLimited:
        return QStringLiteral("rate limited");
    case BackendErrorKind::serverFailure:
        return QStringLiteral("server failure");
    }
    return {};
}

} // namespace plumora
