#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/WireNumbers.h"

#include <cmath>
#include <limits>

namespace plumora {

namespace {

std::optional<QString> textMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// A month and a day: the longest wait a credit limit names (a monthly allowance).
constexpr qint64 longestRetrySeconds = 32LL * 24 * 3600;

// Whole seconds toward zero, held to [0, longestRetrySeconds]; none for a value that is no number.
std::optional<qint64> secondsMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    return clampedWireInteger(*found, 0, longestRetrySeconds);
}

} // namespace

std::optional<StreamErrorFrame> StreamErrorFrame::decode(const Json& payload)
{
    if (!payload.is_object())
        return std::nullopt;
    const auto type = textMember(payload, "type");
    const auto error = textMember(payload, "error");
    if (!type || !error)
        return std::nullopt;
    return StreamErrorFrame{*type,
                            *error,
                            textMember(payload, "limit_type"),
                            textMember(payload, "tier"),
                            secondsMember(payload, "retry_after_seconds"),
                            textMember(payload, "message")};
}

std::optional<ClientToolCallFrame> ClientToolCallFrame::decode(const Json& payload)
{
    if (!payload.is_object())
        return std::nullopt;
    auto type = textMember(payload, "type");
    auto id = textMember(payload, "tool_call_id");
    auto name = textMember(payload, "name");
    auto arguments = textMember(payload, "arguments");
    if (!type || !id || !name || !arguments)
        return std::nullopt;
    return ClientToolCallFrame{std::move(*type), std::move(*id), std::move(*name), std::move(*arguments)};
}

CompanionConversationServiceError::CompanionConversationServiceError(Kind kind, QString description)
    : PlumoraError(description.toStdString()), m_kind(kind), m_description(std::move(description))
{
}

CompanionConversationServiceError CompanionConversationServiceError::requestFailed(QString message)
{
    return CompanionConversationServiceError(Kind::requestFailed, std::move(message));
}

CompanionConversationServiceError CompanionConversationServiceError::rateLimited(qint64 retryAfterSeconds,
                                                                                 RateLimitType limitType)
{
    CompanionConversationServiceError error(
        Kind::rateLimited, CompanionChatStreamErrors::rateLimitDescription(retryAfterSeconds));
    error.m_retryAfterSeconds = retryAfterSeconds;
    error.m_rateLimitType = limitType;
    return error;
}

CompanionConversationServiceError
CompanionConversationServiceError::creditLimitExceeded(qint64 retryAfterSeconds, CreditLimitType limitType,
                                                       QString tier)
{
    CompanionConversationServiceError error(Kind::creditLimitExceeded,
                                            limitType == CreditLimitType::monthly
                                                ? QStringLiteral("Monthly chat limit reached.")
                                                : QStringLiteral("Daily chat limit reached."));
    error.m_retryAfterSeconds = retryAfterSeconds;
    error.m_creditLimitType = limitType;
    error.m_tier = std::move(tier);
    return error;
}

CompanionConversationServiceError CompanionConversationServiceError::missingAuthenticatedSession()
{
    return CompanionConversationServiceError(Kind::missingAuthenticatedSession,
                                             QStringLiteral("Sign in to use companion chat."));
}

CompanionConversationServiceError CompanionConversationServiceError::invalidResponse()
{
    return CompanionConversationServiceError(Kind::invalidResponse,
                                             QStringLiteral("The companion response was empty."));
}

CompanionConversationServiceError CompanionConversationServiceError::networkUnavailable()
{
    return CompanionConversationServiceError(
        Kind::networkUnavailable,
        QStringLiteral("The network dropped, so that message wasn't sent. Try again?"));
}

CompanionConversationServiceError CompanionConversationServiceError::modelUnavailable(QString message)
{
    return CompanionConversationServiceError(Kind::modelUnavailable, std::move(message));
}

bool CompanionConversationServiceError::operator==(const CompanionConversationServiceError& other) const
{
    return m_kind == other.m_kind && m_description == other.m_description &&
           m_retryAfterSeconds == other.m_retryAfterSeconds && m_rateLimitType == other.m_rateLimitType &&
           m_creditLimitType == other.m_creditLimitType && m_tier == other.m_tier;
}

namespace CompanionChatStreamErrors {

CompanionConversationServiceError serviceError(const StreamErrorFrame& frame)
{
    using Error = CompanionConversationServiceError;
    if (frame.error == QLatin1String(StreamErrorFrame::chatModelFailed))
        return Error::requestFailed(frame.message.value_or(QStringLiteral("The chat model failed.")));
    if (frame.error == QLatin1String(StreamErrorFrame::chatModelUnavailable))
        return Error::modelUnavailable(
            frame.message.value_or(QStringLiteral("No chat model answers on this computer.")));
    if (frame.error == QLatin1String("credit_limit_exceeded")) {
        const auto type = frame.limitType == QStringLiteral("monthly") ? Error::CreditLimitType::monthly
                                                                       : Error::CreditLimitType::daily;
        return Error::creditLimitExceeded(frame.retryAfterSeconds.value_or(3600), type,
                                          frame.tier.value_or(QStringLiteral("free")));
    }
    auto type = Error::RateLimitType::unknown;
    if (frame.limitType == QStringLiteral("minute"))
        type = Error::RateLimitType::minute;
    else if (frame.limitType == QStringLiteral("day"))
        type = Error::RateLimitType::day;
    return Error::rateLimited(frame.retryAfterSeconds.value_or(60), type);
}

QString rateLimitDescription(qint64 retryAfterSeconds)
{
    const double minutes = std::ceil(double(retryAfterSeconds) / 60.0);
    const bool plural = minutes >= 2;
    const qint64 shown = plural ? qint64(std::min(minutes, 9.2e18)) : 1;
    return QStringLiteral("Limit reached. Try again in %1 minute%2.").arg(shown).arg(plural ? "s" : "");
}

} // namespace CompanionChatStreamErrors

} // namespace plumora
