#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

class QObject;

namespace plumora {

class AccessModel;
class AccountAuthCallbacks;
class AccountNotices;
class AccountProfileService;
class AccountSignInRequest;
class AppAccessOnboardingFlow;
class Clock;
class ProfileAuthController;
class ProfileAuthRequestKind;
class WebAuthSession;
struct AccountConfiguration;

// The sign-ins that leave the program for a browser step: an identity provider's page in the web
// sign-in sheet or the default browser, and the hosted wallet bridge. The gate comes first while
// it is on; the answer arrives as a callback.
class AccountProviderSignIn
{
public:
    // All outlive it; without the platform's web sign-in no browser step can start.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountConfiguration& configuration;
        AccountNotices& notices;
        AccountSignInRequest& request;
        AccountAuthCallbacks& callbacks;
        AppAccessOnboardingFlow& appAccessOnboarding;
        AccountProfileService* profileService = nullptr;
        WebAuthSession* webAuth = nullptr;
    };
    explicit AccountProviderSignIn(const Parts& parts);

    // A provider button and the wallet button: through the gate when it is on.
    QCoro::Task<> startOAuthProfileAuthenticationTask(TaskContext context,
                                                      PlumoraProfileOAuthProvider provider);
    QCoro::Task<> startWeb3ProfileAuthenticationTask(TaskContext context);
    // The requests themselves, for the gate's continuations.
    QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext context,
                                                         PlumoraProfileOAuthProvider provider);
    QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext context);

private:
    // Opens `authURL` for a browser-step request and marks it pending; throws
    // ProfileAuthError::oauthLaunchFailed when the address cannot be opened at all.
    void beginProfileOAuthRequest(const ProfileAuthRequestKind& kind, const QUrl& authURL);
    void startPendingProfileAuthState(const ProfileAuthRequestKind& kind);
    void presentOAuthWebAuthSession(const ProfileAuthRequestKind& kind, const QUrl& authURL,
                                    const QString& callbackScheme);

    Clock& m_clock;
    QObject& m_tasks;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountConfiguration& m_configuration;
    AccountNotices& m_notices;
    AccountSignInRequest& m_request;
    AccountAuthCallbacks& m_callbacks;
    AppAccessOnboardingFlow& m_appAccessOnboarding;
    AccountProfileService* m_profileService;
    WebAuthSession* m_webAuth;
};

} // namespace plumora
