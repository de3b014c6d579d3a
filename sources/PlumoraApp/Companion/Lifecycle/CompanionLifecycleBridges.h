#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

#include <functional>

namespace plumora {

class AccountModel;
class CompanionActivation;
class CompanionRemoval;
class CompanionSceneModel;
class CompanionStatsModel;
class Clock;
class CompanionSwitchHooks;

// The activation's sign-in sheet over the account part.
class CompanionActivationGateBridge final : public RegistrationGate
{
public:
    explicit CompanionActivationGateBridge(AccountModel& account) : m_account(account) {}
    void presentRegistrationGate(const QString& message, bool revealMenu,
                                 bool dismissDesktopControls) override;

private:
    AccountModel& m_account;
};

// What signing in and out asks of the companion: the removal, the selector, the selected pack,
// the accessories and the petting counts. The behaviour drive follows the profile on its own
// (the drive store reloads when the state user key changes), so `loadDrive` stays unset.
class AccountCompanionLifecycleBridge final : public AccountCompanionSteps
{
public:
    // Every part outlives the adapter.
    AccountCompanionLifecycleBridge(CompanionRemoval& removal, CompanionActivation& activation,
                                    const CompanionSceneModel& scene, CompanionSwitchHooks& switchHooks,
                                    Clock& clock)
        : m_removal(removal), m_activation(activation), m_scene(scene), m_switchHooks(switchHooks),
          m_clock(clock)
    {
    }

    std::function<void(const QDateTime&)> loadDrive;
    // The petting counts (unset: neither loaded nor reset); they outlive the adapter.
    void setStats(CompanionStatsModel* stats) { m_stats = stats; }

    QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated) override;
    void dismissCompanionSelector() override;
    void loadDriveForCurrentUser(const QDateTime& now) override;
    std::optional<QString> selectedPackID() const override;
    QCoro::Task<> loadCompanionStats(std::function<bool()> isCurrent) override;
    void resetCompanionStatsForGuest() override;

private:
    CompanionRemoval& m_removal;
    CompanionActivation& m_activation;
    const CompanionSceneModel& m_scene;
    CompanionSwitchHooks& m_switchHooks;
    Clock& m_clock;
    CompanionStatsModel* m_stats = nullptr;
};

} // namespace plumora
