#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <vector>

namespace plumora {

class AppSettingsController;
class CompanionPack;
class RemoteFeatureFlagOverrides;

// What start-up, activation and quitting ask of the parts that own each step. Each interface is
// implemented by the part that owns the step, which the hub hands to the lifecycle. Awaited steps
// handle their own failures and never throw.

// Pack availability and selection.
class BootstrapCompanionPacks
{
public:
    virtual ~BootstrapCompanionPacks();
    // Sets the roster (the visible packs) and then the usable packs from what the library
    // loaded, in library order; answers the usable packs.
    virtual std::vector<CompanionPack> applyLoadedPacks(const std::vector<CompanionPack>& loaded) = 0;
    // Selects the preferred initial pack among `available` (none when it is empty), which loads
    // its scene, forgetting the packs marked corrupt before.
    virtual void selectInitialPack(const std::vector<CompanionPack>& available) = 0;
    // No pack, no scenes, no scene load pending.
    virtual void clearSelectedPack() = 0;
};

// Access to the companion features, and the panel's tab that depends on it.
class BootstrapCompanionAccess
{
public:
    virtual ~BootstrapCompanionAccess();
    virtual bool companionFeaturesUnlocked() const = 0;
    // Returns the panel to its home tab when the active tab is not visible now.
    virtual void showHomeIfActiveMenuTabHidden() = 0;
};

// Whether the user is in the middle of something the updater must not interrupt with a
// relaunch: a conversation, speech, the open panel or community chat, a drag or a flight, a
// sign-in. Answered by QuietMoment/QuietMomentRule, which reads the parts that know.
class QuietMomentSignals
{
public:
    virtual ~QuietMomentSignals();
    virtual bool userIsBusy() const = 0;
};

// The signed-in session.
class BootstrapAccount
{
public:
    virtual ~BootstrapAccount();
    // Restores a persisted sign-in session optimistically unless an automation scenario runs.
    virtual void hydratePersistedSessionForOptimisticLaunch() = 0;
    // Loads the signed-in profile (or the guest) and applies it.
    virtual QCoro::Task<> loadCurrentProfile() = 0;
    virtual void reconcilePlumoraIdentityIfMissing() = 0;
};

// The desktop's loops: autonomy, perching, the render clock.
class BootstrapDesktop
{
public:
    virtual ~BootstrapDesktop();
    virtual void refreshWalkablePlatforms() = 0;
    virtual void startContextMonitoring() = 0;
    virtual void startBrowserAwarenessMonitoring() = 0;
    virtual void startDesktopRoaming() = 0;
    virtual void startNotchPresenceLoop() = 0;
    // Starts the spatial catalog, subscribes to it and starts its debug logger.
    virtual void startSpatialCatalog() = 0;
    virtual void startRenderClock() = 0;
    virtual QCoro::Task<> refreshContext(bool interactive) = 0;
    virtual void persistDriveIfNeeded(bool force, const QDateTime& now) = 0;
};

// The engagement loop's steps at launch and when the program becomes active.
class BootstrapEngagement
{
public:
    virtual ~BootstrapEngagement();
    // The program is in use at `now`: the day counts for the daily streak.
    virtual void recordAppActive(const QDateTime& now) = 0;
    // Sends the signed-in user's pending reward grants to the backend.
    virtual void drainRewardGrants() = 0;
};

// The friends roster and requests, fetched again when the program is back in use.
class BootstrapFriends
{
public:
    virtual ~BootstrapFriends();
    virtual void refreshFriendships() = 0;
    virtual void refreshFriendRequests() = 0;
};

// Friends' gifts waiting for the user: fetched again when the program is back in use.
class BootstrapGifts
{
public:
    virtual ~BootstrapGifts();
    virtual void refreshPendingFriendGifts() = 0;
};

// Care decay: its loop from launch on, and a tick when the program becomes active or wakes.
class BootstrapCare
{
public:
    virtual ~BootstrapCare();
    virtual void startCareDecayLoop() = 0;
    virtual void tickCareDecay(const QDateTime& now) = 0;
};

// Meeting presence: started once the render clock runs, stopped when the program quits.
class BootstrapMeetingPresence
{
public:
    virtual ~BootstrapMeetingPresence();
    virtual void startMeetingPresence() = 0;
    // Ends a meeting in progress (the companion comes back) and stops following meetings.
    virtual void stopMeetingPresence() = 0;
};

// The onboarding, once the stored profile has loaded: the developer's replay, then the sign-in
// prompt for someone who has no account yet.
class BootstrapOnboarding
{
public:
    virtual ~BootstrapOnboarding();
    virtual void maybeStartDevOnboardingReplayAfterProfileLoad() = 0;
    virtual void maybePresentOnboardingSignInAfterProfileLoad() = 0;
    // The pre-sign-in companion picker is offered: the shell opens the panel for it at launch.
    virtual bool preAuthCompanionSelectionActive() const = 0;
};

// The onboarding's companion picker, offered to someone signed out before anything else.
class BootstrapCompanionPicker
{
public:
    virtual ~BootstrapCompanionPicker();
    // Opens the picker in the panel when nobody is signed in and a companion with an intro is
    // there; at most once per launch. True when it opened.
    virtual bool maybePresentPreAuthOnboardingCompanionSelection() = 0;
};

} // namespace plumora
