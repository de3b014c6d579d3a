#include "PlumoraApp/Account/AccountProviderSignIn.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountAuthCallbacks.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountSignInRequest.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Models/PlumoraWeb3Link.h"
#include "PlumoraPlatformKit/WebAuth/WebAuthSession.h"

namespace plumora {

AccountProviderSignIn::AccountProviderSignIn(const Parts& parts)
    : m_clock(parts.clock), m_tasks(parts.tasks), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_configuration(parts.configuration), m_notices(parts.notices), m_request(parts.request),
      m_callbacks(parts.callbacks), m_appAccessOnboarding(parts.appAccessOnboarding),
      m_profileService(parts.profileService), m_webAuth(parts.webAuth)
{
}

QCoro::Task<> AccountProviderSignIn::startOAuthProfileAuthenticationTask(TaskContext context,
                                                                         PlumoraProfileOAuthProvider provider)
{
    if (m_access.userProfile().isAuthenticated || m_profileAuth.pending() || m_profileAuth.walletPending())
        co_return;
    // A provider sign-in may create the account, so it passes the gate first.
    if (m_access.gateEnabled()) {
        co_await m_appAccessOnboarding.beginAppAccessOnboarding(
            context, AppAccessOnboardingContinuation::oauthCreateAccount(provider));
        co_return;
    }
    co_await beginOAuthProfileAuthenticationRequest(context, provider);
}

QCoro::Task<>
AccountProviderSignIn::beginOAuthProfileAuthenticationRequest(TaskContext,
                                                              PlumoraProfileOAuthProvider provider)
{
    m_profileAuth.setStatusMessage(std::nullopt);
    const ProfileAuthRequestKind kind = ProfileAuthRequestKind::oauthSignIn(provider);
    try {
        if (!m_profileService)
            throw accountBackendNotConfigured();
        const QUrl authURL = m_profileService->oauthSignInURL(provider);
        beginProfileOAuthRequest(kind, authURL);
    } catch (...) {
        m_request.resetProfileAuthRequestState();
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("oauth_url_fetch_failed"),
                         {{QStringLiteral("provider"), rawValue(provider)}});
        m_profileAuth.setStatusMessage(m_notices.signInFailureText(std::current_exception()));
        m_notices.setStatusMessage(kind.launchFailureStatusMessage());
    }
    co_return;
}

QCoro::Task<> AccountProviderSignIn::startWeb3ProfileAuthenticationTask(TaskContext context)
{
    if (!m_configuration.web3AuthEnabled || m_access.userProfile().isAuthenticated ||
        m_profileAuth.pending() || m_profileAuth.walletPending() || !m_configuration.web3LinkURL)
        co_return;
    if (m_access.gateEnabled()) {
        co_await m_appAccessOnboarding.beginAppAccessOnboarding(
            context, AppAccessOnboardingContinuation::web3CreateAccount());
        co_return;
    }
    co_await beginWeb3ProfileAuthenticationRequest(context);
}

QCoro::Task<> AccountProviderSignIn::beginWeb3ProfileAuthenticationRequest(TaskContext)
{
    if (!m_configuration.web3LinkURL || !m_profileService)
        co_return;
    const QUuid nonce = QUuid::createUuid();
    // The bridge's successful sign-in returns as an ordinary code callback; binding the page to
    // our code challenge means only a code our own exchange can prove completes it.
    const QString challenge = m_profileService->beginCodeExchange();
    const std::optional<QUrl> bridge = PlumoraWeb3SignInCallback::bridgeURL(
        *m_configuration.web3LinkURL, m_configuration.authRedirectURL, nonce, challenge);
    if (!bridge)
        co_return;
    m_profileAuth.setStatusMessage(std::nullopt);
    const ProfileAuthRequestKind kind = ProfileAuthRequestKind::web3SignIn(nonce);
    try {
        beginProfileOAuthRequest(kind, *bridge);
    } catch (...) {
        m_request.resetProfileAuthRequestState();
        m_profileAuth.setStatusMessage(describeAccountError(std::current_exception()));
        m_notices.setStatusMessage(kind.launchFailureStatusMessage());
    }
}

