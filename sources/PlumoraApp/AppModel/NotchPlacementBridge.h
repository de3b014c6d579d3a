#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"

namespace plumora {

class PlacementModel;

// The notch dashboard's facts from the placement part (the portal snapshot while the companion
// leaves the notch, the ambient retreat) and the presence it is handed; and the greeting a
// switched-in companion owes at the notch.
class NotchPlacementBridge final : public NotchDashboardFacts, public CompanionNotchGreeting
{
public:
    explicit NotchPlacementBridge(PlacementModel& placement) : m_placement(placement) {}

    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    std::vector<NotchConversationBubble> notchConversationBubbles() const override { return {}; }
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime& at) const override;
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override;
    bool shouldRenderActiveNookSurface() const override;

    void armNotchGreetingAfterCompanionSwitch() override;

private:
    PlacementModel& m_placement;
};

} // namespace plumora
