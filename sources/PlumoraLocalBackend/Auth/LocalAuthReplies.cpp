#include "PlumoraLocalBackend/Auth/LocalAuthReplies.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora::LocalAuthReplies {

LocalReply error(int status, const char* code, const QString& message)
{
    Json body = Json::object();
    body["code"] = status;
    body["error_code"] = code;
    body["msg"] = message;
    return LocalReply::json(body, status);
}

LocalReply invalidGrant(const QString& description)
{
    Json body = Json::object();
    body["error"] = "invalid_grant";
    body["error_description"] = description;
    return LocalReply::json(body, 400);
}

LocalReply weakPassword(int minimumLength)
{
    Json body = Json::object();
    body["code"] = 422;
    body["error_code"] = "weak_password";
    body["msg"] = QStringLiteral("Password should be at least %1 characters.").arg(minimumLength);
    body["weak_password"] = Json{{"reasons", Json::array({"length"})}};
    return LocalReply::json(body, 422);
}

LocalReply refusedToken(const QString& path, TokenProblem problem)
{
    if (path == QLatin1String("/rest/v1") || path.startsWith(QLatin1String("/rest/v1/"))) {
        Json body = Json::object();
        body["code"] = "PGRST301";
        body["message"] = problem == TokenProblem::invalid ? "JWSError JWSInvalidSignature" : "JWT expired";
        body["details"] = nullptr;
        body["hint"] = nullptr;
        return LocalReply::json(body, 401);
    }
    switch (problem) {
    case TokenProblem::expired:
        return error(401, "bad_jwt",
                     QStringLiteral("invalid JWT: unable to parse or verify signature, token has "
                                    "invalid claims: token is expired"));
    case TokenProblem::invalid:
        return error(401, "bad_jwt", QStringLiteral("invalid JWT: unable to parse or verify signature"));
    case TokenProblem::sessionEnded:
        break;
    }
    return error(401, "session_not_found",
                 QStringLiteral("Session from session_id claim in JWT does not exist"));
}

} // namespace plumora::LocalAuthReplies
