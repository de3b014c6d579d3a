#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessModel;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileService;
class AccountSignInRequest;
class AppAccessOnboardingFlow;
class Clock;
class ProfileAuthController;
struct AccountConfiguration;
struct AccountPorts;

// The e-mail form's sign-in and sign-up: the drafts checked, the gate passed for a new account,
// the backend (or the configured fixture login) asked, and the signed-in profile applied.
class AccountCredentialSignIn
{
public:
    // All outlive it; without a profile service every attempt fails as "not configured".
    struct Parts
    {
        Clock& clock;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountConfiguration& configuration;
        const AccountPorts& ports;
        AccountNotices& notices;
        AccountSignInRequest& request;
        AccountProfileApplication& application;
        AppAccessOnboardingFlow& appAccessOnboarding;
        AccountProfileService* profileService = nullptr;
    };
    explicit AccountCredentialSignIn(const Parts& parts);

    // The form's action: sign in or create the account from the drafts.
    QCoro::Task<> submitProfileAuthenticationTask(TaskContext context);
    // The request itself, the new account carrying `appAccessGateRecord`.
    QCoro::Task<>
    performCredentialAuthentication(TaskContext context, PlumoraProfileAuthMode mode, QString email,
                                    QString password, QString displayName,
                                    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord);
    // Leaves a pending provider or wallet sign-in for another method.
    void chooseAnotherProfileLoginMethod();

private:
    QCoro::Task<> continueAfterSignedIn(TaskContext context, PlumoraUserProfile profile, bool createdAccount,
                                        std::uint64_t loadGeneration);
    // The account is signed in but the access gate keeps it out.
    bool lockedOutByTheGate() const;
    std::optional<PlumoraUserProfile> fixtureProfile(PlumoraProfileAuthMode mode, const QString& email,
                                                     const QString& password,
                                                     const QString& displayName) const;

    Clock& m_clock;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountConfiguration& m_configuration;
    const AccountPorts& m_ports;
    AccountNotices& m_notices;
    AccountSignInRequest& m_request;
    AccountProfileApplication& m_application;
    AppAccessOnboardingFlow& m_appAccessOnboarding;
    AccountProfileService* m_profileService;
};

} // namespace plumora
