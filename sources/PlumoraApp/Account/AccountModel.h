#pragma once

#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraApp/Nook/NookRegistrationGate.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/IncomingLinkConsumer.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AppAccessGateRecordUpkeep;
class PlumoraAppAccessGateServicing;
class AccountProfileService;
class AccountWalletLink;
class AccountWalletLinkService;
class AppStatusModel;
class Clock;
class CommunityChatController;
class CommunityChatStateModel;
class MenuRoutingModel;
class OverlayHost;
class PlumoraDiagnosticsStore;
class PostHogAnalyticsService;
class WebAuthSession;
struct AccountPorts;
class AccountChatSteps;
class AccountCompanionSteps;
class AccountCompanionPickerSteps;
class AccountOnboardingSteps;
struct PlumoraAppAccessGateRecord;
struct PlumoraWeb3LinkCallback;
struct PlumoraWeb3LinkRequestResolution;
struct PlumoraWeb3SignInCallback;

// What the account part is built from. The services and the platform's web sign-in may be
// absent: without a profile service every sign-in fails as "not configured".
struct AccountModelParts
{
    Clock& clock;
    AccessModel& access;
    AppStatusModel& status;
    // The panel's profile card and settings tab, where sign-in and sign-out leave the user.
    MenuRoutingModel& menu;
    // Signing in starts the community chat and publishes the chat profile; signing out ends them.
    CommunityChatController& communityChat;
    CommunityChatStateModel& communityChatState;
    // The age and region gate the sign-ups pass through while the configuration switches it on.
    PlumoraAppAccessGateServicing& appAccessGate;
    // Rebuilt when signing in or out changes what the desktop shows.
    OverlayHost& overlay;
    AccountConfiguration configuration;
    AccountProfileService* profileService = nullptr;
    AccountWalletLinkService* walletLinkService = nullptr;
    WebAuthSession* webAuth = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    PostHogAnalyticsService* analytics = nullptr;
    QProcessEnvironment processEnvironment;
};

// The account: signing in by e-mail, provider or wallet, the callbacks that come back to the
// program, applying a signed-in profile to the rest of the program, signing out, the profile
// photo and display name, and restoring the account at launch. One request runs at a time;
// every asynchronous step checks that its request is still the active one, and every profile
// change checks the load generation it started under. The sign-in page reads `profileAuth` and
// calls the invokable operations; other parts await the coroutine forms.
class AccountModel : public QObject,
                     public BootstrapAccount,
                     public IncomingLinkConsumer,
                     public ProfileAuthDrafts,
                     public MenuSignInPort,
                     public MenuSurfaceSignInPort,
                     public SettingsAccessGate,
                     public CommunityChatRegistrationGate,
                     public NookRegistrationGate,
                     public AccessGateSignIn
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The sign-in page's state: form, drafts, pending flags, status line.
    Q_PROPERTY(plumora::ProfileAuthController* profileAuth READ profileAuth CONSTANT)
    // Whether the wallet sign-in button is offered.
    Q_PROPERTY(bool web3AuthEnabled READ web3AuthEnabled CONSTANT)
    // The hosted wallet bridge page; empty when none is configured.
    Q_PROPERTY(QUrl web3LinkURL READ web3LinkURL CONSTANT)
    // The backend runs on this machine: the providers' sign-in is unavailable.
    Q_PROPERTY(bool localBackend READ localBackend CONSTANT)
    // The address of the wallet linked to the account; empty when none.
    Q_PROPERTY(QString linkedWeb3WalletAddress READ linkedWeb3WalletAddress NOTIFY linkedWeb3WalletChanged)
    // The access gate's onboarding, which the sign-ups open while the gate is on.
    Q_PROPERTY(plumora::AppAccessOnboardingFlow* appAccessOnboarding READ appAccessOnboarding CONSTANT)

