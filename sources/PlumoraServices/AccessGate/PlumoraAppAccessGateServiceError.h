#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <optional>

namespace plumora {

// A gate request that did not give an answer the program can use. what() is errorDescription().
class PlumoraAppAccessGateServiceError : public PlumoraError
{
public:
    enum class Kind { requestFailed, missingConfiguration, invalidResponse };

    static PlumoraAppAccessGateServiceError requestFailed(int statusCode, std::optional<QString> message);
    static PlumoraAppAccessGateServiceError missingConfiguration();
    static PlumoraAppAccessGateServiceError invalidResponse();

    Kind kind() const { return m_kind; }
    // For requestFailed: the reply's status and the server's "message".
    int statusCode() const { return m_statusCode; }
    const std::optional<QString>& message() const { return m_message; }
    QString errorDescription() const;

private:
    PlumoraAppAccessGateServiceError(Kind kind, int statusCode, std::optional<QString> message);
    static QString describe(Kind kind, int statusCode, const std::optional<QString>& message);

    Kind m_kind;
    int m_statusCode = 0;
    std::optional<QString> m_message;
};

// The request never got an HTTP answer: no connection, a dropped one, or no answer in time.
class AccessGateTransportError : public PlumoraError
{
public:
    explicit AccessGateTransportError(const QString& reason);
};

} // namespace plumora
