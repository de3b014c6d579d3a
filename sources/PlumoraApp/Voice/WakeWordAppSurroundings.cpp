#include "PlumoraApp/Voice/WakeWordAppSurroundings.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

namespace plumora {

std::optional<WakeWordSurroundings::Companion> WakeWordAppSurroundings::activeCompanion() const
{
    const CompanionPack* pack = m_needs.companionScene.selectedPack();
    if (!pack)
        return std::nullopt;
    return Companion{.packID = pack->id(), .name = pack->displayName()};
}

bool WakeWordAppSurroundings::companionFeaturesUnlocked() const
{
    return m_needs.access.companionFeaturesUnlocked();
}

bool WakeWordAppSurroundings::microphoneGranted() const
{
    return m_needs.permissions && m_needs.permissions->isGranted(PlumoraPrivacyPermission::microphone);
}

bool WakeWordAppSurroundings::listeningWindowOpen() const
{
    const CompanionRuntimeState& state = m_needs.companionScene.state();
    return !m_needs.speechCapture.desktopContinuousListening() &&
           !m_needs.speechCapture.desktopIsListening() &&
           !(m_needs.realtime && m_needs.realtime->isActive()) &&
           state.activePlacement == CompanionPlacement::desktop && !state.queuedReminder &&
           !m_needs.rest.queuedRestMode() && m_needs.context.browserAwarenessOutcome().isAllow() &&
           !m_needs.stage.facts().companionAttentionHeld;
}

} // namespace plumora
