#include "PlumoraApp/Account/ProfileAuthRequestKind.h"

namespace plumora {

QString providerDisplayName(PlumoraProfileOAuthProvider provider)
{
    switch (provider) {
    case PlumoraProfileOAuthProvider::discord:
        return QStringLiteral("Discord");
    case PlumoraProfileOAuthProvider::google:
        return QStringLiteral("Google");
    case PlumoraProfileOAuthProvider::x:
        break;
    }
    return QStringLiteral("X");
}

ProfileAuthRequestKind::ProfileAuthRequestKind(Case kind, PlumoraProfileAuthMode mode,
                                               PlumoraProfileOAuthProvider provider, QUuid identifier)
    : m_case(kind), m_mode(mode), m_provider(provider), m_identifier(identifier)
{
}

ProfileAuthRequestKind ProfileAuthRequestKind::credentials(PlumoraProfileAuthMode mode)
{
    return {Case::credentials, mode, PlumoraProfileOAuthProvider::discord, {}};
}

ProfileAuthRequestKind ProfileAuthRequestKind::oauthSignIn(PlumoraProfileOAuthProvider provider)
{
    return {Case::oauthSignIn, PlumoraProfileAuthMode::signIn, provider, {}};
}

ProfileAuthRequestKind ProfileAuthRequestKind::oauthLink(PlumoraProfileOAuthProvider provider)
{
    return {Case::oauthLink, PlumoraProfileAuthMode::signIn, provider, {}};
}

ProfileAuthRequestKind ProfileAuthRequestKind::web3SignIn(const QUuid& nonce)
{
    return {Case::web3SignIn, PlumoraProfileAuthMode::signIn, PlumoraProfileOAuthProvider::discord, nonce};
}

ProfileAuthRequestKind ProfileAuthRequestKind::web3Link(const QUuid& requestID)
{
    return {Case::web3Link, PlumoraProfileAuthMode::signIn, PlumoraProfileOAuthProvider::discord, requestID};
}

std::optional<PlumoraProfileOAuthProvider> ProfileAuthRequestKind::provider() const
{
    if (m_case == Case::oauthSignIn || m_case == Case::oauthLink)
        return m_provider;
    return std::nullopt;
}

std::optional<QUuid> ProfileAuthRequestKind::identifier() const
{
    if (m_case == Case::web3SignIn || m_case == Case::web3Link)
        return m_identifier;
    return std::nullopt;
}

// P of the texts: the provider's name for OAuth kinds, "Web3" for wallet kinds.
QString ProfileAuthRequestKind::displayName() const
{
    return provider() ? plumora::providerDisplayName(m_provider) : QStringLiteral("Web3");
}

std::optional<QString> ProfileAuthRequestKind::providerDisplayName() const
{
    if (m_case == Case::credentials)
        return std::nullopt;
    return displayName();
}

std::optional<QString> ProfileAuthRequestKind::pendingOAuthProviderID() const
{
    if (m_case == Case::credentials)
        return std::nullopt;
    if (provider())
        return rawValue(m_provider);
    return QStringLiteral("web3");
}

std::optional<QString> ProfileAuthRequestKind::launchProfileStatusMessage() const
{
    switch (m_case) {
    case Case::credentials:
        return std::nullopt;
    case Case::oauthSignIn:
        return QStringLiteral("Continue in your browser to finish ") + displayName() +
               QStringLiteral(" sign in.");
    case Case::oauthLink:
        return QStringLiteral("Continue in your browser to link ") + displayName() +
               QStringLiteral(" to this profile.");
    case Case::web3SignIn:
        return QStringLiteral("Continue in your browser to finish Web3 sign in.");
    case Case::web3Link:
        break;
    }
    return QStringLiteral("Continue in your browser to link a wallet to this profile.");
}

QString ProfileAuthRequestKind::launchStatusMessage() const
{
    switch (m_case) {
    case Case::credentials:
        return QStringLiteral("Fablewisp auth started");
    case Case::oauthSignIn:
        return displayName() + QStringLiteral(" sign in started");
    case Case::oauthLink:
        return displayName() + QStringLiteral(" link started");
    case Case::web3SignIn:
        return QStringLiteral("Web3 sign in started");
    case Case::web3Link:
        break;
    }
    return QStringLiteral("Web3 link started");
}

QString ProfileAuthRequestKind::launchFailureStatusMessage() const
{
    switch (m_case) {
    case Case::credentials:
        return QStringLiteral("Fablewisp couldn't start auth");
    case Case::oauthSignIn:
        return QStringLiteral("Fablewisp couldn't start ") + displayName() + QStringLiteral(" sign in");
    case Case::oauthLink:
        return QStringLiteral("Fablewisp couldn't start ") + displayName() + QStringLiteral(" link");
    case Case::web3SignIn:
        return QStringLiteral("Fablewisp couldn't start Web3 sign in");
    case Case::web3Link:
        break;
    }
    return QStringLiteral("Fablewisp couldn't start Web3 link");
}

QString ProfileAuthRequestKind::statusFailureMessage() const
{
    switch (m_case) {
    case Case::credentials:
        return m_mode == PlumoraProfileAuthMode::signIn
                   ? QStringLiteral("Fablewisp couldn't sign in")
                   : QStringLiteral("Fablewisp couldn't create the account");
    case Case::oauthSignIn:
        return QStringLiteral("Fablewisp couldn't finish ") + displayName() + QStringLiteral(" sign in");
    case Case::oauthLink:
        return QStringLiteral("Fablewisp couldn't finish ") + displayName() + QStringLiteral(" link");
    case Case::web3SignIn:
        return QStringLiteral("Fablewisp couldn't finish Web3 sign in");
    case Case::web3Link:
        break;
    }
    return QStringLiteral("Fablewisp couldn't finish Web3 link");
}

QString ProfileAuthRequestKind::profileTimeoutMessage() const
{
    const QString p = displayName();
    switch (m_case) {
    case Case::credentials:
        return m_mode == PlumoraProfileAuthMode::signIn
                   ? QStringLiteral("Supabase sign in timed out. Check the project's Auth logs and network "
                                    "status, then try again.")
                   : QStringLiteral("Supabase signup timed out while creating the account. Check Auth logs, "
                                    "SMTP delivery, and any auth hooks, then try again.");
    case Case::oauthSignIn:
        return p + QStringLiteral(" sign in timed out before Fablewisp received the callback. Check the ") +
               p +
               QStringLiteral(" provider settings, Supabase Auth logs, and callback URL, then try again.");
    case Case::oauthLink:
        return p + QStringLiteral(" linking timed out before Fablewisp received the callback. Check the ") +
               p +
               QStringLiteral(" provider settings, Supabase Auth logs, and callback URL, then try again.");
    case Case::web3SignIn:
        return QStringLiteral(
            "Web3 sign in timed out before Fablewisp received the callback. Check the hosted "
            "bridge deployment, Supabase Auth logs, and bridge logs, then try again.");
    case Case::web3Link:
        break;
    }
    return QStringLiteral(
        "Web3 linking timed out before Fablewisp received the wallet callback. Check the "
        "hosted bridge deployment, Supabase wallet-linking setup, and bridge logs, then try "
        "again.");
}

QString ProfileAuthRequestKind::callbackFailureStatusMessage() const
{
    switch (m_case) {
    case Case::credentials:
    case Case::oauthSignIn:
        return QStringLiteral("Fablewisp couldn't finish sign in");
    case Case::oauthLink:
        return QStringLiteral("Fablewisp couldn't finish ") + displayName() + QStringLiteral(" link");
    case Case::web3SignIn:
        return QStringLiteral("Fablewisp couldn't finish Web3 sign in");
    case Case::web3Link:
        break;
    }
    return QStringLiteral("Fablewisp couldn't finish Web3 link");
}

QString ProfileAuthRequestKind::callbackStatusMessage(const PlumoraUserProfile& profile) const
{
    switch (m_case) {
    case Case::oauthLink:
        return displayName() + QStringLiteral(" account linked");
    case Case::web3Link:
        return QStringLiteral("Web3 wallet linked");
    case Case::credentials:
    case Case::oauthSignIn:
    case Case::web3SignIn:
        break;
    }
    return QStringLiteral("Welcome, ") + profile.displayName;
}

std::optional<QString> ProfileAuthRequestKind::callbackProfileStatusMessage() const
{
    switch (m_case) {
    case Case::oauthLink:
        return displayName() + QStringLiteral(" account linked.");
    case Case::web3Link:
        return QStringLiteral("Web3 wallet linked.");
    case Case::credentials:
    case Case::oauthSignIn:
    case Case::web3SignIn:
        break;
    }
    return std::nullopt;
}

} // namespace plumora
