#pragma once

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The notch presence as the dashboard holds it from its construction on. It is the placement's,
// built over the stage: the stage's composition makes the relay first, and the placement's
// composition joins the placement for its lifetime (Joined). Until it joins, and after it leaves,
// the companion wears its crown at the left shoulder, with no line, retreat or frozen figure.
class NotchDashboardFactsRelay final : public NotchDashboardFacts,
                                       public JoinedRelay<const NotchDashboardFacts>
{
public:
    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime& at) const override;
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override;
};

} // namespace plumora
