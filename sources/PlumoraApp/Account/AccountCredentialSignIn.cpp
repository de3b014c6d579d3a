#include "PlumoraApp/Account/AccountCredentialSignIn.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountSignInRequest.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

namespace {

QString credentialModeName(PlumoraProfileAuthMode mode)
{
    return mode == PlumoraProfileAuthMode::signIn ? QStringLiteral("sign_in")
                                                  : QStringLiteral("create_account");
}

} // namespace

AccountCredentialSignIn::AccountCredentialSignIn(const Parts& parts)
    : m_clock(parts.clock), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_configuration(parts.configuration), m_ports(parts.ports), m_notices(parts.notices),
      m_request(parts.request), m_application(parts.application),
      m_appAccessOnboarding(parts.appAccessOnboarding), m_profileService(parts.profileService)
{
}

QCoro::Task<> AccountCredentialSignIn::submitProfileAuthenticationTask(TaskContext context)
{
    if (m_profileAuth.pending() || m_profileAuth.walletPending())
        co_return;
    const QString email = m_profileAuth.emailDraft().trimmed();
    const QString password = m_profileAuth.passwordDraft();
    const QString displayName = m_profileAuth.displayNameDraft().trimmed();
    const PlumoraProfileAuthMode mode = m_profileAuth.mode();
    if (email.isEmpty() || password.isEmpty()) {
        m_profileAuth.setStatusMessage(QStringLiteral("Add your email and password first."));
        co_return;
    }
    if (mode == PlumoraProfileAuthMode::createAccount && displayName.isEmpty()) {
        m_profileAuth.setStatusMessage(QStringLiteral("Add a display name so your avatar has a name."));
        co_return;
    }
    // With the gate on, a new account waits for the gate's verdict, which then makes it.
    if (mode == PlumoraProfileAuthMode::createAccount && m_access.gateEnabled()) {
        co_await m_appAccessOnboarding.beginAppAccessOnboarding(
            context, AppAccessOnboardingContinuation::credentialsCreateAccount(email, password, displayName));
        co_return;
    }
    co_await performCredentialAuthentication(context, mode, email, password, displayName, std::nullopt);
}

std::optional<PlumoraUserProfile> AccountCredentialSignIn::fixtureProfile(PlumoraProfileAuthMode mode,
                                                                          const QString& email,
                                                                          const QString& password,
                                                                          const QString& displayName) const
{
    const auto& fixture = m_configuration.fixtureLogin;
    if (!fixture || email != fixture->login || password != fixture->password)
        return std::nullopt;
    PlumoraUserProfile profile;
    profile.id = fixture->userID;
    profile.email = fixture->email;
    profile.displayName = mode == PlumoraProfileAuthMode::createAccount && !displayName.isEmpty()
                              ? displayName
                              : fixture->displayName;
    profile.registeredAt = m_clock.now();
    profile.isAuthenticated = true;
    profile.setAuthProviders(QStringLiteral("email"), {});
    profile.plumoraUsername = fixture->handleName;
    profile.plumoraDiscriminator = 1;
    if (m_access.gateEnabled())
        profile.appAccessGateRecord = PlumoraAppAccessGateRecord{
            .allowedToUseApp = true, .jurisdiction = QStringLiteral("US"), .evaluatedAt = m_clock.now()};
    return profile;
}

QCoro::Task<> AccountCredentialSignIn::performCredentialAuthentication(
    TaskContext context, PlumoraProfileAuthMode mode, QString email, QString password, QString displayName,
    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord)
{
    const QUuid requestID = QUuid::createUuid();
    const ProfileAuthRequestKind kind = ProfileAuthRequestKind::credentials(mode);
    m_profileAuth.setPending(true);
    m_profileAuth.setPendingOAuthProviderID(std::nullopt);
    m_profileAuth.setStatusMessage(std::nullopt);
    m_profileAuth.setActiveRequest(requestID, kind);
    m_request.scheduleProfileAuthWatchdog(requestID, kind);

    if (auto fixture = fixtureProfile(mode, email, password, displayName)) {
        m_request.finishProfileAuthRequest(requestID);
        const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
        const bool applied = co_await m_application.applyAuthenticatedProfileState(
            context, *fixture, generation, false, false, true, true);
        if (!applied || lockedOutByTheGate())
            co_return;
        m_notices.setStatusMessage(QStringLiteral("Signed in as ") + m_access.userProfile().displayName);
        m_profileAuth.setStatusMessage(std::nullopt);
        co_return;
    }

    std::optional<PlumoraUserProfile> signedIn;
    std::optional<AccountSignUpResult> signedUp;
    std::exception_ptr failure;
    try {
        if (!m_profileService)
            throw accountBackendNotConfigured();
        if (mode == PlumoraProfileAuthMode::createAccount)
            signedUp =
                co_await m_profileService->signUp(context, email, password, displayName, appAccessGateRecord);
        else
            signedIn = co_await m_profileService->signIn(context, email, password);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!m_request.isActiveProfileAuthRequest(requestID))
        co_return;
    m_request.finishProfileAuthRequest(requestID);
    if (failure) {
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("credential_auth_failed"),
                         {{QStringLiteral("mode"), credentialModeName(mode)}});
        m_profileAuth.setStatusMessage(m_notices.signInFailureText(failure));
        m_notices.setStatusMessage(kind.statusFailureMessage());
        co_return;
    }
    if (signedUp && signedUp->requiresEmailConfirmation) {
        m_profileAuth.setMode(PlumoraProfileAuthMode::signIn);
        m_profileAuth.setPasswordDraft(QString());
        m_profileAuth.setStatusMessage(QStringLiteral("Check your email to finish setup."));
        m_notices.setStatusMessage(QStringLiteral("Account created. Email confirmation required."));
        co_return;
    }
    const PlumoraUserProfile profile = signedUp ? signedUp->profile : *signedIn;
    const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
    co_await continueAfterSignedIn(context, profile, signedUp.has_value(), generation);
}

QCoro::Task<> AccountCredentialSignIn::continueAfterSignedIn(TaskContext context, PlumoraUserProfile profile,
                                                             bool createdAccount,
                                                             std::uint64_t loadGeneration)
{
    const bool applied = co_await m_application.applyAuthenticatedProfileState(
        context, profile, loadGeneration, true, true, true, true);
    if (!applied)
        co_return;
    // The onboarding that follows the sign-in speaks for itself: the form says nothing more.
    if (m_ports.onboarding.postAuthOnboardingContinuationActiveForCurrentUser()) {
        m_profileAuth.setStatusMessage(std::nullopt);
        co_return;
    }
    m_notices.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("signed_in"),
                     {{QStringLiteral("provider"), QStringLiteral("email")}});
    // A blocked account is signed in, but what it is told is why it cannot go on, not who it is.
    if (lockedOutByTheGate())
        co_return;
    m_notices.setStatusMessage(
        (createdAccount ? QStringLiteral("Welcome, ") : QStringLiteral("Signed in as ")) +
        m_access.userProfile().displayName);
    m_profileAuth.setStatusMessage(std::nullopt);
}

bool AccountCredentialSignIn::lockedOutByTheGate() const
{
    return m_access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked;
}

void AccountCredentialSignIn::chooseAnotherProfileLoginMethod()
{
    if (m_access.userProfile().isAuthenticated)
        return;
    if (!m_profileAuth.pending() || !m_profileAuth.pendingOAuthProviderID())
        return;
    m_request.resetProfileAuthRequestState();
    m_profileAuth.setStatusMessage(QStringLiteral("Choose another login method."));
    m_notices.setStatusMessage(QStringLiteral("Choose another login method"));
}

} // namespace plumora