public:
    explicit AccountModel(AccountModelParts parts, QObject* parent = nullptr);
    ~AccountModel() override;

    // Hand-overs from the hub and the shell; each may stay unset and its steps are skipped.
    const AccountPorts& ports() const;
    // Built above the account, by the interaction's composition.
    void setCompanionSteps(AccountCompanionSteps& companion);
    void setChatSteps(AccountChatSteps& chat);
    // The onboarding, handed in by its composition, built after this part.
    void setOnboardingSteps(AccountOnboardingSteps& onboarding) { m_onboarding = &onboarding; }
    void releaseOnboardingSteps() { m_onboarding = nullptr; }
    AccountOnboardingSteps* onboardingSteps() const { return m_onboarding; }
    // The onboarding's companion picker, handed in by the same composition.
    void setCompanionPickerSteps(AccountCompanionPickerSteps* picker) { m_companionPicker = picker; }

    ProfileAuthController* profileAuth() const { return m_profileAuth.get(); }
    AppAccessOnboardingFlow* appAccessOnboarding() const { return m_appAccessOnboarding.get(); }
    AppAccessGateRecordUpkeep& appAccessGateRecordUpkeep() const { return *m_appAccessGateRecordUpkeep; }
    // The linked wallet's loading and the link requests' outcome.
    AccountWalletLink& walletLink() const { return *m_walletLink; }
    bool web3AuthEnabled() const { return m_configuration.web3AuthEnabled; }
    QUrl web3LinkURL() const { return m_configuration.web3LinkURL.value_or(QUrl()); }
    bool localBackend() const { return m_configuration.localBackend; }
    QString linkedWeb3WalletAddress() const;
    const AccountConfiguration& configuration() const { return m_configuration; }

    // --- The sign-in page's actions (each starts its work and returns at once) ---
    // Switches the form; sign-in mode resets the display name to the profile's (empty for a guest).
    Q_INVOKABLE void setProfileAuthMode(const QString& mode);
    // The e-mail form's action: sign in or create the account.
    Q_INVOKABLE void submitProfileAuthentication() override;
    // A provider button: "discord", "google" or "x"; anything else is ignored.
    Q_INVOKABLE void startOAuthProfileAuthentication(const QString& provider);
    // The wallet button.
    Q_INVOKABLE void startWeb3ProfileAuthentication();
    // Leaves a pending provider or wallet sign-in for another method.
    Q_INVOKABLE void chooseAnotherProfileLoginMethod();
    Q_INVOKABLE void signOutProfile();
    // The backend ended the session without the user (a refused refresh, a sign-out elsewhere):
    // every part goes to the guest state, as at a launch with nobody signed in, and the sign-in
    // page says why. The user's own sign-out finishes that itself.
    void handleSessionEnded();
    // Saves the display-name draft.
    Q_INVOKABLE void updateProfileDisplayName() override;
    // Uploads the picked picture as the profile photo.
    Q_INVOKABLE void uploadProfileAvatar(const QUrl& file) override;
    // The file picker failed with `description` (a cancelled pick is not a failure).
    Q_INVOKABLE void noteProfileAvatarImportFailure(const QString& description);
    void noteProfileAvatarImportFailure(const QString& message, bool cancelled) override;
    // The desktop companion's profile button.
    Q_INVOKABLE void openProfileEditorFromDesktop();
    // Sends a guest or a blocked account to the sign-in page with `message` (empty: the default).
    Q_INVOKABLE void presentRegistrationGate(const QString& message = {}, bool revealMenu = true,
                                             bool dismissDesktopControls = false) override;

    // --- The same operations, awaitable inside a task ---
    void setProfileAuthMode(PlumoraProfileAuthMode mode) override;
    QCoro::Task<> submitProfileAuthenticationTask(TaskContext context);
    QCoro::Task<> startOAuthProfileAuthenticationTask(TaskContext context,
                                                      PlumoraProfileOAuthProvider provider);
    QCoro::Task<> startWeb3ProfileAuthenticationTask(TaskContext context);
    QCoro::Task<> signOutProfileTask(TaskContext context);
    QCoro::Task<> updateProfileDisplayNameTask(TaskContext context);
    QCoro::Task<> uploadProfileAvatarTask(TaskContext context, QUrl file);
    void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                 bool dismissDesktopControls) override;
    // SettingsAccessGate: the settings operations and feeding ask the access part, and a locked
    // user gets the sheet with the menu revealed.
    bool companionFeaturesUnlocked() const override;
    void presentRegistrationSheet(const QString& message) override;

    // --- What the menu panel reads of the sign-in sheet ---
    // A provider or wallet sign-in waits for the browser's answer.
    bool outsideSignInPending() const override;
    PlumoraProfileAuthMode profileAuthMode() const override { return m_profileAuth->mode(); }
    bool profileAuthPending() const override { return m_profileAuth->pending(); }

    // --- Requests, for the access gate's continuations ---
    QCoro::Task<>
    performCredentialAuthentication(TaskContext context, PlumoraProfileAuthMode mode, QString email,
                                    QString password, QString displayName,
                                    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord) override;
    QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext context,
                                                         PlumoraProfileOAuthProvider provider) override;
    QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext context) override;
    // AccessGateSignIn: the rest of what the gate's onboarding and upkeep ask.
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                              PlumoraAppAccessGateRecord record) override;
    QCoro::Task<> signOutOfBackendSession(TaskContext context) override;
    std::uint64_t loadGeneration() const override;
    void setSignInStatusMessage(const std::optional<QString>& message) override;
    void setAppStatusMessage(const QString& message) override;
    void presentProfileMenuRoute() override;
    void loadDriveForCurrentUser() override;
    QCoro::Task<> lockAccountForAppAccessRepair(TaskContext context, PlumoraUserProfile profile,
                                                bool primeDrafts) override;
    // Opens `authURL` for a browser-step request and marks it pending; throws
    // ProfileAuthError::oauthLaunchFailed when the address cannot be opened at all.
    void beginProfileOAuthRequest(const ProfileAuthRequestKind& kind, const QUrl& authURL);

    // --- The running request ---
    void scheduleProfileAuthWatchdog(const QUuid& requestID, const ProfileAuthRequestKind& kind);
    void resetProfileAuthRequestState();
    void finishProfileAuthRequest(const QUuid& requestID);
    bool isActiveProfileAuthRequest(const QUuid& requestID) const;

    // --- Applying a signed-in profile ---
    // Brings every part over to `profile`; true when `loadGeneration` is still current at the end.
    QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext context, PlumoraUserProfile profile,
                                                     std::uint64_t loadGeneration, bool refreshLinkedWallet,
                                                     bool startCommunityChat, bool primeDrafts,
                                                     bool isInteractiveSignIn) override;

    // --- Callbacks ---
    // IncomingLinkConsumer: a sign-in, wallet or checkout callback.
    QCoro::Task<> handleIncomingAuthCallback(const QUrl& url) override;
    void handleWeb3SignInCallback(const PlumoraWeb3SignInCallback& callback,
                                  const std::optional<ProfileAuthRequestKind>& requestKind);
    QCoro::Task<> handleWeb3LinkCallback(TaskContext context, PlumoraWeb3LinkCallback callback,
                                         std::optional<ProfileAuthRequestKind> requestKind);

    // --- Launch (BootstrapAccount) ---
    void hydratePersistedSessionForOptimisticLaunch() override;
    QCoro::Task<> loadCurrentProfile() override;
    void reconcilePlumoraIdentityIfMissing() override;

    // The signed-in user finished onboarding here: their account records it too, once, so
    // another machine knows. A failure is journalled; this machine's record holds either way.
    void recordOnboardingCompletionOnAccount();

    // ProfileAuthDrafts, for the access part's profile editor.
    QString displayNameDraft() const override { return m_profileAuth->displayNameDraft(); }
    QString emailDraft() const override { return m_profileAuth->emailDraft(); }
    QString passwordDraft() const override { return m_profileAuth->passwordDraft(); }
    void setDisplayNameDraft(const QString& draft) override { m_profileAuth->setDisplayNameDraft(draft); }
    void setEmailDraft(const QString& draft) override { m_profileAuth->setEmailDraft(draft); }
    void setPasswordDraft(const QString& draft) override { m_profileAuth->setPasswordDraft(draft); }

