#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace plumora {

// A failure below the service's own errors: the connection could not be made or dropped, or
// a limit on the clock passed. Passed to callers unchanged and never remembered.
class ElevenLabsSpeechTransportError : public PlumoraError
{
public:
    explicit ElevenLabsSpeechTransportError(const QString& reason);
};

// Timed speech: audio with a start and end time per character (JSON reply), or audio only.
// Chooses the endpoint, the reply format, the cache file type and whether failures back off.
enum class ElevenLabsSpeechRequestKind { timed, audio };
PLUMORA_JSON_TEXT_ENUM(ElevenLabsSpeechRequestKind, {ElevenLabsSpeechRequestKind::timed, "timed"},
                       {ElevenLabsSpeechRequestKind::audio, "audio"})

// The resolved vendor settings of the direct route.
struct ElevenLabsSpeechRuntimeConfig
{
    QString apiKey;      // sent in "xi-api-key"; never logged
    QString speechModel; // used when the options name no model
    QUrl baseURL;        // the vendor's API root; request paths are appended to it

    friend bool operator==(const ElevenLabsSpeechRuntimeConfig&,
                           const ElevenLabsSpeechRuntimeConfig&) = default;
};

enum class ElevenLabsSpeechCachePolicy { enabled, disabled };

// One line of timed speech.
struct ElevenLabsTimedSpeech
{
    QByteArray audioData;
    std::optional<CompanionTimedTextAlignment> alignment;
    // The alignment of the text after the vendor's normalisation; preferred when valid.
    std::optional<CompanionTimedTextAlignment> normalizedAlignment;

    friend bool operator==(const ElevenLabsTimedSpeech&, const ElevenLabsTimedSpeech&) = default;
};

// A failure of the speech service. Its description is the sentence the user sees.
class ElevenLabsSpeechServiceError : public PlumoraError
{
public:
    enum class Case {
        requestFailed,
        rateLimited,
        creditLimitExceeded,
        missingAPIKey,
        missingVoiceID,
        missingAuthenticatedSession,
        invalidResponse,
    };

    static ElevenLabsSpeechServiceError requestFailed(QString message);
    static ElevenLabsSpeechServiceError rateLimited(std::int64_t retryAfterSeconds, QString limitType);
    static ElevenLabsSpeechServiceError creditLimitExceeded(std::int64_t retryAfterSeconds, QString limitType,
                                                            QString tier);
    static ElevenLabsSpeechServiceError missingAPIKey();
    static ElevenLabsSpeechServiceError missingVoiceID();
    static ElevenLabsSpeechServiceError missingAuthenticatedSession();
    static ElevenLabsSpeechServiceError invalidResponse();

    Case errorCase() const { return m_case; }
    const QString& message() const { return m_message; }
    std::int64_t retryAfterSeconds() const { return m_retryAfterSeconds; }
    const QString& limitType() const { return m_limitType; }
    const QString& tier() const { return m_tier; }
    // "Limit reached. Try again in 2 minutes.", "Daily voice limit reached.", ...
    QString description() const;

    // The same case with equal payloads.
    friend bool operator==(const ElevenLabsSpeechServiceError& left,
                           const ElevenLabsSpeechServiceError& right)
    {
        return left.m_case == right.m_case && left.m_message == right.m_message &&
               left.m_retryAfterSeconds == right.m_retryAfterSeconds &&
               left.m_limitType == right.m_limitType && left.m_tier == right.m_tier;
    }

private:
    ElevenLabsSpeechServiceError(Case errorCase, QString message, std::int64_t retryAfterSeconds,
                                 QString limitType, QString tier);

    Case m_case;
    QString m_message;
    std::int64_t m_retryAfterSeconds = 0;
    QString m_limitType;
    QString m_tier;
};

// A timed failure remembered for its request, until `expiresAt`.
struct ElevenLabsTimedFailureBackoffEntry
{
    ElevenLabsSpeechServiceError error;
    QDateTime expiresAt;
};

} // namespace plumora
