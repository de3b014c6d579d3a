#include "PlumoraServices/Backend/SupabaseComposioService.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/EdgeFunctionCall.h"

namespace plumora {

namespace {

Json composioEnvelope(const char* action)
{
    Json body = Json::object();
    body["action"] = action;
    return body;
}

// Decodes a reply record; anything unreadable is a network failure.
template <typename Read> auto composioDecoded(const Json& reply, Read read)
{
    try {
        return read(reply);
    } catch (const DecodeError&) {
        throw ComposioServiceError::network();
    } catch (const Json::exception&) {
        throw ComposioServiceError::network();
    }
}

ComposioIntegration composioIntegration(const Json& wire)
{
    requireObject(wire);
    ComposioIntegration value;
    value.slug = readRequired<QString>(wire, "slug");
    value.name = readRequired<QString>(wire, "name");
    value.description = readOptional<QString>(wire, "description").value_or(QString());
    if (const std::optional<QString> logo = readOptional<QString>(wire, "logoUrl")) {
        const QUrl url(*logo, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            value.logoURL = url;
    }
    std::optional<QString> status;
    const std::optional<Json> connection = readOptional<Json>(wire, "connection");
    if (connection) {
        value.connectedAccountID = readRequired<QString>(*connection, "id");
        status = readRequired<QString>(*connection, "status");
    }
    value.status = ComposioIntegration::statusFromWire(status);
    return value;
}

std::optional<QString> composioDataText(const Json& reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || data->is_null())
        return std::nullopt;
    if (data->is_object()) {
        const auto truncated = data->find("truncated");
        const auto text = data->find("text");
        if (truncated != data->end() && truncated->is_boolean() && truncated->get<bool>() &&
            text != data->end() && text->is_string())
            return QStringLiteral("[truncated] ") + QString::fromStdString(text->get<std::string>());
    }
    return QString::fromStdString(data->dump());
}

} // namespace

const char* ComposioServiceError::what() const noexcept
{
    switch (kind) {
    case Kind::server:
        return "the integrations function refused the call";
    case Kind::notSignedIn:
        return "not signed in";
    case Kind::unavailable:
        return "app integrations are not available";
    case Kind::network:
        break;
    }
    return "the integrations function could not be reached";
}

QString ComposioServiceError::errorKind() const
{
    switch (kind) {
    case Kind::server:
        return code;
    case Kind::notSignedIn:
        return QStringLiteral("not_signed_in");
    case Kind::unavailable:
        return QStringLiteral("unavailable");
    case Kind::network:
        break;
    }
    return QStringLiteral("network");
}

ComposioServiceError ComposioServiceError::classify(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ComposioServiceError& service) {
        return service;
    } catch (const BackendError& backend) {
        // A refusal names its reason in the body's "error"; without one it tells us nothing.
        if (backend.status() == 503 && backend.code() == QLatin1String("unavailable"))
            return unavailable();
        if (backend.status() && !backend.code().isEmpty())
            return server(backend.code());
    } catch (...) {
    }
    return network();
}

SupabaseComposioService::SupabaseComposioService(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Json> SupabaseComposioService::invoke(Json body) const
{
    if (EdgeFunctionCall::lacksSession(m_client))
        throw ComposioServiceError::notSignedIn();
    BackendHttpReply reply;
    try {
        reply = co_await EdgeFunctionCall::invoke(m_client, QStringLiteral("composio"),
                                                  QByteArray::fromStdString(body.dump()), "application/json");
    } catch (...) {
        if (EdgeFunctionCall::needsSignIn(std::current_exception()))
            throw ComposioServiceError::notSignedIn();
        throw ComposioServiceError::classify(std::current_exception());
    }
    if (reply.status != 200)
        throw ComposioServiceError::network();
    try {
        co_return parseJson(reply.body);
    } catch (const DecodeError&) {
        throw ComposioServiceError::network();
    }
}

QCoro::Task<std::vector<ComposioIntegration>> SupabaseComposioService::listIntegrations() const
{
    const Json reply = co_await invoke(composioEnvelope("list"));
    co_return composioDecoded(reply, [](const Json& value) {
        std::vector<ComposioIntegration> integrations;
        for (const Json& wire : readArray<Json>(value, "integrations"))
            integrations.push_back(composioIntegration(wire));
        return integrations;
    });
}

QCoro::Task<SupabaseComposioService::Connection> SupabaseComposioService::connect(QString toolkit) const
{
    Json body = composioEnvelope("connect");
    body["toolkit"] = toolkit.toStdString();
    const Json reply = co_await invoke(std::move(body));
    co_return composioDecoded(reply, [](const Json& value) {
        Connection connection;
        const QUrl url(readRequired<QString>(value, "redirectUrl"), QUrl::StrictMode);
        if (!url.isValid() || url.isRelative())
            throw ComposioServiceError::network();
        connection.redirectURL = url;
        connection.connectedAccountID = readRequired<QString>(value, "connectedAccountId");
        return connection;
    });
}

QCoro::Task<QString> SupabaseComposioService::connectionStatus(QString connectedAccountID) const
{
    Json body = composioEnvelope("status");
    body["connectedAccountId"] = connectedAccountID.toStdString();
    const Json reply = co_await invoke(std::move(body));
    co_return composioDecoded(reply,
                              [](const Json& value) { return readRequired<QString>(value, "status"); });
}

QCoro::Task<> SupabaseComposioService::disconnect(QString connectedAccountID) const
{
    Json body = composioEnvelope("disconnect");
    body["connectedAccountId"] = connectedAccountID.toStdString();
    const Json reply = co_await invoke(std::move(body));
    if (!composioDecoded(reply, [](const Json& value) { return readRequired<bool>(value, "ok"); }))
        throw ComposioServiceError::network();
}

QCoro::Task<Json> SupabaseComposioService::listActions(QString toolkit) const
{
    Json body = composioEnvelope("list_actions");
    body["toolkit"] = toolkit.toStdString();
    const Json reply = co_await invoke(std::move(body));
    co_return composioDecoded(reply, [](const Json& value) { return readRequired<Json>(value, "actions"); });
}

QCoro::Task<ComposioToolExecutionResult> SupabaseComposioService::execute(QString toolkit, QString toolSlug,
                                                                          QString argumentsJSON) const
{
    // The model's arguments are checked here: what does not parse as an object never reaches
    // the action, and no default stands in for it.
    Json arguments = Json::object();
    if (!argumentsJSON.trimmed().isEmpty()) {
        try {
            arguments = parseJson(argumentsJSON.toUtf8());
        } catch (const DecodeError&) {
            arguments = Json();
        }
        if (!arguments.is_object())
            co_return ComposioToolExecutionResult{false, std::nullopt, QString::fromLatin1(badArguments)};
    }
    Json body = composioEnvelope("execute");
    body["toolkit"] = toolkit.toStdString();
    body["toolSlug"] = toolSlug.toStdString();
    body["arguments"] = arguments;
    const Json reply = co_await invoke(std::move(body));
    co_return composioDecoded(reply, [](const Json& value) {
        ComposioToolExecutionResult result;
        result.successful = readRequired<bool>(value, "successful");
        result.error = readOptional<QString>(value, "error");
        result.dataJSON = composioDataText(value);
        return result;
    });
}

} // namespace plumora
