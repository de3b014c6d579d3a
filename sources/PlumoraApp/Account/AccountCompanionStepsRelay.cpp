#include "PlumoraApp/Account/AccountCompanionStepsRelay.h"

namespace plumora {

// Each task looks its target up as it starts, so a join or leave before then is honoured.

QCoro::Task<> AccountCompanionStepsRelay::removeActiveCompanionForSignedOutSession(bool animated)
{
    if (AccountCompanionSteps* companion = target())
        co_await companion->removeActiveCompanionForSignedOutSession(animated);
}

void AccountCompanionStepsRelay::dismissCompanionSelector()
{
    if (target())
        target()->dismissCompanionSelector();
}

void AccountCompanionStepsRelay::loadDriveForCurrentUser(const QDateTime& now)
{
    if (target())
        target()->loadDriveForCurrentUser(now);
}

void AccountCompanionStepsRelay::loadCompanionForSignedInUser()
{
    if (target())
        target()->loadCompanionForSignedInUser();
}

std::optional<QString> AccountCompanionStepsRelay::selectedPackID() const
{
    return target() ? target()->selectedPackID() : std::nullopt;
}

QCoro::Task<> AccountCompanionStepsRelay::loadCompanionStats(std::function<bool()> isCurrent)
{
    if (AccountCompanionSteps* companion = target())
        co_await companion->loadCompanionStats(std::move(isCurrent));
}

void AccountCompanionStepsRelay::resetCompanionStatsForGuest()
{
    if (target())
        target()->resetCompanionStatsForGuest();
}

} // namespace plumora
