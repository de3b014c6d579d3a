#pragma once

#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraCore/Models/ComposioIntegration.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
struct BackendHttpReply;

// Why an integrations call failed.
struct ComposioServiceError : std::exception
{
    enum class Kind {
        server,      // refused, with the function's error code
        notSignedIn, // no backend, no session, a failed refresh, or refused again after it
        network,     // everything else: the connection, a status other than 200, an unreadable answer
        // The function has no integration service behind it (503 "unavailable"): a local
        // install, or a backend without the vendor's key.
        unavailable,
    };

    Kind kind = Kind::network;
    // The function's "error" code, for server.
    QString code;

    static ComposioServiceError server(QString code) { return {Kind::server, std::move(code)}; }
    static ComposioServiceError notSignedIn() { return {Kind::notSignedIn, {}}; }
    static ComposioServiceError network() { return {Kind::network, {}}; }
    static ComposioServiceError unavailable() { return {Kind::unavailable, {}}; }

    ComposioServiceError(Kind kind, QString code) : kind(kind), code(std::move(code)) {}
    const char* what() const noexcept override;
    bool operator==(const ComposioServiceError& other) const
    {
        return kind == other.kind && code == other.code;
    }

    static ComposioServiceError classify(std::exception_ptr error);
    // The journal's "error_kind": "not_signed_in", "network", "unavailable" or the server's code.
    QString errorKind() const;
};

// What one executed action answered. A failed action is a result, not an error.
struct ComposioToolExecutionResult
{
    bool successful = false;
    // The action's output as compact JSON text; "[truncated] " and the text when the function
    // cut it short.
    std::optional<QString> dataJSON;
    // The function's error word ("not_connected", "needs_reconnect", "bad_arguments", ...).
    std::optional<QString> error;

    bool operator==(const ComposioToolExecutionResult&) const = default;
};

// The user's cloud-app integrations through the backend's "composio" function: listing,
// connecting, status, disconnecting, the actions of a toolkit and running one. Slugs and ids go
// out exactly as given. The user's session authorises each call; a 401 refreshes it once and
// sends again. Main thread.
class SupabaseComposioService
{
public:
    static constexpr std::chrono::seconds requestTimeout{20};
    static constexpr auto badArguments = "bad_arguments";

    struct Connection
    {
        QUrl redirectURL;
        QString connectedAccountID;
    };

    // `client` may be null (no backend configured).
    explicit SupabaseComposioService(std::shared_ptr<BackendClient> client);

    QCoro::Task<std::vector<ComposioIntegration>> listIntegrations() const;
    QCoro::Task<Connection> connect(QString toolkit) const;
    // The account's status word as the function gives it.
    QCoro::Task<QString> connectionStatus(QString connectedAccountID) const;
    QCoro::Task<> disconnect(QString connectedAccountID) const;
    // The function's description of the toolkit's actions, as it is.
    QCoro::Task<Json> listActions(QString toolkit) const;
    // Runs the action with `argumentsJSON`, which must be a JSON object (blank counts as no
    // arguments). Arguments that are not are refused here with the error "bad_arguments", and
    // nothing is sent.
    QCoro::Task<ComposioToolExecutionResult> execute(QString toolkit, QString toolSlug,
                                                     QString argumentsJSON) const;

private:
    // The authorised call with `envelope`; the JSON body of its 200 answer.
    QCoro::Task<Json> invoke(Json envelope) const;

    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
