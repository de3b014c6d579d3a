#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace plumora {

// Why no start descriptor could be had, each reason with the sentence a person is shown.
class RealtimeVoiceAuthError : public std::exception
{
public:
    enum class Kind { rateLimited, creditLimited, unauthorized, providerUnavailable, internalError };

    static RealtimeVoiceAuthError rateLimited(std::optional<int> retryAfter)
    {
        return {Kind::rateLimited, retryAfter};
    }
    static RealtimeVoiceAuthError creditLimited(std::optional<int> retryAfter)
    {
        return {Kind::creditLimited, retryAfter};
    }
    static RealtimeVoiceAuthError unauthorized() { return {Kind::unauthorized, std::nullopt}; }
    static RealtimeVoiceAuthError providerUnavailable() { return {Kind::providerUnavailable, std::nullopt}; }
    static RealtimeVoiceAuthError internalError() { return {Kind::internalError, std::nullopt}; }

    // A failed call's status and body, the status rules before the body's code.
    static RealtimeVoiceAuthError classify(int status, const QByteArray& body);

    Kind kind() const { return m_kind; }
    // Seconds until another try, for the rate and credit cases.
    std::optional<int> retryAfter() const { return m_retryAfter; }
    // Never empty.
    QString errorDescription() const;
    const char* what() const noexcept override;

    bool operator==(const RealtimeVoiceAuthError& other) const
    {
        return m_kind == other.m_kind && m_retryAfter == other.m_retryAfter;
    }

private:
    RealtimeVoiceAuthError(Kind kind, std::optional<int> retryAfter) : m_kind(kind), m_retryAfter(retryAfter)
    {
    }

    Kind m_kind;
    std::optional<int> m_retryAfter;
};

} // namespace plumora
