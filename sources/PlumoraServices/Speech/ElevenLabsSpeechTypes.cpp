#include "PlumoraServices/Speech/ElevenLabsSpeechTypes.h"

namespace plumora {

ElevenLabsSpeechTransportError::ElevenLabsSpeechTransportError(const QString& reason)
    : PlumoraError(reason.toStdString())
{
}

namespace {

QString describeServiceError(ElevenLabsSpeechServiceError::Case errorCase, const QString& message,
                             std::int64_t retryAfterSeconds, const QString& limitType)
{
    using Case = ElevenLabsSpeechServiceError::Case;
    switch (errorCase) {
    case Case::requestFailed:
        return message;
    case Case::rateLimited: {
        // Whole minutes, rounded up, at least one.
        const std::int64_t minutes =
            std::max<std::int64_t>(1, retryAfterSeconds / 60 + (retryAfterSeconds % 60 > 0 ? 1 : 0));
        return QStringLiteral("Limit reached. Try again in %1 minute%2.")
            .arg(minutes)
            .arg(minutes >= 2 ? QStringLiteral("s") : QString());
    }
    case Case::creditLimitExceeded:
        return limitType == u"daily" ? QStringLiteral("Daily voice limit reached.")
                                     : QStringLiteral("Monthly voice limit reached.");
    case Case::missingAPIKey:
        return QStringLiteral("Missing ElevenLabs API key.");
    case Case::missingVoiceID:
        return QStringLiteral("The current companion has no ElevenLabs voice configured.");
    case Case::missingAuthenticatedSession:
        return QStringLiteral("Sign in to use companion voice.");
    case Case::invalidResponse:
        return QStringLiteral("ElevenLabs returned an empty audio response.");
    }
    return {};
}

} // namespace

ElevenLabsSpeechServiceError::ElevenLabsSpeechServiceError(Case errorCase, QString message,
                                                           std::int64_t retryAfterSeconds, QString limitType,
                                                           QString tier)
    : PlumoraError(describeServiceError(errorCase, message, retryAfterSeconds, limitType).toStdString()),
      m_case(errorCase), m_message(std::move(message)), m_retryAfterSeconds(retryAfterSeconds),
      m_limitType(std::move(limitType)), m_tier(std::move(tier))
{
}

QString ElevenLabsSpeechServiceError::description() const
{
    return describeServiceError(m_case, m_message, m_retryAfterSeconds, m_limitType);
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::requestFailed(QString message)
{
    return {Case::requestFailed, std::move(message), 0, {}, {}};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::rateLimited(std::int64_t retryAfterSeconds,
                                                                       QString limitType)
{
    return {Case::rateLimited, {}, retryAfterSeconds, std::move(limitType), {}};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::creditLimitExceeded(std::int64_t retryAfterSeconds,
                                                                               QString limitType,
                                                                               QString tier)
{
    return {Case::creditLimitExceeded, {}, retryAfterSeconds, std::move(limitType), std::move(tier)};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::missingAPIKey()
{
    return {Case::missingAPIKey, {}, 0, {}, {}};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::missingVoiceID()
{
    return {Case::missingVoiceID, {}, 0, {}, {}};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::missingAuthenticatedSession()
{
    return {Case::missingAuthenticatedSession, {}, 0, {}, {}};
}

ElevenLabsSpeechServiceError ElevenLabsSpeechServiceError::invalidResponse()
{
    return {Case::invalidResponse, {}, 0, {}, {}};
}

} // namespace plumora
