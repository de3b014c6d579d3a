#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"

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

// Whole seconds toward zero; none for a value that is no number or does not fit 64 bits.
std::optional<qint64> secondsMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_number_integer()) {
        if (found->is_number_unsigned() &&
            found->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return found->get<qint64>();
    }
    if (found->is_number_float()) {
        const double value = std::trunc(found->get<double>());
        // 2^63 is the first double beyond the range.
        if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
            return std::nullopt;
        return qint64(value);
    }
    return std::nullopt;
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
    return StreamErrorFrame{*type, *error, textMember(payload, "limit_type"), textMember(payload, "tier"),
                            secondsMember(payload, "retry_after_seconds")};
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
