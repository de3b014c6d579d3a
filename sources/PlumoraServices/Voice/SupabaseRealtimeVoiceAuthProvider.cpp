#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"

namespace plumora {

namespace {

const QString providerCategory = QStringLiteral("voice");

// The reply's members; a missing required one, a wrong type or a variable that is not text
// makes the whole reply unreadable.
struct StartSessionResponse
{
    QString provider;
    QString signedURL;
    std::optional<int> expiresInSeconds;
    std::optional<QString> basePrompt;
    std::optional<std::map<QString, QString>> dynamicVariables;
};

std::optional<StartSessionResponse> decodeResponse(const QByteArray& body)
{
    const Json json = parseJsonOrDiscarded(body);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    try {
        StartSessionResponse response{.provider = readRequired<QString>(json, "provider"),
                                      .signedURL = readRequired<QString>(json, "signed_url"),
                                      .expiresInSeconds = readOptional<int>(json, "expires_in_seconds"),
                                      .basePrompt = readOptional<QString>(json, "base_prompt"),
                                      .dynamicVariables = std::nullopt};
        if (const auto variables = readOptional<Json>(json, "dynamic_variables")) {
            if (!variables->is_object())
                return std::nullopt;
            std::map<QString, QString> values;
            for (const auto& [name, value] : variables->items()) {
                if (!value.is_string())
                    return std::nullopt;
                values.emplace(QString::fromStdString(name),
                               QString::fromStdString(value.get<std::string>()));
            }
            response.dynamicVariables = std::move(values);
        }
        return response;
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

bool carriesRelayError(const BackendHttpReply& reply)
{
    for (const auto& [header, value] : reply.headers)
        if (header.compare("x-relay-error", Qt::CaseInsensitive) == 0 && value.trimmed() == "true")
            return true;
    return false;
}

} // namespace

RealtimeVoiceAuthProvider::~RealtimeVoiceAuthProvider() = default;

SupabaseRealtimeVoiceAuthProvider::SupabaseRealtimeVoiceAuthProvider(std::shared_ptr<BackendClient> client,
                                                                     PlumoraDiagnosticsStore* diagnostics)
    : m_client(std::move(client)), m_diagnostics(diagnostics)
{
}

QCoro::Task<RealtimeVoiceStartDescriptor>
SupabaseRealtimeVoiceAuthProvider::makeStartDescriptor(QString companionID, bool isOnboarding)
{
    const auto record = [this](PlumoraDiagnosticsLogLevel level, const char* message,
                               std::optional<DiagnosticsMetadata> metadata = std::nullopt) {
        if (m_diagnostics)
            m_diagnostics->record(level, providerCategory, QString::fromLatin1(message), metadata);
    };
    if (!m_client)
        throw RealtimeVoiceAuthError::unauthorized();
    // Kept alive across the awaits, whatever the owner does meanwhile.
    const std::shared_ptr<BackendClient> client = m_client;
    if (!client->session().isSignedIn()) {
        record(PlumoraDiagnosticsLogLevel::warning, "user_not_signed_in");
        throw RealtimeVoiceAuthError::unauthorized();
    }

    const Json body{{"companion_id", companionID.toStdString()},
                    {"intent", "start_session"},
                    {"is_onboarding", isOnboarding}};
    BackendHttpReply reply;
    try {
        reply = co_await client->send(BackendHttpRequest::json(
            "POST", QStringLiteral("/functions/v1/") + QLatin1String(functionName), body));
    } catch (const BackendError& error) {
        // The session could not be refreshed: nobody is signed in any more.
        if (error.path() == QLatin1String("/auth/v1/token") ||
            error.kind() == BackendErrorKind::notSignedIn) {
            record(PlumoraDiagnosticsLogLevel::warning, "user_not_signed_in");
            throw RealtimeVoiceAuthError::unauthorized();
        }
        if (const std::optional<int> status = error.status()) {
            record(PlumoraDiagnosticsLogLevel::error, "edge_function_invoke_failed",
                   DiagnosticsMetadata{{QStringLiteral("status"), QString::number(*status)}});
            throw RealtimeVoiceAuthError::classify(*status, error.answerBody());
        }
        record(PlumoraDiagnosticsLogLevel::error, "edge_function_invoke_failed");
        throw RealtimeVoiceAuthError::internalError();
    }
    if (carriesRelayError(reply)) {
        record(PlumoraDiagnosticsLogLevel::error, "edge_function_invoke_failed");
        throw RealtimeVoiceAuthError::providerUnavailable();
    }
    // Only a 200 carries a descriptor; another success status is the function's own mistake.
    if (reply.status != 200)
        throw RealtimeVoiceAuthError::internalError();
    std::optional<StartSessionResponse> response = decodeResponse(reply.body);
    if (!response) {
        record(PlumoraDiagnosticsLogLevel::error, "edge_function_invoke_failed");
        throw RealtimeVoiceAuthError::internalError();
    }
    const QUrl url(response->signedURL, QUrl::StrictMode);
    if (response->signedURL.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        record(PlumoraDiagnosticsLogLevel::warning, "invalid_signed_url");
        throw RealtimeVoiceAuthError::internalError();
    }
    co_return RealtimeVoiceStartDescriptor{.provider = std::move(response->provider),
                                           .signedURL = url,
                                           .expiresInSeconds = response->expiresInSeconds,
                                           .basePrompt = std::move(response->basePrompt),
                                           .dynamicVariables = std::move(response->dynamicVariables)};
}

} // namespace plumora
