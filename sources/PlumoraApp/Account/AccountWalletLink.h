#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QUuid>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace plumora {

class AccessModel;
class AccountWalletLinkService;
class Clock;
class ProfileAuthController;
struct PlumoraWeb3LinkRequestResolution;

// The Web3 wallet linked to the account: loading it into the access part for a profile, and
// polling the hosted bridge for the outcome of a link request. Each load checks the profile load
// generation it was started under, so a sign-out or another account's load wins.
class AccountWalletLink
{
public:
    struct Parts
    {
        Clock& clock;
        // Holds the linked wallet.
        AccessModel& access;
        // The load generation and the sign-in page's status line.
        ProfileAuthController& profileAuth;
        // None: every operation fails as "not configured".
        AccountWalletLinkService* service = nullptr;
    };

    explicit AccountWalletLink(Parts parts);

    // Loads the wallet linked to `subject` (signed in) or clears it (a guest), unless the load
    // generation moved on meanwhile. A failure clears it and shows why on the sign-in page; with
    // `suppressMissingSchema` a backend without wallet tables says nothing.
    QCoro::Task<> loadLinkedWeb3Wallet(TaskContext context, std::uint64_t loadGeneration,
                                       PlumoraUserProfile subject, bool suppressMissingSchema);
    // The link request's outcome, polled a few times while the bridge finishes writing it; still
    // pending after the last poll, or never answered, it is returned as pending.
    QCoro::Task<PlumoraWeb3LinkRequestResolution> resolveThirdwebLinkRequest(TaskContext context,
                                                                             QUuid requestID);

private:
    Parts m_parts;
};

} // namespace plumora
