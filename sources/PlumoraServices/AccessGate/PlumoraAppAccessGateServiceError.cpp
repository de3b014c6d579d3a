#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServiceError.h"

namespace plumora {

PlumoraAppAccessGateServiceError::PlumoraAppAccessGateServiceError(Kind kind, int statusCode,
                                                                   std::optional<QString> message)
    : PlumoraError(describe(kind, statusCode, message).toStdString()), m_kind(kind), m_statusCode(statusCode),
      m_message(std::move(message))
{
}

PlumoraAppAccessGateServiceError
PlumoraAppAccessGateServiceError::requestFailed(int statusCode, std::optional<QString> message)
{
    return {Kind::requestFailed, statusCode, std::move(message)};
}

PlumoraAppAccessGateServiceError PlumoraAppAccessGateServiceError::missingConfiguration()
{
    return {Kind::missingConfiguration, 0, std::nullopt};
}

PlumoraAppAccessGateServiceError PlumoraAppAccessGateServiceError::invalidResponse()
{
    return {Kind::invalidResponse, 0, std::nullopt};
}

QString PlumoraAppAccessGateServiceError::errorDescription() const
{
    return describe(m_kind, m_statusCode, m_message);
}

QString PlumoraAppAccessGateServiceError::describe(Kind kind, int statusCode,
                                                   const std::optional<QString>& message)
{
    switch (kind) {
    case Kind::requestFailed:
        if (message && !message->isEmpty())
            return *message;
        return QStringLiteral("Fablewisp couldn't complete the birthday check right now (HTTP ") +
               QString::number(statusCode) + QStringLiteral(").");
    case Kind::missingConfiguration:
        return QStringLiteral(
            "K-ID onboarding is enabled, but no Fablewisp backend age-gate endpoint is configured.");
    case Kind::invalidResponse:
        break;
    }
    return QStringLiteral("Fablewisp couldn't read the app-access response from the onboarding service.");
}

AccessGateTransportError::AccessGateTransportError(const QString& reason) : PlumoraError(reason.toStdString())
{
}

} // namespace plumora
