#include "PlumoraApp/Access/ProfileAuthError.h"

namespace plumora {

namespace {
QString profileAuthErrorText(ProfileAuthError::Kind kind, const QString& providerDisplayName)
{
    switch (kind) {
    case ProfileAuthError::Kind::oauthLaunchFailed:
        return QStringLiteral("Fablewisp couldn't open the ") + providerDisplayName +
               QStringLiteral(" auth flow. Check your default browser and try again.");
    case ProfileAuthError::Kind::invalidWeb3ReturnURL:
        return QStringLiteral(
            "Fablewisp couldn't build the Web3 callback URL. Check the app auth redirect configuration.");
    case ProfileAuthError::Kind::web3CallbackMismatch:
        return QStringLiteral("Fablewisp received a wallet callback for a different link request. Start Web3 "
                              "linking again from the Profile tab.");
    case ProfileAuthError::Kind::callbackTimedOut:
        return QStringLiteral(
            "Fablewisp couldn't finish signing in \u2014 the callback took too long. Check your "
            "connection and try again.");
    case ProfileAuthError::Kind::web3SignInNonceMismatch:
        return QStringLiteral(
            "Fablewisp received a Web3 sign-in callback for a different request. Start Web3 "
            "sign in again from the Profile tab.");
    }
    return {};
}
} // namespace

ProfileAuthError::ProfileAuthError(Kind kind, QString providerDisplayName)
    : PlumoraError(profileAuthErrorText(kind, providerDisplayName).toStdString()), m_kind(kind),
      m_providerDisplayName(std::move(providerDisplayName))
{
}

ProfileAuthError ProfileAuthError::oauthLaunchFailed(const QString& providerDisplayName)
{
    return ProfileAuthError(Kind::oauthLaunchFailed, providerDisplayName);
}

QString ProfileAuthError::errorDescription() const
{
    return profileAuthErrorText(m_kind, m_providerDisplayName);
}

} // namespace plumora
