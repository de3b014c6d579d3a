#pragma once

#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"

#include <QString>

namespace plumora {

// What the access gate's onboarding does once the user is allowed. The e-mail form's password
// waits here while the user answers; it is never journalled or shown, and goes with the flow.
struct AppAccessOnboardingContinuation
{
    enum class Kind {
        credentialsCreateAccount,
        oauthCreateAccount,
        web3CreateAccount,
        repairAuthenticatedAccount
    };

    Kind kind = Kind::repairAuthenticatedAccount;
    QString email;
    QString password;
    QString displayName;
    PlumoraProfileOAuthProvider provider = PlumoraProfileOAuthProvider::google;

    static AppAccessOnboardingContinuation credentialsCreateAccount(QString email, QString password,
                                                                    QString displayName)
    {
        return {Kind::credentialsCreateAccount, std::move(email), std::move(password),
                std::move(displayName)};
    }
    static AppAccessOnboardingContinuation oauthCreateAccount(PlumoraProfileOAuthProvider provider)
    {
        return {Kind::oauthCreateAccount, {}, {}, {}, provider};
    }
    static AppAccessOnboardingContinuation web3CreateAccount() { return {Kind::web3CreateAccount}; }
    static AppAccessOnboardingContinuation repairAuthenticatedAccount()
    {
        return {Kind::repairAuthenticatedAccount};
    }
};

} // namespace plumora
