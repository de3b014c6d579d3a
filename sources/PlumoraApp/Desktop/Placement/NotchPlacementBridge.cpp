#include "PlumoraApp/Desktop/Placement/NotchPlacementBridge.h"

#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"

namespace plumora {

NotchPresenceState NotchPlacementBridge::notchPresenceState() const
{
    const auto* presence = m_placement.neighbours().notchPresence;
    return presence ? presence->notchPresenceState() : NotchPresenceState::crown;
}

NotchShoulder NotchPlacementBridge::notchInteractionShoulder() const
{
    const auto* presence = m_placement.neighbours().notchPresence;
    return presence ? presence->notchInteractionShoulder() : NotchShoulder::left;
}

QDateTime NotchPlacementBridge::notchPresenceTransitionStartedAt() const
{
    const auto* presence = m_placement.neighbours().notchPresence;
    return presence ? presence->notchPresenceTransitionStartedAt() : QDateTime();
}

std::optional<QString> NotchPlacementBridge::notchPresenceMessage() const
{
    const auto* presence = m_placement.neighbours().notchPresence;
    return presence ? presence->notchPresenceMessage() : std::nullopt;
}

std::optional<NotchAmbientRetreatSnapshot>
NotchPlacementBridge::activeNotchAmbientRetreat(const QDateTime& at) const
{
    return m_placement.notchAmbient().activeNotchAmbientRetreat(at);
}

std::optional<NotchPortalSnapshot> NotchPlacementBridge::notchPortalSnapshot() const
{
    return m_placement.notchPortalSnapshot();
}

bool NotchPlacementBridge::shouldRenderActiveNookSurface() const
{
    return false;
}

bool NotchPlacementBridge::notchVoiceAvailable() const
{
    return m_settings.voiceResponsesEnabled() && m_speech.selectedPackVoiceProfile().has_value();
}

void NotchPlacementBridge::armNotchGreetingAfterCompanionSwitch()
{
    m_placement.notchAmbient().setNotchGreetingPending(!shouldRenderActiveNookSurface());
}

} // namespace plumora
