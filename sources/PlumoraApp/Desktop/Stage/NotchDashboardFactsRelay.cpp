#include "PlumoraApp/Desktop/Stage/NotchDashboardFactsRelay.h"

namespace plumora {

// Unjoined, each answer is the one the dashboard's input starts from.

NotchPresenceState NotchDashboardFactsRelay::notchPresenceState() const
{
    return target() ? target()->notchPresenceState() : NotchDashboardInput{}.presenceState;
}

NotchShoulder NotchDashboardFactsRelay::notchInteractionShoulder() const
{
    return target() ? target()->notchInteractionShoulder() : NotchDashboardInput{}.shoulder;
}

QDateTime NotchDashboardFactsRelay::notchPresenceTransitionStartedAt() const
{
    return target() ? target()->notchPresenceTransitionStartedAt() : QDateTime();
}

std::optional<QString> NotchDashboardFactsRelay::notchPresenceMessage() const
{
    return target() ? target()->notchPresenceMessage() : std::nullopt;
}

std::optional<NotchAmbientRetreatSnapshot>
NotchDashboardFactsRelay::activeNotchAmbientRetreat(const QDateTime& at) const
{
    return target() ? target()->activeNotchAmbientRetreat(at) : std::nullopt;
}

std::optional<NotchPortalSnapshot> NotchDashboardFactsRelay::notchPortalSnapshot() const
{
    return target() ? target()->notchPortalSnapshot() : std::nullopt;
}

} // namespace plumora
