#include "PlumoraPlatformKit/WebAuth/WebAuthSession.h"

namespace plumora {

namespace {

QString fixedDescription(WebAuthSessionError::Kind kind)
{
    switch (kind) {
    case WebAuthSessionError::Kind::failedToStart:
        return QStringLiteral("The sign-in window could not be opened.");
    case WebAuthSessionError::Kind::cancelled:
        return QStringLiteral("The sign-in window was closed.");
    case WebAuthSessionError::Kind::noCallback:
        return QStringLiteral("The sign-in window closed without returning to Fablewisp.");
    case WebAuthSessionError::Kind::failed:
        break;
    }
    return QStringLiteral("The sign-in window failed.");
}

} // namespace

WebAuthSessionError::WebAuthSessionError(Kind kind, const QString& message)
    : PlumoraError((message.isEmpty() ? fixedDescription(kind) : message).toStdString()), m_kind(kind),
      m_message(message)
{
}

QString WebAuthSessionError::description() const
{
    return m_message.isEmpty() ? fixedDescription(m_kind) : m_message;
}

} // namespace plumora
