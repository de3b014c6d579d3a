#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

struct PlumoraAppAccessGateRecord;
struct PlumoraUserProfile;
enum class PlumoraProfileAuthMode;
enum class PlumoraProfileOAuthProvider;

// What the account part asks of the parts around it when an account arrives or leaves. Each
// interface is implemented by the part that owns those steps once it exists; the hub hands it
// over, and a missing one skips its steps. Awaited steps handle their own failures unless they
// say they throw.

// The menu panel.
class AccountMenuRouting
{
public:
    virtual ~AccountMenuRouting();
    // The settings tab with the profile card, drafts primed.
    virtual void activateProfileMenuRoute() = 0;
    virtual void showSettingsTab() = 0;
};

// What runs after the access gate's age and region onboarding succeeds.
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
    std::optional<PlumoraProfileOAuthProvider> provider;
};

// The access gate's onboarding flows.
class AccountAccessGateFlows
{
public:
    virtual ~AccountAccessGateFlows();
    // Shows the gate's onboarding; `continuation` runs once the gate lets the user in.
    virtual QCoro::Task<> beginAppAccessOnboarding(AppAccessOnboardingContinuation continuation) = 0;
    // Takes a signed-in profile that needs the gate again into the repair onboarding; true when
    // it did (or the generation went stale first).
    virtual QCoro::Task<bool> beginAppAccessRepairOnboardingIfNeeded(PlumoraUserProfile profile,
                                                                     std::uint64_t loadGeneration,
                                                                     bool primeDrafts) = 0;
    // The profile with its gate record refreshed from the gate's service when it has a session.
    virtual QCoro::Task<PlumoraUserProfile>
    refreshAppAccessGateRecordIfNeeded(PlumoraUserProfile profile, std::uint64_t loadGeneration) = 0;
    // Stores a gate record collected before sign-in on the account; throws when that fails.
    virtual QCoro::Task<PlumoraUserProfile>
    persistPendingProviderAppAccessGateRecordIfNeeded(PlumoraUserProfile profile) = 0;
    virtual void resetAppAccessOnboardingFlow(bool clearPendingProviderGateRecord) = 0;
};

// The onboarding session around sign-in.
class AccountOnboarding
{
public:
    virtual ~AccountOnboarding();
    // The pre-sign-in intro is inactive and its companion picker is not up.
    virtual bool preAuthOnboardingIdle() const = 0;
    virtual bool preAuthCompanionSelectionActive() const = 0;
    virtual bool companionSelectionPromptActive() const = 0;
    virtual bool postAuthOnboardingContinuationActiveForCurrentUser() const = 0;
    virtual bool completedOnboarding(const QString& stateUserKey) const = 0;
    virtual void dismissPreAuthCompanionSelectionForReturningUser() = 0;
    virtual bool maybeStartPostAuthOnboardingContinuationAfterAuthentication() = 0;
    virtual void applyPendingSignInFirstSelectionIfNeeded() = 0;
    virtual void cancelCompanionOnboarding(bool markSkipped) = 0;
    virtual bool presentPreAuthCompanionSelectionAfterSignOut() = 0;
};

// The companion on the desktop and its per-user state.
class AccountCompanionSteps
{
public:
    virtual ~AccountCompanionSteps();
    virtual QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated) = 0;
    virtual void dismissCompanionSelector() = 0;
    // Reloads the behaviour drive for the current user at `now`.
    virtual void loadDriveForCurrentUser(const QDateTime& now) = 0;
    // The selected pack's id; none without a pack.
    virtual std::optional<QString> selectedPackID() const = 0;
    // Loads the signed-in user's pet counts; applied only while `isCurrent` answers true.
    virtual QCoro::Task<> loadCompanionStats(std::function<bool()> isCurrent) = 0;
    // Zero pets for the guest.
    virtual void resetCompanionStatsForGuest() = 0;
    virtual void applyEquippedAccessoriesToActiveScene() = 0;
};

