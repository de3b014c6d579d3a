#include "PlumoraServices/Speech/ElevenLabsBackendExchange.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

namespace plumora {

ElevenLabsBackendExchange::ElevenLabsBackendExchange(Parts parts)
    : m_client(std::move(parts.client)), m_speaksSignedOut(parts.speaksSignedOut),
      m_diagnostics(parts.diagnostics)
{
}

QCoro::Task<> ElevenLabsBackendExchange::requireSession(QString surface)
{
    if (!m_client)
        throw ElevenLabsSpeechServiceError::missingAuthenticatedSession();
    if (m_speaksSignedOut)
        co_return;
    bool signedIn = false;
    try {
        signedIn = (co_await m_client->session().validAccessToken()).has_value();
    } catch (const std::exception&) {
        signedIn = false;
    }
    if (!signedIn) {
        if (m_diagnostics)
            m_diagnostics->record(surface == QLatin1String(ElevenLabsSpeechService::onboardingSurface)
                                      ? PlumoraDiagnosticsLogLevel::info
                                      : PlumoraDiagnosticsLogLevel::warning,
                                  QString::fromLatin1(ElevenLabsSpeechService::diagnosticsCategory),
                                  QStringLiteral("auth_session_unavailable"));
        throw ElevenLabsSpeechServiceError::missingAuthenticatedSession();
    }
}

QCoro::Task<QByteArray> ElevenLabsBackendExchange::invoke(Json body)
{
    std::shared_ptr<BackendClient> client = m_client;
    try {
        co_return co_await client->invokeFunctionForBytes(QStringLiteral("ai-tts"), std::move(body));
    } catch (const BackendError& error) {
        if (error.status())
            throw ElevenLabsSpeechRequests::aiTTSFailure(*error.status(), error.answerBody());
        if (error.code() == QLatin1String(BackendClient::relayErrorCode))
            throw ElevenLabsSpeechServiceError::requestFailed(error.description());
        if (error.kind() == BackendErrorKind::notSignedIn)
            throw ElevenLabsSpeechServiceError::missingAuthenticatedSession();
        throw;
    }
}

} // namespace plumora
