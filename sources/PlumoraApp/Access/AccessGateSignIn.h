#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

// What the access gate's onboarding and record upkeep ask of the sign-in part, which implements
// it. Each awaited step handles its own failures unless it says it throws.
class AccessGateSignIn
{
public:
    virtual ~AccessGateSignIn();

    // The e-mail sign-in or sign-up, the new account carrying `appAccessGateRecord`.
    virtual QCoro::Task<>
    performCredentialAuthentication(TaskContext context, PlumoraProfileAuthMode mode, QString email,
                                    QString password, QString displayName,
                                    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord) = 0;
    virtual QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext context,
                                                                 PlumoraProfileOAuthProvider provider) = 0;
    virtual QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext context) = 0;
    // Brings every part over to `profile`; true when `loadGeneration` is still current at the end.
    virtual QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext context, PlumoraUserProfile profile,
                                                             std::uint64_t loadGeneration,
                                                             bool refreshLinkedWallet,
                                                             bool startCommunityChat, bool primeDrafts,
                                                             bool isInteractiveSignIn) = 0;
    // Stores `record` on the signed-in account and returns the profile as the backend now has it.
    // Throws when the backend refuses or cannot be reached.
    virtual QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                                      PlumoraAppAccessGateRecord record) = 0;
    // Ends the backend session; a failure is ignored.
    virtual QCoro::Task<> signOutOfBackendSession(TaskContext context) = 0;
    // The sign-in controller's profile load generation.
    virtual std::uint64_t loadGeneration() const = 0;
    // The sign-in section's status line.
    virtual void setSignInStatusMessage(const std::optional<QString>& message) = 0;
    // The application's status line.
    virtual void setAppStatusMessage(const QString& message) = 0;
    // Routes the panel to the settings tab and shows it.
    virtual void presentProfileMenuRoute() = 0;
    // Reloads the companion's behaviour drive for the current user.
    virtual void loadDriveForCurrentUser() = 0;
    // Holds `profile` signed in but locked while its gate record is repaired: the guest verdict,
    // no wallet, community chat closed and emptied, progression sync stopped.
    virtual QCoro::Task<> lockAccountForAppAccessRepair(TaskContext context, PlumoraUserProfile profile,
                                                        bool primeDrafts) = 0;
};

} // namespace plumora
