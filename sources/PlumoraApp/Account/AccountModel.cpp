#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountAuthCallbacks.h"
#include "PlumoraApp/Account/AccountCredentialSignIn.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountProfileEditing.h"
#include "PlumoraApp/Account/AccountProviderSignIn.h"
#include "PlumoraApp/Account/AccountRegistrationGate.h"
#include "PlumoraApp/Account/AccountRestore.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountSignInRequest.h"
#include "PlumoraApp/Account/AccountSignOut.h"
#include "PlumoraApp/Account/AccountWalletLink.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Backend/BackendError.h"

namespace plumora {

AccountCompanionSteps::~AccountCompanionSteps() = default;
AccountChatSteps::~AccountChatSteps() = default;
AccountOnboardingSteps::~AccountOnboardingSteps() = default;
AccountCompanionPickerSteps::~AccountCompanionPickerSteps() = default;
AccountProfileService::~AccountProfileService() = default;
AccountWalletLinkService::~AccountWalletLinkService() = default;

PlumoraError accountBackendNotConfigured()
{
    return PlumoraError(
        "Supabase is not configured. Add the publishable key and project URL to Fablewisp runtime "
        "config.");
}

QString describeAccountError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& failure) {
        return failure.personDescription();
    } catch (const std::exception& failure) {
        return QString::fromStdString(failure.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

AccountModel::AccountModel(AccountModelParts parts, QObject* parent)
    : AccountEvents(parent), m_clock(parts.clock), m_access(parts.access),
      m_configuration(std::move(parts.configuration)),
      m_ports(std::make_unique<AccountPorts>(AccountPorts{.companion = parts.companion,
                                                          .chat = parts.chat,
                                                          .onboarding = parts.onboarding,
                                                          .companionPicker = parts.companionPicker})),
      m_profileAuth(std::make_unique<ProfileAuthController>()),
      m_walletLink(
          std::make_unique<AccountWalletLink>(AccountWalletLink::Parts{.clock = m_clock,
                                                                       .access = m_access,
                                                                       .profileAuth = *m_profileAuth,
                                                                       .service = parts.walletLinkService})),
      m_signInProviders(std::make_unique<AccountSignInProviders>(AccountSignInProviders::Parts{
          .clock = m_clock, .service = parts.profileService, .localBackend = m_configuration.localBackend})),
      m_appAccessOnboarding(std::make_unique<AppAccessOnboardingFlow>(AppAccessOnboardingFlow::Parts{
          .access = m_access, .service = parts.appAccessGate, .signIn = *this, .clock = m_clock})),
      m_appAccessGateRecordUpkeep(std::make_unique<AppAccessGateRecordUpkeep>(
          AppAccessGateRecordUpkeep::Parts{.access = m_access,
                                           .service = parts.appAccessGate,
                                           .signIn = *this,
                                           .flow = *m_appAccessOnboarding}))
{
    // Built here, once every member (the task owner among them) exists.
    ProfileAuthController& profileAuth = *m_profileAuth;
    const AccountPorts& ports = *m_ports;
    m_notices = std::make_unique<AccountNotices>(AccountNotices::Parts{.status = parts.status,
                                                                       .menu = parts.menu,
                                                                       .events = *this,
                                                                       .configuration = m_configuration,
                                                                       .diagnostics = parts.diagnostics});
    m_request = std::make_unique<AccountSignInRequest>(AccountSignInRequest::Parts{
        .clock = m_clock, .tasks = m_tasks, .profileAuth = profileAuth, .notices = *m_notices});
    m_application = std::make_unique<AccountProfileApplication>(
        AccountProfileApplication::Parts{.clock = m_clock,
                                         .tasks = m_tasks,
                                         .access = m_access,
                                         .profileAuth = profileAuth,
                                         .ports = ports,
                                         .events = *this,
                                         .notices = *m_notices,
                                         .communityChat = parts.communityChat,
                                         .communityChatState = parts.communityChatState,
                                         .overlay = parts.overlay,
                                         .walletLink = *m_walletLink,
                                         .appAccessGateRecordUpkeep = *m_appAccessGateRecordUpkeep,
                                         .appAccessOnboarding = *m_appAccessOnboarding,
                                         .profileService = parts.profileService,
                                         .analytics = parts.analytics});
    m_registrationGate = std::make_unique<AccountRegistrationGate>(
        AccountRegistrationGate::Parts{.access = m_access,
                                       .profileAuth = profileAuth,
                                       .configuration = m_configuration,
                                       .ports = ports,
                                       .notices = *m_notices});
    m_credentials = std::make_unique<AccountCredentialSignIn>(
        AccountCredentialSignIn::Parts{.clock = m_clock,
                                       .access = m_access,
                                       .profileAuth = profileAuth,
                                       .configuration = m_configuration,
                                       .ports = ports,
                                       .notices = *m_notices,
                                       .request = *m_request,
                                       .application = *m_application,
                                       .appAccessOnboarding = *m_appAccessOnboarding,
                                       .profileService = parts.profileService});
    m_callbacks = std::make_unique<AccountAuthCallbacks>(
        AccountAuthCallbacks::Parts{.clock = m_clock,
                                    .tasks = m_tasks,
                                    .access = m_access,
                                    .profileAuth = profileAuth,
                                    .ports = ports,
                                    .notices = *m_notices,
                                    .request = *m_request,
                                    .application = *m_application,
                                    .walletLink = *m_walletLink,
                                    .appAccessGateRecordUpkeep = *m_appAccessGateRecordUpkeep,
                                    .profileService = parts.profileService});
    m_providers = std::make_unique<AccountProviderSignIn>(
        AccountProviderSignIn::Parts{.clock = m_clock,
                                     .tasks = m_tasks,
                                     .access = m_access,
                                     .profileAuth = profileAuth,
                                     .configuration = m_configuration,
                                     .notices = *m_notices,
                                     .request = *m_request,
                                     .callbacks = *m_callbacks,
                                     .appAccessOnboarding = *m_appAccessOnboarding,
                                     .profileService = parts.profileService,
                                     .webAuth = parts.webAuth});
    m_signOut =
        std::make_unique<AccountSignOut>(AccountSignOut::Parts{.clock = m_clock,
                                                               .tasks = m_tasks,
                                                               .access = m_access,
                                                               .profileAuth = profileAuth,
                                                               .ports = ports,
                                                               .events = *this,
                                                               .notices = *m_notices,
                                                               .application = *m_application,
                                                               .appAccessOnboarding = *m_appAccessOnboarding,
                                                               .communityChat = parts.communityChat,
                                                               .communityChatState = parts.communityChatState,
                                                               .menu = parts.menu,
                                                               .overlay = parts.overlay,
                                                               .profileService = parts.profileService,
                                                               .analytics = parts.analytics});
    m_profileEditing = std::make_unique<AccountProfileEditing>(
        AccountProfileEditing::Parts{.access = m_access,
                                     .profileAuth = profileAuth,
                                     .notices = *m_notices,
                                     .application = *m_application,
                                     .registrationGate = *m_registrationGate,
                                     .profileService = parts.profileService});
    m_restore = std::make_unique<AccountRestore>(
        AccountRestore::Parts{.clock = m_clock,
                              .tasks = m_tasks,
                              .access = m_access,
                              .profileAuth = profileAuth,
                              .ports = ports,
                              .notices = *m_notices,
                              .application = *m_application,
                              .signInProviders = *m_signInProviders,
                              .appAccessOnboarding = *m_appAccessOnboarding,
                              .profileService = parts.profileService,
                              .processEnvironment = std::move(parts.processEnvironment)});
    connect(&m_access, &AccessModel::profileDraftsPrimed, this,
            [this](const QString& displayName, const QString& email) { primeDrafts(displayName, email); });
    connect(&m_access, &AccessModel::guestAuthModePreferred, this,
            [this](PlumoraProfileAuthMode mode) { preferGuestAuthMode(mode); });
    connect(&m_access, &AccessModel::linkedWeb3WalletChanged, this, &AccountModel::linkedWeb3WalletChanged);
}

AccountModel::~AccountModel() = default;

const AccountPorts& AccountModel::ports() const
{
    return *m_ports;
}

QString AccountModel::linkedWeb3WalletAddress() const
{
    const auto& wallet = m_access.linkedWeb3Wallet();
    return wallet ? wallet->walletAddress : QString();
}

TaskHandle AccountModel::startOperation(const QString& name, TaskBody body)
{
    return startTask(m_clock, &m_tasks, name, std::move(body));
}

// --- The sign-in page's actions ---

void AccountModel::setProfileAuthMode(const QString& mode)
{
    if (const auto parsed = fromRawValue<PlumoraProfileAuthMode>(mode))
        setProfileAuthMode(*parsed);
}

void AccountModel::setProfileAuthMode(PlumoraProfileAuthMode mode)
{
    m_profileAuth->setMode(mode);
    m_profileAuth->setStatusMessage(std::nullopt);
    if (mode == PlumoraProfileAuthMode::signIn) {
        const PlumoraUserProfile& profile = m_access.userProfile();
        m_profileAuth->setDisplayNameDraft(profile.isAuthenticated ? profile.displayName : QString());
    }
}

void AccountModel::submitProfileAuthentication()
{
    startOperation(QStringLiteral("profile authentication"), [this](TaskContext context) {
        return m_credentials->submitProfileAuthenticationTask(context);
    });
}

void AccountModel::startOAuthProfileAuthentication(const QString& provider)
{
    const auto parsed = fromRawValue<PlumoraProfileOAuthProvider>(provider);
    if (!parsed)
        return;
    startOperation(QStringLiteral("provider sign-in"), [this, provider = *parsed](TaskContext context) {
        return m_providers->startOAuthProfileAuthenticationTask(context, provider);
    });
}

void AccountModel::startWeb3ProfileAuthentication()
{
    startOperation(QStringLiteral("wallet sign-in"), [this](TaskContext context) {
        return m_providers->startWeb3ProfileAuthenticationTask(context);
    });
}

void AccountModel::chooseAnotherProfileLoginMethod()
{
    m_credentials->chooseAnotherProfileLoginMethod();
}

void AccountModel::signOutProfile()
{
    startOperation(QStringLiteral("sign-out"),
                   [this](TaskContext context) { return m_signOut->signOutProfileTask(context); });
}

void AccountModel::handleSessionEnded()
{
    m_signOut->handleSessionEnded();
}

void AccountModel::updateProfileDisplayName()
{
    startOperation(QStringLiteral("display name"), [this](TaskContext context) {
        return m_profileEditing->updateProfileDisplayNameTask(context);
    });
}

void AccountModel::uploadProfileAvatar(const QUrl& file)
{
    startOperation(QStringLiteral("avatar upload"), [this, file](TaskContext context) {
        return m_profileEditing->uploadProfileAvatarTask(context, file);
    });
}

void AccountModel::noteProfileAvatarImportFailure(const QString& description)
{
    if (!description.isEmpty())
        m_profileAuth->setStatusMessage(description);
}

void AccountModel::noteProfileAvatarImportFailure(const QString& message, bool cancelled)
{
    if (!cancelled)
        noteProfileAvatarImportFailure(message);
}

void AccountModel::openProfileEditorFromDesktop()
{
    m_access.presentProfileEditor(PlumoraProfileAuthMode::signIn);
    m_ports->chat.dismissDesktopActionMenu(false);
    m_notices->bringMenuForward();
}

void AccountModel::presentRegistrationGate(const QString& message, bool revealMenu,
                                           bool dismissDesktopControls)
{
    presentRegistrationGate(message.isEmpty() ? std::nullopt : std::optional<QString>(message), revealMenu,
                            dismissDesktopControls);
}

void AccountModel::presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                           bool dismissDesktopControls)
{
    m_registrationGate->presentRegistrationGate(message, revealMenu, dismissDesktopControls);
}

bool AccountModel::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

void AccountModel::presentRegistrationSheet(const QString& message)
{
    presentRegistrationGate(message, true, false);
}

bool AccountModel::outsideSignInPending() const
{
    return m_profileAuth->pending() && m_profileAuth->pendingOAuthProviderID().has_value();
}

// --- AccessGateSignIn ---

QCoro::Task<>
AccountModel::performCredentialAuthentication(TaskContext context, PlumoraProfileAuthMode mode, QString email,
                                              QString password, QString displayName,
                                              std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord)
{
    return m_credentials->performCredentialAuthentication(context, mode, std::move(email),
                                                          std::move(password), std::move(displayName),
                                                          std::move(appAccessGateRecord));
}

QCoro::Task<> AccountModel::beginOAuthProfileAuthenticationRequest(TaskContext context,
                                                                   PlumoraProfileOAuthProvider provider)
{
    return m_providers->beginOAuthProfileAuthenticationRequest(context, provider);
}

QCoro::Task<> AccountModel::beginWeb3ProfileAuthenticationRequest(TaskContext context)
{
    return m_providers->beginWeb3ProfileAuthenticationRequest(context);
}

QCoro::Task<bool> AccountModel::applyAuthenticatedProfileState(
    TaskContext context, PlumoraUserProfile profile, std::uint64_t loadGeneration, bool refreshLinkedWallet,
    bool startCommunityChat, bool primeDrafts, bool isInteractiveSignIn)
{
    return m_application->applyAuthenticatedProfileState(context, std::move(profile), loadGeneration,
                                                         refreshLinkedWallet, startCommunityChat, primeDrafts,
                                                         isInteractiveSignIn);
}

QCoro::Task<PlumoraUserProfile> AccountModel::updateAppAccessGateRecord(TaskContext context,
                                                                        PlumoraAppAccessGateRecord record)
{
    return m_profileEditing->updateAppAccessGateRecord(context, std::move(record));
}

QCoro::Task<> AccountModel::signOutOfBackendSession(TaskContext context)
{
    return m_signOut->signOutOfBackendSession(context);
}

std::uint64_t AccountModel::loadGeneration() const
{
    return m_profileAuth->loadGeneration();
}

void AccountModel::setSignInStatusMessage(const std::optional<QString>& message)
{
    m_profileAuth->setStatusMessage(message);
}

void AccountModel::setAppStatusMessage(const QString& message)
{
    m_notices->setStatusMessage(message);
}

void AccountModel::presentProfileMenuRoute()
{
    m_notices->activateProfileMenuRoute();
    m_notices->bringMenuForward();
}

void AccountModel::loadDriveForCurrentUser()
{
    m_ports->companion.loadDriveForCurrentUser(m_clock.now());
}

QCoro::Task<> AccountModel::lockAccountForAppAccessRepair(TaskContext context, PlumoraUserProfile profile,
                                                          bool primeDrafts)
{
    return m_application->lockAccountForAppAccessRepair(context, std::move(profile), primeDrafts);
}

QCoro::Task<> AccountModel::handleIncomingAuthCallback(const QUrl& url)
{
    return m_callbacks->handleIncomingAuthCallback(url);
}

// --- Launch ---

void AccountModel::hydratePersistedSessionForOptimisticLaunch()
{
    m_restore->hydratePersistedSessionForOptimisticLaunch();
}

QCoro::Task<> AccountModel::loadCurrentProfile()
{
    return m_restore->loadCurrentProfile();
}

void AccountModel::reconcilePlumoraIdentityIfMissing()
{
    m_application->reconcilePlumoraIdentityIfMissing();
}

void AccountModel::recordOnboardingCompletionOnAccount()
{
    m_application->recordOnboardingCompletionOnAccount();
}

} // namespace plumora
