#pragma once

#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountEvents.h"
#include "PlumoraApp/Account/AccountSignInProviders.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraApp/Chat/DesktopChatRegistrationGate.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraApp/Nook/NookRegistrationGate.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/IncomingLinkConsumer.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountAuthCallbacks;
class AccountCredentialSignIn;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileEditing;
class AccountProfileService;
class AccountProviderSignIn;
class AccountRegistrationGate;
class AccountRestore;
class AccountSignInRequest;
class AccountSignOut;
class AccountWalletLink;
class AccountWalletLinkService;
class AppAccessGateRecordUpkeep;
class AppStatusModel;
class Clock;
class CommunityChatController;
class CommunityChatStateModel;
class MenuRoutingModel;
class OverlayHost;
class PlumoraAppAccessGateServicing;
class PlumoraDiagnosticsStore;
class PostHogAnalyticsService;
class WebAuthSession;
struct AccountPorts;
class AccountChatSteps;
class AccountCompanionSteps;
class AccountCompanionPickerSteps;
class AccountOnboardingSteps;
struct PlumoraAppAccessGateRecord;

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
    // The companion's removal, built after the account (the relay the companion lifecycle's
    // composition joins).
    AccountCompanionSteps& companion;
    // The onboarding's steps, built after the account (the relay its composition joins).
    AccountOnboardingSteps& onboarding;
    // The onboarding's companion picker, built after the account (the relay its composition
    // joins).
    AccountCompanionPickerSteps& companionPicker;
    // The chat history's steps, built long after the account (the relay the chat turn's
    // composition joins).
    AccountChatSteps& chat;
    AccountConfiguration configuration;
    AccountProfileService* profileService = nullptr;
    AccountWalletLinkService* walletLinkService = nullptr;
    WebAuthSession* webAuth = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    PostHogAnalyticsService* analytics = nullptr;
    QProcessEnvironment processEnvironment;
};

// The account as the views and the other features meet it: the sign-in page's state and
// actions, and the interfaces the hub hands to the parts around it. The work is done by its
// parts, one per concern: the running request (AccountSignInRequest), the e-mail sign-in
// (AccountCredentialSignIn), the provider and wallet sign-ins (AccountProviderSignIn), the
// callbacks that come back to the program (AccountAuthCallbacks), applying a profile or the guest
// state to the rest of the program (AccountProfileApplication), signing out (AccountSignOut), the
// profile's changes (AccountProfileEditing), the sign-in gate (AccountRegistrationGate) and the
// restore at launch (AccountRestore). One request runs at a time; every asynchronous step checks
// that its request is still the active one, and every profile change checks the load generation
// it started under.
class AccountModel : public AccountEvents,
                     public BootstrapAccount,
                     public IncomingLinkConsumer,
                     public ProfileAuthDrafts,
                     public MenuSignInPort,
                     public MenuSurfaceSignInPort,
                     public SettingsAccessGate,
                     public NookRegistrationGate,
                     public DesktopChatRegistrationGate,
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
    // The identity providers the backend offers, which the sign-in page's provider row shows.
    Q_PROPERTY(plumora::AccountSignInProviders* signInProviders READ signInProviders CONSTANT)
    // The address of the wallet linked to the account; empty when none.
    Q_PROPERTY(QString linkedWeb3WalletAddress READ linkedWeb3WalletAddress NOTIFY linkedWeb3WalletChanged)
    // The access gate's onboarding, which the sign-ups open while the gate is on.
    Q_PROPERTY(plumora::AppAccessOnboardingFlow* appAccessOnboarding READ appAccessOnboarding CONSTANT)

public:
    explicit AccountModel(AccountModelParts parts, QObject* parent = nullptr);
    ~AccountModel() override;

    // The steps of the parts around the account, as its composition handed them in.
    const AccountPorts& ports() const;

    ProfileAuthController* profileAuth() const { return m_profileAuth.get(); }
    AppAccessOnboardingFlow* appAccessOnboarding() const { return m_appAccessOnboarding.get(); }
    AppAccessGateRecordUpkeep& appAccessGateRecordUpkeep() const { return *m_appAccessGateRecordUpkeep; }
    // The linked wallet's loading and the link requests' outcome.
    AccountWalletLink& walletLink() const { return *m_walletLink; }
    // The sign-in request that runs now.
    AccountSignInRequest& signInRequest() const { return *m_request; }
    bool web3AuthEnabled() const { return m_configuration.web3AuthEnabled; }
    QUrl web3LinkURL() const { return m_configuration.web3LinkURL.value_or(QUrl()); }
    AccountSignInProviders* signInProviders() const { return m_signInProviders.get(); }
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

    void setProfileAuthMode(PlumoraProfileAuthMode mode) override;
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

    // --- AccessGateSignIn: what the access gate's onboarding and upkeep ask ---
    QCoro::Task<>
    performCredentialAuthentication(TaskContext context, PlumoraProfileAuthMode mode, QString email,
                                    QString password, QString displayName,
                                    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord) override;
    QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext context,
                                                         PlumoraProfileOAuthProvider provider) override;
    QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext context) override;
    QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext context, PlumoraUserProfile profile,
                                                     std::uint64_t loadGeneration, bool refreshLinkedWallet,
                                                     bool startCommunityChat, bool primeDrafts,
                                                     bool isInteractiveSignIn) override;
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

    // IncomingLinkConsumer: a sign-in, wallet or checkout callback.
    QCoro::Task<> handleIncomingAuthCallback(const QUrl& url) override;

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

private:
    // Starts `body` as a task of this part.
    TaskHandle startOperation(const QString& name, TaskBody body);

    Clock& m_clock;
    AccessModel& m_access;
    const AccountConfiguration m_configuration;
    std::unique_ptr<AccountPorts> m_ports;
    std::unique_ptr<ProfileAuthController> m_profileAuth;
    std::unique_ptr<AccountWalletLink> m_walletLink;
    std::unique_ptr<AccountSignInProviders> m_signInProviders;
    std::unique_ptr<AppAccessOnboardingFlow> m_appAccessOnboarding;
    std::unique_ptr<AppAccessGateRecordUpkeep> m_appAccessGateRecordUpkeep;
    std::unique_ptr<AccountNotices> m_notices;
    std::unique_ptr<AccountSignInRequest> m_request;
    std::unique_ptr<AccountProfileApplication> m_application;
    std::unique_ptr<AccountRegistrationGate> m_registrationGate;
    std::unique_ptr<AccountCredentialSignIn> m_credentials;
    std::unique_ptr<AccountAuthCallbacks> m_callbacks;
    std::unique_ptr<AccountProviderSignIn> m_providers;
    std::unique_ptr<AccountSignOut> m_signOut;
    std::unique_ptr<AccountProfileEditing> m_profileEditing;
    std::unique_ptr<AccountRestore> m_restore;
    // Owns the tasks of this part and of all its parts. Declared last, so they are cancelled
    // while the state they touch still exists; the parts hold it from their construction on.
    QObject m_tasks;
};

} // namespace plumora