Q_SIGNALS:
    void linkedWeb3WalletChanged();
    // The tray's panel should come forward; the shell connects it to its panel.
    void menuPanelShowRequested();
    // The signed-in account was locked (blocked, or held for the access repair) while its
    // identity stays: its friends state must start over all the same.
    void friendsStateResetRequested();
    // What the account tells the parts built after it, each connected by its own composition.
    // The rewards: send the signed-in user's pending reward grants to the backend; settle the
    // ember streak for `now`, greet with its warm line when one is waiting and rebuild the
    // reward reveals; forget the runtime state of the user who left (what is stored stays).
    void rewardGrantsDrainRequested();
    void engagementReconcileRequested(const QDateTime& now);
    void engagementSignOutResetRequested();
    // The progression's sync with the backend: cancel what runs, then load and reconcile the
    // current user's state (for a guest only cancel); cancel the running load and reconcile
    // and every waiting push.
    void progressionSyncRequested();
    void progressionSyncCancelRequested();
    // The cloud integrations: a signed-in profile was applied, arm them when their feature is
    // on; the user signed out or the account is blocked, disarm and forget the user's list.
    void integrationsStartRequested();
    void integrationsStopRequested();

private:
    // Starts `body` as a task of this part.
    TaskHandle startOperation(const QString& name, TaskBody body);
    bool isCurrentGeneration(std::uint64_t generation) const;
    const PlumoraUserProfile& userProfile() const;
    void setStatusMessage(const QString& message);
    // Journals an account event (and hands it to error reporting).
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                const DiagnosticsMetadata& metadata = {}, const QString& category = QStringLiteral("auth"));
    // The sentence a failed sign-in shows: why no backend runs when start-up said so, else
    // describeAccountError().
    QString signInFailureText(std::exception_ptr error) const;
    void activateProfileMenuRoute();
    // Shows the menu panel so the user sees an outcome.
    void bringMenuForward();
    void primeProfileDraftsIfNeeded();
    void startPendingProfileAuthState(const ProfileAuthRequestKind& kind);
    void presentOAuthWebAuthSession(const ProfileAuthRequestKind& kind, const QUrl& authURL,
                                    const QString& callbackScheme);
    QCoro::Task<> routeIncomingAuthCallback(TaskContext context, QUrl url);
    QCoro::Task<> exchangeAuthCallback(TaskContext context, QUrl url,
                                       std::optional<ProfileAuthRequestKind> requestKind);
    // The profile with its public identity, asked of the backend when it is missing.
    QCoro::Task<PlumoraUserProfile> ensurePlumoraIdentity(TaskContext context, PlumoraUserProfile profile);
    QCoro::Task<> continueAfterSignedIn(TaskContext context, PlumoraUserProfile profile, bool createdAccount,
                                        std::uint64_t loadGeneration);
    // The account is signed in but the access gate keeps it out.
    bool lockedOutByTheGate() const;
    std::optional<PlumoraUserProfile> fixtureProfile(PlumoraProfileAuthMode mode, const QString& email,
                                                     const QString& password,
                                                     const QString& displayName) const;
    QCoro::Task<> applyGuestState(TaskContext context);

    Clock& m_clock;
    AccessModel& m_access;
    AppStatusModel& m_status;
    MenuRoutingModel& m_menu;
    CommunityChatController& m_communityChat;
    CommunityChatStateModel& m_communityChatState;
    OverlayHost& m_overlay;
    AccountConfiguration m_configuration;
    AccountProfileService* m_profileService;
    WebAuthSession* m_webAuth;
    PlumoraDiagnosticsStore* m_diagnostics;
    PostHogAnalyticsService* m_analytics;
    QProcessEnvironment m_processEnvironment;
    std::unique_ptr<AccountPorts> m_ports;
    std::unique_ptr<ProfileAuthController> m_profileAuth;
    std::unique_ptr<AccountWalletLink> m_walletLink;
    std::unique_ptr<AppAccessOnboardingFlow> m_appAccessOnboarding;
    std::unique_ptr<AppAccessGateRecordUpkeep> m_appAccessGateRecordUpkeep;
    AccountOnboardingSteps* m_onboarding = nullptr;
    AccountCompanionPickerSteps* m_companionPicker = nullptr;
    // The user's own sign-out is asking the backend to end the session.
    bool m_signingOut = false;
    // Owns this part's tasks. Declared last, so they are cancelled while the state they touch
    // still exists.
    QObject m_tasks;
};

} // namespace plumora
