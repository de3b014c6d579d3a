#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <qcoro/qcorotask.h>

#include <cstdint>

class QObject;

namespace plumora {

class AccessModel;
class AccountEvents;
class AccountNotices;
class AccountProfileService;
class AccountWalletLink;
class AppAccessGateRecordUpkeep;
class AppAccessOnboardingFlow;
class Clock;
class CommunityChatController;
class CommunityChatStateModel;
class OverlayHost;
class PostHogAnalyticsService;
class ProfileAuthController;
struct AccountPorts;

// Brings every part of the program over to a signed-in profile, a locked one, or the guest, and
// keeps the account's public identity and onboarding record on the backend. Each change checks
// the load generation it started under.
class AccountProfileApplication
{
public:
    // All outlive it; its one-off requests are tasks of `tasks`.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountPorts& ports;
        AccountEvents& events;
        AccountNotices& notices;
        CommunityChatController& communityChat;
        CommunityChatStateModel& communityChatState;
        // Rebuilt when the guest state changes what the desktop shows.
        OverlayHost& overlay;
        AccountWalletLink& walletLink;
        AppAccessGateRecordUpkeep& appAccessGateRecordUpkeep;
        AppAccessOnboardingFlow& appAccessOnboarding;
        AccountProfileService* profileService = nullptr;
        PostHogAnalyticsService* analytics = nullptr;
    };
    explicit AccountProfileApplication(const Parts& parts);

    // Brings every part over to `profile`; true when `loadGeneration` is still current at the end.
    QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext context, PlumoraUserProfile profile,
                                                     std::uint64_t loadGeneration, bool refreshLinkedWallet,
                                                     bool startCommunityChat, bool primeDrafts,
                                                     bool isInteractiveSignIn);
    // Every part as at a launch with nobody signed in.
    QCoro::Task<> applyGuestState(TaskContext context);
    // Holds `profile` signed in but locked while its gate record is repaired.
    QCoro::Task<> lockAccountForAppAccessRepair(TaskContext context, PlumoraUserProfile profile,
                                                bool primeDrafts);
    // Asks the backend for the signed-in profile's public identity when it has none.
    void reconcilePlumoraIdentityIfMissing();
    // The signed-in user finished onboarding here: their account records it too, once, so
    // another machine knows. A failure is journalled; this machine's record holds either way.
    void recordOnboardingCompletionOnAccount();

private:
    // The profile with its public identity, asked of the backend when it is missing.
    QCoro::Task<PlumoraUserProfile> ensurePlumoraIdentity(TaskContext context, PlumoraUserProfile profile);

    Clock& m_clock;
    QObject& m_tasks;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountPorts& m_ports;
    AccountEvents& m_events;
    AccountNotices& m_notices;
    CommunityChatController& m_communityChat;
    CommunityChatStateModel& m_communityChatState;
    OverlayHost& m_overlay;
    AccountWalletLink& m_walletLink;
    AppAccessGateRecordUpkeep& m_appAccessGateRecordUpkeep;
    AppAccessOnboardingFlow& m_appAccessOnboarding;
    AccountProfileService* m_profileService;
    PostHogAnalyticsService* m_analytics;
};

} // namespace plumora
