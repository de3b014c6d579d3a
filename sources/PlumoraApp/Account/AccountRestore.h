#pragma once

#include <QProcessEnvironment>

#include <qcoro/qcorotask.h>

class QObject;

namespace plumora {

class AccessModel;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileService;
class AccountSignInProviders;
class AppAccessOnboardingFlow;
class Clock;
class ProfileAuthController;
struct AccountPorts;

// The account at launch: the stored session shown at once where it may be, then the backend's
// current profile applied, or the guest state when nobody is signed in. An automation scenario
// restores nothing.
class AccountRestore
{
public:
    // All outlive it; the load runs as a task of `tasks`.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountPorts& ports;
        AccountNotices& notices;
        AccountProfileApplication& application;
        AccountSignInProviders& signInProviders;
        AppAccessOnboardingFlow& appAccessOnboarding;
        AccountProfileService* profileService = nullptr;
        QProcessEnvironment processEnvironment;
    };
    explicit AccountRestore(Parts parts);

    void hydratePersistedSessionForOptimisticLaunch();
    QCoro::Task<> loadCurrentProfile();

private:
    Clock& m_clock;
    QObject& m_tasks;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountPorts& m_ports;
    AccountNotices& m_notices;
    AccountProfileApplication& m_application;
    AccountSignInProviders& m_signInProviders;
    AppAccessOnboardingFlow& m_appAccessOnboarding;
    AccountProfileService* m_profileService;
    const QProcessEnvironment m_processEnvironment;
};

} // namespace plumora