// The desktop chat, its memory and the chat history.
class AccountChatSteps
{
public:
    virtual ~AccountChatSteps();
    // Ends the conversation, empties the composer, its attachments, the bubbles, the history and
    // the reply preview, and forgets the chat session's runtime state.
    virtual void clearDesktopChatForSignOut() = 0;
    virtual QCoro::Task<> cancelPendingMemoryWrites() = 0;
    virtual void clearDesktopPresenceMessage() = 0;
    virtual void dismissDesktopActionMenu(bool preservingChatComposer) = 0;
    // Copies the user's local chat history to the cloud once; true when messages were sent.
    virtual QCoro::Task<bool> migrateLocalChatHistoryIfNeeded(QString stateUserKey, QString userID) = 0;
    virtual bool hasReadySession(const QString& stateUserKey, const QString& companionID) const = 0;
    // Loads the conversation; the history and bubbles are set only while `isCurrent` answers true.
    virtual QCoro::Task<> loadConversation(QString stateUserKey, QString companionID,
                                           std::function<bool()> isCurrent) = 0;
};

// The community chat.
class AccountCommunityChatSteps
{
public:
    virtual ~AccountCommunityChatSteps();
    virtual void dismissCommunityChat(bool clearMessages) = 0;
    // Publishes the profile's public chat profile when needed; throws the service's error.
    virtual QCoro::Task<> syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile) = 0;
    virtual bool communityChatPresented() const = 0;
    virtual void setCommunityChatStatusMessage(const QString& message) = 0;
    virtual void startCommunityChatMonitoring(bool forceRestart) = 0;
    virtual void refreshCurrentUserCommunityChatMessages() = 0;
    virtual void clearSynchronizedCommunityChatProfileSnapshot() = 0;
    virtual void clearCommunityChatDraft() = 0;
};

// Voice: wake word and the realtime voice descriptors.
class AccountVoiceSteps
{
public:
    virtual ~AccountVoiceSteps();
    virtual QCoro::Task<> stopWakeWordListening(bool resetService) = 0;
    virtual void clearVoiceDescriptors() = 0;
    // Whether the voice agent feature is on.
    virtual bool voiceAgentEnabled() const = 0;
    virtual void prewarmVoiceDescriptor(const QString& companionID) = 0;
    virtual void replayDeferredRealtimeTurns() = 0;
};

// Friends and gifts.
class AccountFriendsSteps
{
public:
    virtual ~AccountFriendsSteps();
    virtual void resetFriendsRuntimeState(const PlumoraUserProfile& profile) = 0;
    virtual void reconcileFriendsTransientStateAfterRosterUpdate() = 0;
    // A friend on the roster who is not pending and has no hosted friendship id.
    virtual bool rosterHasUnhostedFriend() const = 0;
    virtual void refreshFriendships() = 0;
    virtual void refreshFriendRequests() = 0;
    virtual void refreshPendingFriendGifts() = 0;
};

// Progression, rewards, quests, reminders, the shop and integrations.
class AccountEngagementSteps
{
public:
    virtual ~AccountEngagementSteps();
    virtual void cancelV1ProgressionSyncTasks() = 0;
    virtual void synchronizeV1ProgressionStateForCurrentProfile() = 0;
    virtual void drainRewardGrants() = 0;
    virtual void reconcileEngagementLifecycle(const QDateTime& now) = 0;
    virtual void startIntegrationsIfEligible() = 0;
    virtual void stopIntegrations() = 0;
    // The shop, quest knock, reward reveal, reminders, ember, collection and grant queue drop
    // what they hold for the user who left.
    virtual void resetEngagementForSignOut() = 0;
    // The token checkout's return address ("fablewisp://shop-callback...").
    virtual QCoro::Task<> handleShopCallback(QUrl url) = 0;
};

// The owners of each step; each may be absent. They outlive the account part.
struct AccountPorts
{
    AccountMenuRouting* menu = nullptr;
    AccountAccessGateFlows* accessGate = nullptr;
    AccountOnboarding* onboarding = nullptr;
    AccountCompanionSteps* companion = nullptr;
    AccountChatSteps* chat = nullptr;
    AccountCommunityChatSteps* communityChat = nullptr;
    AccountVoiceSteps* voice = nullptr;
    AccountFriendsSteps* friends = nullptr;
    AccountEngagementSteps* engagement = nullptr;
};

} // namespace plumora
