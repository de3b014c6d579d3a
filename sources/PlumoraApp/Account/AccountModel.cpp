#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountWalletLink.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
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
    : QObject(parent), m_clock(parts.clock), m_access(parts.access), m_status(parts.status),
      m_menu(parts.menu), m_communityChat(parts.communityChat),
      m_communityChatState(parts.communityChatState), m_overlay(parts.overlay),
      m_configuration(std::move(parts.configuration)), m_profileService(parts.profileService),
      m_webAuth(parts.webAuth), m_diagnostics(parts.diagnostics), m_analytics(parts.analytics),
      m_processEnvironment(std::move(parts.processEnvironment)), m_ports(std::make_unique<AccountPorts>()),
      m_profileAuth(std::make_unique<ProfileAuthController>()),
      m_walletLink(
          std::make_unique<AccountWalletLink>(AccountWalletLink::Parts{.clock = m_clock,
                                                                       .access = m_access,
                                                                       .profileAuth = *m_profileAuth,
                                                                       .service = parts.walletLinkService})),
      m_signInProviders(std::make_unique<AccountSignInProviders>(AccountSignInProviders::Parts{
          .clock = m_clock, .service = m_profileService, .localBackend = m_configuration.localBackend})),
      m_appAccessOnboarding(std::make_unique<AppAccessOnboardingFlow>(AppAccessOnboardingFlow::Parts{
          .access = m_access, .service = parts.appAccessGate, .signIn = *this, .clock = m_clock})),
      m_appAccessGateRecordUpkeep(std::make_unique<AppAccessGateRecordUpkeep>(
          AppAccessGateRecordUpkeep::Parts{.access = m_access,
                                           .service = parts.appAccessGate,
                                           .signIn = *this,
                                           .flow = *m_appAccessOnboarding}))
{
    m_access.setProfileAuthDrafts(this);
    connect(&m_access, &AccessModel::linkedWeb3WalletChanged, this, &AccountModel::linkedWeb3WalletChanged);
}

AccountModel::~AccountModel()
{
    m_access.setProfileAuthDrafts(nullptr);
}

void AccountModel::setCompanionSteps(AccountCompanionSteps& companion)
{
    m_ports->companion = &companion;
}

void AccountModel::setChatSteps(AccountChatSteps& chat)
{
    m_ports->chat = &chat;
}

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

bool AccountModel::isCurrentGeneration(std::uint64_t generation) const
{
    return m_profileAuth->loadGeneration() == generation;
}

const PlumoraUserProfile& AccountModel::userProfile() const
{
    return m_access.userProfile();
}

void AccountModel::setStatusMessage(const QString& message)
{
    m_status.setStatusMessage(message);
}

void AccountModel::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                          const DiagnosticsMetadata& metadata, const QString& category)
{
    if (m_diagnostics)
        m_diagnostics->record(level, category, message, metadata);
}

QString AccountModel::signInFailureText(std::exception_ptr error) const
{
    return m_configuration.backendUnavailableReason.value_or(describeAccountError(std::move(error)));
}

void AccountModel::activateProfileMenuRoute()
{
    m_menu.activateProfileMenuRoute();
}

void AccountModel::bringMenuForward()
{
    Q_EMIT menuPanelShowRequested();
}

void AccountModel::primeProfileDraftsIfNeeded()
{
    m_access.primeProfileDraftsIfNeeded();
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
    if (mode == PlumoraProfileAuthMode::signIn)
        m_profileAuth->setDisplayNameDraft(userProfile().isAuthenticated ? userProfile().displayName
                                                                         : QString());
}

void AccountModel::submitProfileAuthentication()
{
    startOperation(QStringLiteral("profile authentication"),
                   [this](TaskContext context) { return submitProfileAuthenticationTask(context); });
}

void AccountModel::startOAuthProfileAuthentication(const QString& provider)
{
    const auto parsed = fromRawValue<PlumoraProfileOAuthProvider>(provider);
    if (!parsed)
        return;
    startOperation(QStringLiteral("provider sign-in"), [this, provider = *parsed](TaskContext context) {
        return startOAuthProfileAuthenticationTask(context, provider);
    });
}

void AccountModel::startWeb3ProfileAuthentication()
{
    startOperation(QStringLiteral("wallet sign-in"),
                   [this](TaskContext context) { return startWeb3ProfileAuthenticationTask(context); });
}

