#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

namespace plumora {

// A sign-in flow that could not finish; its description goes to the sign-in sheet's status line.
class ProfileAuthError : public PlumoraError
{
public:
    enum class Kind {
        oauthLaunchFailed,
        invalidWeb3ReturnURL,
        web3CallbackMismatch,
        callbackTimedOut,
        web3SignInNonceMismatch
    };

    static ProfileAuthError oauthLaunchFailed(const QString& providerDisplayName);
    static ProfileAuthError invalidWeb3ReturnURL() { return ProfileAuthError(Kind::invalidWeb3ReturnURL); }
    static ProfileAuthError web3CallbackMismatch() { return ProfileAuthError(Kind::web3CallbackMismatch); }
    static ProfileAuthError callbackTimedOut() { return ProfileAuthError(Kind::callbackTimedOut); }
    static ProfileAuthError web3SignInNonceMismatch()
    {
        return ProfileAuthError(Kind::web3SignInNonceMismatch);
    }

    Kind kind() const { return m_kind; }
    // The provider's name as it was given, for `oauthLaunchFailed`.
    const QString& providerDisplayName() const { return m_providerDisplayName; }
    // The sentence shown to the user.
    QString errorDescription() const;

private:
    explicit ProfileAuthError(Kind kind, QString providerDisplayName = {});

    Kind m_kind;
    QString m_providerDisplayName;
};

} // namespace plumora
