#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace plumora {

class AccessGateSignIn;
class AccessModel;
class AppAccessOnboardingFlow;
class PlumoraAppAccessGateServicing;

// Keeps a signed-in account's gate record right: saves the record an OAuth or wallet onboarding
// obtained before the account existed, refreshes a stored record through its provider session,
// and sends an account that carries the repair mark through the onboarding again.
class AppAccessGateRecordUpkeep
{
public:
    struct Parts
    {
        AccessModel& access;
        PlumoraAppAccessGateServicing& service;
        AccessGateSignIn& signIn;
        AppAccessOnboardingFlow& flow;
    };

    explicit AppAccessGateRecordUpkeep(Parts parts);

    // After a provider or wallet callback: the pending record onto the new account (a record the
    // account already has wins). A failed save signs out and throws the save's error.
    QCoro::Task<PlumoraUserProfile>
    persistPendingProviderAppAccessGateRecordIfNeeded(TaskContext context, PlumoraUserProfile profile);
    // True when the account needs repair, whether or not the repair started (a newer profile
    // load stops it).
    QCoro::Task<bool> beginAppAccessRepairOnboardingIfNeeded(TaskContext context, PlumoraUserProfile profile,
                                                             std::uint64_t loadGeneration, bool primeDrafts);
    // The profile with its record as the provider holds it now; unchanged on any failure, and
    // nothing is written for an unchanged record or a load that is no longer current.
    QCoro::Task<PlumoraUserProfile> refreshAppAccessGateRecordIfNeeded(TaskContext context,
                                                                       PlumoraUserProfile profile,
                                                                       std::uint64_t loadGeneration);

private:
    AccessModel& m_access;
    PlumoraAppAccessGateServicing& m_service;
    AccessGateSignIn& m_signIn;
    AppAccessOnboardingFlow& m_flow;
};

} // namespace plumora
