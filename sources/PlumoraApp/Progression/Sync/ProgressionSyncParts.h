#pragma once

#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include <memory>

namespace plumora {

class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class BootstrapCare;
class PlumoraV1ProgressionSyncServing;
class ProgressionParts;
class RewardLedgerParts;
class UserStateModel;

// The progression's sync with the backend, built over the state it carries: the per-user
// state, which asks it for a push after each change, and the reward sessions; the account
// starts and cancels it.
class ProgressionSyncParts
{
public:
    // The parts of the subsystems below this one that its part is built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, RewardLedgerParts& rewardLedgerParts,
                          ProgressionParts& progressionParts, AccountParts& accountParts);
        const AppModelEnvironment& env;
        // The one service over the backend's progression-sync client.
        PlumoraV1ProgressionSyncServing& service;
        UserStateModel& userState;
        AppSettingsModel& settings;
        RewardLedgerParts& rewards;
        // The care decay ticked before a sync compares.
        BootstrapCare& care;
        // Starts a sync when a signed-in profile is applied and cancels it when the account leaves.
        AccountModel& account;
    };

    explicit ProgressionSyncParts(const Needs& needs);
    ~ProgressionSyncParts();

    ProgressionSyncParts(const ProgressionSyncParts&) = delete;
    ProgressionSyncParts& operator=(const ProgressionSyncParts&) = delete;

    std::unique_ptr<ProgressionSync> sync;
};

} // namespace plumora