void AccountProviderSignIn::beginProfileOAuthRequest(const ProfileAuthRequestKind& kind, const QUrl& authURL)
{
    const bool oauthKind = kind.kind() == ProfileAuthRequestKind::Case::oauthSignIn ||
                           kind.kind() == ProfileAuthRequestKind::Case::oauthLink;
    const QString scheme = m_configuration.authRedirectURL.scheme();
    if (oauthKind && !scheme.isEmpty() && m_webAuth) {
        startPendingProfileAuthState(kind);
        presentOAuthWebAuthSession(kind, authURL, scheme);
        return;
    }
    if (!m_webAuth || !m_webAuth->openInDefaultBrowser(authURL))
        throw ProfileAuthError::oauthLaunchFailed(
            kind.providerDisplayName().value_or(QStringLiteral("Fablewisp")));
    startPendingProfileAuthState(kind);
}

void AccountProviderSignIn::startPendingProfileAuthState(const ProfileAuthRequestKind& kind)
{
    const QUuid requestID = QUuid::createUuid();
    m_profileAuth.setPending(true);
    m_profileAuth.setPendingOAuthProviderID(kind.pendingOAuthProviderID());
    m_profileAuth.setActiveRequest(requestID, kind);
    m_request.scheduleProfileAuthWatchdog(requestID, kind);
    m_profileAuth.setStatusMessage(kind.launchProfileStatusMessage());
    m_notices.setStatusMessage(kind.launchStatusMessage());
}

void AccountProviderSignIn::presentOAuthWebAuthSession(const ProfileAuthRequestKind& kind,
                                                       const QUrl& authURL, const QString& callbackScheme)
{
    startTask(m_clock, &m_tasks, QStringLiteral("web sign-in"),
              [this, kind, authURL, callbackScheme](TaskContext context) -> QCoro::Task<> {
                  std::optional<QUrl> callback;
                  std::optional<WebAuthSessionError> failure;
                  try {
                      callback = co_await m_webAuth->authenticate(authURL, callbackScheme);
                  } catch (const WebAuthSessionError& error) {
                      failure = error;
                  }
                  if (callback) {
                      co_await m_callbacks.routeIncomingAuthCallback(context, *callback);
                      co_return;
                  }
                  switch (failure->kind()) {
                  case WebAuthSessionError::Kind::failedToStart:
                      // No sheet here: the default browser takes the page, and the request stays pending
                      // until the callback arrives as an opened link or the watchdog gives up.
                      if (m_webAuth->openInDefaultBrowser(authURL))
                          co_return;
                      m_request.resetProfileAuthRequestState();
                      m_profileAuth.setStatusMessage(
                          ProfileAuthError::oauthLaunchFailed(
                              kind.providerDisplayName().value_or(QStringLiteral("Fablewisp")))
                              .errorDescription());
                      m_notices.setStatusMessage(kind.launchFailureStatusMessage());
                      co_return;
                  case WebAuthSessionError::Kind::cancelled:
                      m_request.resetProfileAuthRequestState();
                      m_profileAuth.setStatusMessage(QStringLiteral("Sign in cancelled."));
                      m_notices.setStatusMessage(QStringLiteral("Sign in cancelled"));
                      co_return;
                  case WebAuthSessionError::Kind::noCallback:
                  case WebAuthSessionError::Kind::failed:
                      break;
                  }
                  m_request.resetProfileAuthRequestState();
                  m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("oauth_web_auth_failed"),
                                   {{QStringLiteral("provider"),
                                     kind.pendingOAuthProviderID().value_or(QStringLiteral("oauth"))}});
                  m_profileAuth.setStatusMessage(failure->description());
                  m_notices.setStatusMessage(kind.statusFailureMessage());
              });
}

} // namespace plumora
