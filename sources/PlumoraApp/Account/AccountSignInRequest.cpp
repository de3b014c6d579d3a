#include "PlumoraApp/Account/AccountSignInRequest.h"

#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"

namespace plumora {

void AccountSignInRequest::scheduleProfileAuthWatchdog(const QUuid& requestID,
                                                       const ProfileAuthRequestKind& kind)
{
    ProfileAuthController& profileAuth = m_parts.profileAuth;
    profileAuth.watchdogTask().cancel();
    const Duration timeout = [&kind] {
        switch (kind.kind()) {
        case ProfileAuthRequestKind::Case::credentials:
            return Duration(std::chrono::seconds(18));
        case ProfileAuthRequestKind::Case::oauthSignIn:
        case ProfileAuthRequestKind::Case::oauthLink:
            return Duration(std::chrono::seconds(90));
        case ProfileAuthRequestKind::Case::web3SignIn:
        case ProfileAuthRequestKind::Case::web3Link:
            break;
        }
        return Duration(std::chrono::seconds(150));
    }();
    profileAuth.watchdogTask() =
        startTask(m_parts.clock, &m_parts.tasks, QStringLiteral("sign-in watchdog"),
                  [this, requestID, kind, timeout](TaskContext context) -> QCoro::Task<> {
                      // A cancelled sleep ends the watchdog here: a newer request or the end of this one.
                      co_await context.sleep(timeout);
                      if (m_parts.profileAuth.activeRequestID() != requestID)
                          co_return;
                      resetProfileAuthRequestState();
                      m_parts.profileAuth.setStatusMessage(kind.profileTimeoutMessage());
                      m_parts.notices.setStatusMessage(kind.statusFailureMessage());
                  });
}

void AccountSignInRequest::resetProfileAuthRequestState()
{
    ProfileAuthController& profileAuth = m_parts.profileAuth;
    profileAuth.setActiveRequest(std::nullopt, std::nullopt);
    profileAuth.setPending(false);
    profileAuth.setPendingOAuthProviderID(std::nullopt);
    std::exchange(profileAuth.watchdogTask(), {}).cancel();
}

void AccountSignInRequest::finishProfileAuthRequest(const QUuid& requestID)
{
    if (isActiveProfileAuthRequest(requestID))
        resetProfileAuthRequestState();
}

bool AccountSignInRequest::isActiveProfileAuthRequest(const QUuid& requestID) const
{
    return m_parts.profileAuth.activeRequestID() && *m_parts.profileAuth.activeRequestID() == requestID;
}

} // namespace plumora
