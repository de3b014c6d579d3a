#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"

namespace plumora {

namespace {

// The refusal body a failed call may carry; every member may be missing.
struct ErrorBody
{
    std::optional<QString> code;
    std::optional<int> retryAfterSeconds;
};

std::optional<ErrorBody> errorBodyOf(const QByteArray& body)
{
    const Json json = parseJsonOrDiscarded(body);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    try {
        (void)readOptional<QString>(json, "error");
        return ErrorBody{.code = readOptional<QString>(json, "code"),
                         .retryAfterSeconds = readOptional<int>(json, "retry_after_seconds")};
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

} // namespace

RealtimeVoiceAuthError RealtimeVoiceAuthError::classify(int status, const QByteArray& body)
{
    const std::optional<ErrorBody> error = errorBodyOf(body);
    const std::optional<int> retry = error ? error->retryAfterSeconds : std::nullopt;
    const std::optional<QString> code = error ? error->code : std::nullopt;
    if (status == 429) {
        if (!error)
            return rateLimited(std::nullopt);
        if (code == QLatin1String("credit_limited"))
            return creditLimited(retry);
        return rateLimited(retry);
    }
    if (status == 401)
        return unauthorized();
    if (status >= 500 && status <= 599)
        return providerUnavailable();
    if (!code)
        return internalError();
    if (*code == QLatin1String("unauthorized"))
        return unauthorized();
    if (*code == QLatin1String("provider_unavailable"))
        return providerUnavailable();
    if (*code == QLatin1String("rate_limited"))
        return rateLimited(retry);
    if (*code == QLatin1String("credit_limited"))
        return creditLimited(retry);
    return internalError();
}

QString RealtimeVoiceAuthError::errorDescription() const
{
    // A day's allowance is 86400 seconds; a longer wait means the month's is spent.
    constexpr int secondsPerDay = 86400;
    switch (m_kind) {
    case Kind::rateLimited:
        if (m_retryAfter)
            return QStringLiteral("Voice is busy right now. Try again in %1s.").arg(*m_retryAfter);
        return QStringLiteral("Voice is busy right now. Try again shortly.");
    case Kind::creditLimited:
        if (m_retryAfter && *m_retryAfter > secondsPerDay)
            return QStringLiteral("You've used all your voice time for this month. It refreshes next month.");
        return QStringLiteral("You've used all your voice time for today. It refreshes tomorrow.");
    case Kind::unauthorized:
        return QStringLiteral("You need to be signed in to start a voice session.");
    case Kind::providerUnavailable:
        return QStringLiteral("Voice isn't available right now. Try again in a moment.");
    case Kind::internalError:
        break;
    }
    return QStringLiteral("Couldn't start a voice session. Try again.");
}

const char* RealtimeVoiceAuthError::what() const noexcept
{
    switch (m_kind) {
    case Kind::rateLimited:
        return "voice start refused: rate limited";
    case Kind::creditLimited:
        return "voice start refused: no voice time left";
    case Kind::unauthorized:
        return "voice start refused: not signed in";
    case Kind::providerUnavailable:
        return "voice provider unavailable";
    case Kind::internalError:
        break;
    }
    return "voice start failed";
}

} // namespace plumora
