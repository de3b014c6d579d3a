#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The companion's steps as the account holds them from its construction on. The companion's
// removal, which answers them, is built after the account and over it: the account's composition
// makes the relay first and hands it to the account, and the companion lifecycle's composition
// joins the removal for its lifetime (Joined). Until it joins, and after it leaves, each step is
// skipped: a task ends at once, nothing is loaded or reset and no pack is selected. Main thread.
class AccountCompanionStepsRelay final : public AccountCompanionSteps,
                                         public JoinedRelay<AccountCompanionSteps>
{
public:
    QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated) override;
    void dismissCompanionSelector() override;
    void loadDriveForCurrentUser(const QDateTime& now) override;
    void loadCompanionForSignedInUser() override;
    std::optional<QString> selectedPackID() const override;
    QCoro::Task<> loadCompanionStats(std::function<bool()> isCurrent) override;
    void resetCompanionStatsForGuest() override;
};

} // namespace plumora
