#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QString>

#include <optional>

namespace plumora {

// A frame of the chat stream that reports a limit, or a chat model that failed mid-reply:
// "type" and "error" are required strings.
struct StreamErrorFrame
{
    // The two errors that are no limit, both the local backend's: its chat model failed, or no
    // chat model answers at all; "message" says how. The hosted function sends only limits.
    static constexpr const char* chatModelFailed = "chat_model_failed";
    static constexpr const char* chatModelUnavailable = "chat_model_unavailable";

    QString type;
    QString error;
    std::optional<QString> limitType;
    std::optional<QString> tier;
    // A number with a fraction is cut toward zero; any other type, or a number beyond 64 bits,
    // reads as absent.
    std::optional<qint64> retryAfterSeconds;
    std::optional<QString> message;

    bool operator==(const StreamErrorFrame&) const = default;
    // None unless the payload is an object with "type" and "error" as strings.
    static std::optional<StreamErrorFrame> decode(const Json& payload);
};

// A frame asking the client to run a tool; all four members are required strings. `arguments`
// is the arguments object written as text, passed on unchanged.
struct ClientToolCallFrame
{
    QString type;
    QString toolCallID;
    QString name;
    QString arguments;

    bool operator==(const ClientToolCallFrame&) const = default;
    static std::optional<ClientToolCallFrame> decode(const Json& payload);
};

// How one reply stopped at a tool call: the frame and every token read before it, joined.
struct ClientToolCallPending
{
    ClientToolCallFrame frame;
    QString precedingText;

    bool operator==(const ClientToolCallPending&) const = default;
};

// One event of a streamed reply, in arrival order.
struct CompanionStreamEvent
{
    enum class Kind { token, toolStarted, toolFinished };

    Kind kind = Kind::token;
    // The text piece of a token; the tool's name otherwise.
    QString text;
    // Whether the tool succeeded (toolFinished only).
    bool success = false;

    static CompanionStreamEvent token(QString text) { return {Kind::token, std::move(text), false}; }
    static CompanionStreamEvent toolStarted(QString name)
    {
        return {Kind::toolStarted, std::move(name), false};
    }
    static CompanionStreamEvent toolFinished(QString name, bool success)
    {
        return {Kind::toolFinished, std::move(name), success};
    }
    bool operator==(const CompanionStreamEvent&) const = default;
};

// The conversation service's failures, each with the sentence the user may be shown
// (`errorDescription`). Transport failures are not among them: the turn ends with the
// BackendError itself.
class CompanionConversationServiceError : public PlumoraError
{
public:
    enum class Kind {
        requestFailed,
        rateLimited,
        creditLimitExceeded,
        missingAuthenticatedSession,
        invalidResponse,
        networkUnavailable,
        // No chat model answers; the description says how to set one up.
        modelUnavailable
    };
    enum class RateLimitType { minute, day, unknown };
    enum class CreditLimitType { daily, monthly };

    static CompanionConversationServiceError requestFailed(QString message);
    static CompanionConversationServiceError rateLimited(qint64 retryAfterSeconds, RateLimitType limitType);
    static CompanionConversationServiceError creditLimitExceeded(qint64 retryAfterSeconds,
                                                                 CreditLimitType limitType, QString tier);
    static CompanionConversationServiceError missingAuthenticatedSession();
    static CompanionConversationServiceError invalidResponse();
    static CompanionConversationServiceError networkUnavailable();
    static CompanionConversationServiceError modelUnavailable(QString message);

    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return m_description; }
    // Rate and credit limits only.
    qint64 retryAfterSeconds() const { return m_retryAfterSeconds; }
    RateLimitType rateLimitType() const { return m_rateLimitType; }
    CreditLimitType creditLimitType() const { return m_creditLimitType; }
    const QString& tier() const { return m_tier; }

    // The same case and values.
    bool operator==(const CompanionConversationServiceError& other) const;

private:
    CompanionConversationServiceError(Kind kind, QString description);

    Kind m_kind;
    QString m_description;
    qint64 m_retryAfterSeconds = 0;
    RateLimitType m_rateLimitType = RateLimitType::unknown;
    CreditLimitType m_creditLimitType = CreditLimitType::daily;
    QString m_tier;
};

namespace CompanionChatStreamErrors {
// The error an error frame stands for: a failed chat model as a failed request with its
// message, a missing one as an unavailable model with its message, a used-up credit, else a
// rate limit.
CompanionConversationServiceError serviceError(const StreamErrorFrame& frame);
// "Limit reached. Try again in N minute(s).": the seconds in minutes rounded up, at least 1.
QString rateLimitDescription(qint64 retryAfterSeconds);
} // namespace CompanionChatStreamErrors

} // namespace plumora
