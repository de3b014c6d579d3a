#include "PlumoraApp/Account/AccountProfileApplication.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountEvents.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountWalletLink.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <QPointer>

namespace plumora {

namespace {

AnalyticsProfile analyticsProfileOf(const PlumoraUserProfile& profile)
{
    return AnalyticsProfile{.id = profile.id,
                            .email = profile.email,
                            .displayName = profile.displayName,
                            .authProviderID = profile.authProviderID,
                            .plumoraUsername = profile.plumoraUsername};
}

} // namespace

AccountProfileApplication::AccountProfileApplication(const Parts& parts)
    : m_clock(parts.clock), m_tasks(parts.tasks), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_ports(parts.ports), m_events(parts.events), m_notices(parts.notices),
      m_communityChat(parts.communityChat), m_communityChatState(parts.communityChatState),
      m_overlay(parts.overlay), m_walletLink(parts.walletLink),
      m_appAccessGateRecordUpkeep(parts.appAccessGateRecordUpkeep),
      m_appAccessOnboarding(parts.appAccessOnboarding), m_profileService(parts.profileService),
      m_analytics(parts.analytics)
{
}

QCoro::Task<bool> AccountProfileApplication::applyAuthenticatedProfileState(
    TaskContext context, PlumoraUserProfile profile, std::uint64_t loadGeneration, bool refreshLinkedWallet,
    bool startCommunityChat, bool primeDrafts, bool isInteractiveSignIn)
{
    const auto current = [this, loadGeneration] {
        return m_profileAuth.isCurrentLoadGeneration(loadGeneration);
    };
    if (!current())
        co_return false;
    // An account whose gate record must be repaired goes through the onboarding before anything
    // else of it loads; otherwise its record is brought up to date first.
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> repairing = m_appAccessGateRecordUpkeep.beginAppAccessRepairOnboardingIfNeeded(
        context, profile, loadGeneration, primeDrafts);
    if (co_await std::move(repairing))
        co_return current();
    profile = co_await m_appAccessGateRecordUpkeep.refreshAppAccessGateRecordIfNeeded(context, profile,
                                                                                      loadGeneration);
    if (!current())
        co_return false;

    const PlumoraAppAccessState accessState =
        AccessModel::resolveAppAccessState(profile, m_access.gateEnabled());
    m_access.setAppAccessState(accessState);
    if (accessState.kind() == PlumoraAppAccessState::Kind::blocked) {
        m_access.setUserProfile(profile);
        m_access.setLinkedWeb3Wallet(std::nullopt);
        m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
        m_communityChat.dismissCommunityChat(true);
        Q_EMIT m_events.progressionSyncCancelRequested();
        Q_EMIT m_events.integrationsStopRequested();
        co_await m_ports.companion.removeActiveCompanionForSignedOutSession(false);
        Q_EMIT m_events.friendsStateResetRequested();
        if (primeDrafts)
            m_access.primeProfileDraftsIfNeeded();
        m_profileAuth.setStatusMessage(m_access.appAccessBlockedMessage());
        m_notices.setStatusMessage(QStringLiteral("Fablewisp is unavailable for this account"));
        co_return current();
    }

    if (refreshLinkedWallet) {
        co_await m_walletLink.loadLinkedWeb3Wallet(context, loadGeneration, profile, true);
        if (!current())
            co_return false;
    }
    try {
        co_await m_communityChat.syncCommunityChatProfileIfNeeded(profile);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        if (m_communityChat.communityChatPresented())
            m_communityChatState.setCommunityChatStatusMessage(QString::fromStdString(error.what()));
    }
    if (!current())
        co_return false;
    const PlumoraUserProfile withIdentity = co_await ensurePlumoraIdentity(context, profile);
    if (!current())
        co_return false;

    const PlumoraUserProfile previous = m_access.userProfile();
    const bool accountChanged = !previous.isAuthenticated || previous.id != withIdentity.id;
    const bool sendSignedIn = accountChanged && !previous.isAuthenticated && isInteractiveSignIn;

    m_access.setUserProfile(withIdentity);
    if (accountChanged)
        m_ports.companion.loadDriveForCurrentUser(m_clock.now());
    m_ports.companion.loadCompanionForSignedInUser();
    if (m_analytics) {
        m_analytics->identify(analyticsProfileOf(withIdentity));
        if (sendSignedIn)
            m_analytics->captureSignedIn(withIdentity.authProviderID);
    }
    // After the profile is set: the per-user state has followed it, so the sync loads this account.
    Q_EMIT m_events.progressionSyncRequested();
    Q_EMIT m_events.integrationsStartRequested();
    if (startCommunityChat)
        m_communityChat.startCommunityChatMonitoring(false);
    m_communityChat.refreshCurrentUserCommunityChatMessages();
    if (primeDrafts)
        m_access.primeProfileDraftsIfNeeded();

    const std::optional<QString> stateKey = resolveV1StateUserKey(withIdentity);
    bool migrated = false;
    AccountChatSteps& chat = m_ports.chat;
    if (withIdentity.id && stateKey)
        migrated = co_await chat.migrateLocalChatHistoryIfNeeded(*stateKey, *withIdentity.id);
    if (!current())
        co_return false;
    const auto packID = m_ports.companion.selectedPackID();
    if (stateKey && packID && (migrated || !chat.hasReadySession(*stateKey, *packID)))
        co_await chat.loadConversation(*stateKey, *packID, current);
    if (!current())
        co_return false;
    Q_EMIT m_events.rewardGrantsDrainRequested();
    Q_EMIT m_events.engagementReconcileRequested(m_clock.now());
    if (AccountCompanionPickerSteps& picker = m_ports.companionPicker;
        picker.preAuthCompanionSelectionActive()) {
        // Someone who has not finished onboarding chooses a companion first: the picker stays.
        if (!picker.currentUserCompletedOnboarding())
            co_return current();
        picker.dismissPreAuthCompanionSelectionForReturningUser();
    }
    if (m_ports.onboarding.maybeStartPostAuthOnboardingContinuationAfterAuthentication())
        co_return current();
    m_ports.companionPicker.applyPendingSignInFirstSelectionIfNeeded();
    co_return current();
}

QCoro::Task<> AccountProfileApplication::applyGuestState(TaskContext)
{
    Q_EMIT m_events.progressionSyncCancelRequested();
    co_await m_ports.companion.removeActiveCompanionForSignedOutSession(false);
    m_ports.companion.dismissCompanionSelector();
    m_communityChat.dismissCommunityChat(true);
    const PlumoraUserProfile guest = PlumoraUserProfile::guest();
    m_access.setUserProfile(guest);
    Q_EMIT m_events.engagementSignOutResetRequested();
    m_ports.companion.loadDriveForCurrentUser(m_clock.now());
    m_access.setAppAccessState(PlumoraAppAccessState::guest());
    m_ports.companion.resetCompanionStatsForGuest();
    m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
    m_access.setLinkedWeb3Wallet(std::nullopt);
    m_appAccessOnboarding.resetAppAccessOnboardingFlow(true);
    // The picker or the intro before the sign-in keeps the panel where it is.
    if (!m_ports.companionPicker.preAuthCompanionSelectionActive() &&
        !m_ports.companionPicker.preAuthIntroPlaying())
        m_notices.activateProfileMenuRoute();
    m_overlay.rebuildOverlay();
}

QCoro::Task<> AccountProfileApplication::lockAccountForAppAccessRepair(TaskContext,
                                                                       PlumoraUserProfile profile,
                                                                       bool primeDrafts)
{
    m_access.setUserProfile(profile);
    m_access.setAppAccessState(PlumoraAppAccessState::guest());
    m_access.setLinkedWeb3Wallet(std::nullopt);
    m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
    m_communityChat.dismissCommunityChat(true);
    Q_EMIT m_events.progressionSyncCancelRequested();
    Q_EMIT m_events.friendsStateResetRequested();
    if (primeDrafts)
        m_access.primeProfileDraftsIfNeeded();
    co_return;
}

QCoro::Task<PlumoraUserProfile> AccountProfileApplication::ensurePlumoraIdentity(TaskContext context,
                                                                                 PlumoraUserProfile profile)
{
    if (!profile.isAuthenticated || (profile.plumoraUsername && profile.plumoraDiscriminator) ||
        !m_profileService)
        co_return profile;
    try {
        const AccountPublicIdentity identity = co_await m_profileService->ensurePlumoraIdentity(context);
        co_return profile.withPlumoraIdentity(identity.username, identity.discriminator);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        m_notices.record(PlumoraDiagnosticsLogLevel::warning,
                         QStringLiteral("ensure_plumora_identity_failed"),
                         {{QStringLiteral("error"), QString::fromStdString(error.what())}},
                         QStringLiteral("friends.identity"));
    }
    co_return profile;
}

void AccountProfileApplication::reconcilePlumoraIdentityIfMissing()
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    if (!profile.isAuthenticated || (profile.plumoraUsername && profile.plumoraDiscriminator) ||
        !m_profileService)
        return;
    startTask(m_clock, &m_tasks, QStringLiteral("identity repair"),
              [this, askedFor = profile.id](TaskContext context) -> QCoro::Task<> {
                  try {
                      const AccountPublicIdentity identity =
                          co_await m_profileService->ensurePlumoraIdentity(context);
                      // The answer belongs to the account that asked: after a sign-out or a switch of
                      // account it would name someone else.
                      if (!m_access.userProfile().isAuthenticated || m_access.userProfile().id != askedFor)
                          co_return;
                      m_access.setUserProfile(m_access.userProfile().withPlumoraIdentity(
                          identity.username, identity.discriminator));
                  } catch (const TaskCancelled&) {
                      throw;
                  } catch (const std::exception& error) {
                      m_notices.record(PlumoraDiagnosticsLogLevel::warning,
                                       QStringLiteral("reconcile_ensure_plumora_identity_failed"),
                                       {{QStringLiteral("error"), QString::fromStdString(error.what())}},
                                       QStringLiteral("friends.identity"));
                  }
              });
}

void AccountProfileApplication::recordOnboardingCompletionOnAccount()
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    if (!profile.isAuthenticated || profile.onboardingCompleted || !m_profileService)
        return;
    startTask(m_clock, &m_tasks, QStringLiteral("onboarding completion"),
              [this, askedFor = profile.id](TaskContext context) -> QCoro::Task<> {
                  try {
                      const PlumoraUserProfile stored =
                          co_await m_profileService->recordOnboardingCompleted(context);
                      // Another account may be signed in by now: the record is of the one that asked.
                      if (!m_access.userProfile().isAuthenticated || m_access.userProfile().id != askedFor)
                          co_return;
                      PlumoraUserProfile updated = m_access.userProfile();
                      updated.onboardingCompleted = stored.onboardingCompleted;
                      m_access.setUserProfile(updated);
                  } catch (const TaskCancelled&) {
                      throw;
                  } catch (const std::exception& error) {
                      m_notices.record(PlumoraDiagnosticsLogLevel::warning,
                                       QStringLiteral("onboarding_completion_not_stored"),
                                       {{QStringLiteral("error"), QString::fromStdString(error.what())}},
                                       QStringLiteral("onboarding"));
                  }
              });
}

} // namespace plumora
