#include "PlumoraApp/Account/AccountSignOut.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountEvents.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendClient.h"

namespace plumora {

AccountSignOut::AccountSignOut(const Parts& parts)
    : m_clock(parts.clock), m_tasks(parts.tasks), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_ports(parts.ports), m_events(parts.events), m_notices(parts.notices),
      m_application(parts.application), m_appAccessOnboarding(parts.appAccessOnboarding),
      m_communityChat(parts.communityChat), m_communityChatState(parts.communityChatState),
      m_menu(parts.menu), m_overlay(parts.overlay), m_profileService(parts.profileService),
      m_analytics(parts.analytics)
{
}

QCoro::Task<> AccountSignOut::signOutProfileTask(TaskContext context)
{
    if (!m_access.userProfile().isAuthenticated)
        co_return;
    m_profileAuth.setPending(true);
    // A change made just before the click must not reach the backend after it: the waiting
    // pushes go now, not after the revoke and the companion's exit. What waited stays newer
    // than the backend's copy, so the next sign-in pushes it.
    Q_EMIT m_events.progressionSyncCancelRequested();
    // The local session is gone whatever the backend answers; only the global revoke can fail,
    // and that is a warning, never a reason to stay signed in here.
    m_signingOut = true;
    try {
        if (m_profileService)
            co_await m_profileService->signOut(context, BackendSessionErasure::required);
    } catch (const TaskCancelled&) {
        m_signingOut = false;
        m_profileAuth.setPending(false);
        throw;
    } catch (const BackendSessionKept&) {
        // The next launch would sign the person in again: they stay signed in now and are told.
        m_signingOut = false;
        m_notices.record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("signout_session_kept"));
        m_profileAuth.setStatusMessage(
            QStringLiteral("Couldn't log out: the sign-in saved on this computer could not be erased. "
                           "Free some disk space and try again."));
        // The pushes cancelled above are this user's still.
        Q_EMIT m_events.progressionSyncRequested();
        m_profileAuth.setPending(false);
        co_return;
    } catch (...) {
        m_notices.record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("signout_rpc_failed"));
    }
    m_signingOut = false;

    m_ports.onboarding.endCompanionOnboardingForSignOut();
    AccountChatSteps& chat = m_ports.chat;
    chat.clearDesktopChatForSignOut();
    co_await chat.cancelPendingMemoryWrites();
    chat.clearDesktopPresenceMessage();
    chat.dismissDesktopActionMenu(false);
    m_ports.companion.dismissCompanionSelector();
    co_await m_ports.companion.removeActiveCompanionForSignedOutSession(true);
    m_communityChat.dismissCommunityChat(true);
    // And whatever was asked for during those steps.
    Q_EMIT m_events.progressionSyncCancelRequested();
    m_profileAuth.incrementLoadGeneration();
    const PlumoraUserProfile guest = PlumoraUserProfile::guest();
    m_access.setUserProfile(guest);
    Q_EMIT m_events.integrationsStopRequested();
    Q_EMIT m_events.engagementSignOutResetRequested();
    if (m_analytics && m_analytics->projectToken() && !m_analytics->projectToken()->isEmpty())
        m_analytics->reset();
    m_access.setAppAccessState(PlumoraAppAccessState::guest());
    m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
    m_access.setLinkedWeb3Wallet(std::nullopt);
    m_appAccessOnboarding.resetAppAccessOnboardingFlow(true);
    m_profileAuth.setDisplayNameDraft(QString());
    m_profileAuth.setEmailDraft(QString());
    m_profileAuth.setPasswordDraft(QString());
    m_communityChatState.setCommunityChatDraft(QString());
    m_profileAuth.setStatusMessage(QStringLiteral("Signed out."));
    m_notices.setStatusMessage(QStringLiteral("Signed out"));
    // The picker comes back for whoever uses the program next; without it, the sign-in page.
    if (!m_ports.companionPicker.presentPreAuthCompanionSelectionAfterSignOut())
        m_menu.setActiveMenuTab(PlumoraMenuTab::settings);
    m_overlay.rebuildOverlay();
    m_notices.bringMenuForward();
    m_notices.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("signed_out"));
    m_profileAuth.setPending(false);
}

QCoro::Task<> AccountSignOut::signOutOfBackendSession(TaskContext context)
{
    if (!m_profileService)
        co_return;
    try {
        // The account must not stay signed in here, even where its stored session stays.
        co_await m_profileService->signOut(context, BackendSessionErasure::bestEffort);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        m_notices.record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("app_access_sign_out_failed"));
    }
}

void AccountSignOut::handleSessionEnded()
{
    if (m_signingOut)
        return;
    // Whatever load or sign-in step is still running belongs to the session that is gone: the
    // new generation drops its result, even one that has not shown its profile yet.
    m_profileAuth.incrementLoadGeneration();
    m_notices.record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("session_ended_by_backend"));
    // An onboarding running for the user who is gone ends as at a sign-out.
    m_ports.onboarding.endCompanionOnboardingForSignOut();
    const QString endedEmail = m_access.userProfile().email.value_or(QString());
    startTask(m_clock, &m_tasks, QStringLiteral("session ended"),
              [this, endedEmail](TaskContext context) -> QCoro::Task<> {
                  co_await m_application.applyGuestState(context);
                  // The person has an account: the page asks them to sign in to it again. With its e-mail
                  // filled in, opening the panel keeps the sign-in form instead of the new-account one.
                  m_profileAuth.setMode(PlumoraProfileAuthMode::signIn);
                  m_profileAuth.setDisplayNameDraft(QString());
                  m_profileAuth.setEmailDraft(endedEmail);
                  m_profileAuth.setPasswordDraft(QString());
                  m_profileAuth.setStatusMessage(QStringLiteral("Your sign-in has ended. Sign in again."));
                  m_notices.setStatusMessage(QStringLiteral("Signed out"));
              });
}

} // namespace plumora