void AccountModel::signOutProfile()
{
    startOperation(QStringLiteral("sign-out"),
                   [this](TaskContext context) { return signOutProfileTask(context); });
}

void AccountModel::updateProfileDisplayName()
{
    startOperation(QStringLiteral("display name"),
                   [this](TaskContext context) { return updateProfileDisplayNameTask(context); });
}

void AccountModel::uploadProfileAvatar(const QUrl& file)
{
    startOperation(QStringLiteral("avatar upload"),
                   [this, file](TaskContext context) { return uploadProfileAvatarTask(context, file); });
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
    if (m_ports->chat)
        m_ports->chat->dismissDesktopActionMenu(false);
    bringMenuForward();
}

void AccountModel::presentRegistrationGate(const QString& message, bool revealMenu,
                                           bool dismissDesktopControls)
{
    presentRegistrationGate(message.isEmpty() ? std::nullopt : std::optional<QString>(message), revealMenu,
                            dismissDesktopControls);
}

bool AccountModel::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

void AccountModel::presentRegistrationSheet(const QString& message)
{
    presentRegistrationGate(message, true, false);
}

void AccountModel::presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                           bool dismissDesktopControls)
{
    if (m_access.companionFeaturesUnlocked())
        return;
    if (m_access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked) {
        activateProfileMenuRoute();
        m_profileAuth->setStatusMessage(message.value_or(m_access.appAccessBlockedMessage()));
        setStatusMessage(QStringLiteral("Fablewisp is unavailable for this account"));
    } else {
        primeProfileDraftsIfNeeded();
        if (m_profileAuth->displayNameDraft().isEmpty() && m_profileAuth->emailDraft().isEmpty() &&
            m_profileAuth->passwordDraft().isEmpty() &&
            m_profileAuth->mode() == PlumoraProfileAuthMode::signIn)
            m_profileAuth->setMode(PlumoraProfileAuthMode::createAccount);
        activateProfileMenuRoute();
        // Without a backend no account can be made: the page says why instead of inviting one.
        m_profileAuth->setStatusMessage(m_configuration.backendUnavailableReason.value_or(
            message.value_or(QStringLiteral("Create an account or sign in to unlock chat, inventory, "
                                            "friends, quests, and companion controls."))));
        setStatusMessage(QStringLiteral("Create an account to unlock Fablewisp"));
    }
    if (dismissDesktopControls && m_ports->chat)
        m_ports->chat->dismissDesktopActionMenu(false);
    if (revealMenu)
        bringMenuForward();
}

bool AccountModel::outsideSignInPending() const
{
    return m_profileAuth->pending() && m_profileAuth->pendingOAuthProviderID().has_value();
}

// --- The running request ---

void AccountModel::scheduleProfileAuthWatchdog(const QUuid& requestID, const ProfileAuthRequestKind& kind)
{
    m_profileAuth->watchdogTask().cancel();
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
    m_profileAuth->watchdogTask() =
        startOperation(QStringLiteral("sign-in watchdog"),
                       [this, requestID, kind, timeout](TaskContext context) -> QCoro::Task<> {
                           // A cancelled sleep ends the watchdog here: a newer request or the end of this
                           // one.
                           co_await context.sleep(timeout);
                           if (m_profileAuth->activeRequestID() != requestID)
                               co_return;
                           resetProfileAuthRequestState();
                           m_profileAuth->setStatusMessage(kind.profileTimeoutMessage());
                           setStatusMessage(kind.statusFailureMessage());
                       });
}

void AccountModel::resetProfileAuthRequestState()
{
    m_profileAuth->setActiveRequest(std::nullopt, std::nullopt);
    m_profileAuth->setPending(false);
    m_profileAuth->setPendingOAuthProviderID(std::nullopt);
    std::exchange(m_profileAuth->watchdogTask(), {}).cancel();
}

void AccountModel::finishProfileAuthRequest(const QUuid& requestID)
{
    if (isActiveProfileAuthRequest(requestID))
        resetProfileAuthRequestState();
}

bool AccountModel::isActiveProfileAuthRequest(const QUuid& requestID) const
{
    return m_profileAuth->activeRequestID() && *m_profileAuth->activeRequestID() == requestID;
}

} // namespace plumora
