#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// What a running sign-in request is: e-mail and password, an OAuth provider sign-in or link, a
// wallet sign-in (its nonce) or link (its request id). Every sentence a request shows comes from
// here, so the texts of one kind stay together.
class ProfileAuthRequestKind
{
public:
    enum class Case { credentials, oauthSignIn, oauthLink, web3SignIn, web3Link };

    static ProfileAuthRequestKind credentials(PlumoraProfileAuthMode mode);
    static ProfileAuthRequestKind oauthSignIn(PlumoraProfileOAuthProvider provider);
    static ProfileAuthRequestKind oauthLink(PlumoraProfileOAuthProvider provider);
    static ProfileAuthRequestKind web3SignIn(const QUuid& nonce);
    static ProfileAuthRequestKind web3Link(const QUuid& requestID);

    Case kind() const { return m_case; }
    // The form of a credentials request; signIn for the other kinds.
    PlumoraProfileAuthMode mode() const { return m_mode; }
    // The provider of an OAuth kind.
    std::optional<PlumoraProfileOAuthProvider> provider() const;
    // The nonce of a wallet sign-in, the request id of a wallet link.
    std::optional<QUuid> identifier() const;

    std::optional<QString> providerDisplayName() const;
    std::optional<QString> pendingOAuthProviderID() const;
    // Sign-in page text when the browser step starts; none clears it.
    std::optional<QString> launchProfileStatusMessage() const;
    // App status when the browser step starts.
    QString launchStatusMessage() const;
    // App status when the request could not start.
    QString launchFailureStatusMessage() const;
    // App status when the request failed or timed out.
    QString statusFailureMessage() const;
    // Sign-in page text when the watchdog ends the request.
    QString profileTimeoutMessage() const;
    // App status when the request's callback failed.
    QString callbackFailureStatusMessage() const;
    // App status when the callback signed `profile` in.
    QString callbackStatusMessage(const PlumoraUserProfile& profile) const;
    // Sign-in page text when the callback succeeded; none clears it.
    std::optional<QString> callbackProfileStatusMessage() const;

    bool operator==(const ProfileAuthRequestKind&) const = default;

private:
    ProfileAuthRequestKind(Case kind, PlumoraProfileAuthMode mode, PlumoraProfileOAuthProvider provider,
                           QUuid identifier);
    QString displayName() const;

    Case m_case;
    PlumoraProfileAuthMode m_mode;
    PlumoraProfileOAuthProvider m_provider;
    QUuid m_identifier;
};

// "Discord", "Google", "X".
QString providerDisplayName(PlumoraProfileOAuthProvider provider);

} // namespace plumora
