#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"

namespace plumora {

class AppSettingsModel;
class CompanionSpeechController;
class PlacementModel;

// The notch dashboard's facts from the placement part (the portal snapshot while the companion
// leaves the notch, the ambient retreat) and the presence it is handed; and the greeting a
// switched-in companion owes at the notch; and whether the notch may speak with a voice.
class NotchPlacementBridge final : public NotchDashboardFacts,
                                   public CompanionNotchGreeting,
                                   public NotchSurfaceFacts
{
public:
    // All outlive the bridge.
    NotchPlacementBridge(PlacementModel& placement, const CompanionSpeechController& speech,
                         const AppSettingsModel& settings)
        : m_placement(placement), m_speech(speech), m_settings(settings)
    {
    }

    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    std::vector<NotchConversationBubble> notchConversationBubbles() const override { return {}; }
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime& at) const override;
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override;
    // The nook's own surface is not built yet: never.
    bool shouldRenderActiveNookSurface() const override;
    bool notchVoiceAvailable() const override;

    void armNotchGreetingAfterCompanionSwitch() override;

private:
    PlacementModel& m_placement;
    const CompanionSpeechController& m_speech;
    const AppSettingsModel& m_settings;
};

} // namespace plumora
