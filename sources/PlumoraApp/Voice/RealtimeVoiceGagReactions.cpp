#include "PlumoraApp/Voice/RealtimeVoiceGagReactions.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceSessionEvent.h"

namespace plumora {

RealtimeVoiceGagReactions::RealtimeVoiceGagReactions(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.voice, &RealtimeVoiceController::activeChanged, this,
            &RealtimeVoiceGagReactions::followConversationActivity);
    connect(&m_parts.voice, &RealtimeVoiceController::sessionEvent, this,
            &RealtimeVoiceGagReactions::noteSessionEvent);
}

void RealtimeVoiceGagReactions::followConversationActivity()
{
    if (m_parts.voice.isActive()) {
        hangUpTheCall();
        m_parts.doomscrollSwarm.cancelIfActive();
    } else {
        stopTheMusicAfterTheConversation();
    }
}

void RealtimeVoiceGagReactions::noteSessionEvent(const RealtimeVoiceSessionEvent& event)
{
    if (const auto* said = std::get_if<RealtimeVoiceSessionEvent::UserTranscript>(&event.value))
        m_parts.brainrotMusic.noteUserText(said->text);
}

void RealtimeVoiceGagReactions::hangUpTheCall()
{
    if (!m_parts.doruCall.calling())
        return;
    m_parts.doruCall.cancelIfActive();
    m_parts.locomotion.restoreDesktopIdlePose(false, false);
}

void RealtimeVoiceGagReactions::stopTheMusicAfterTheConversation()
{
    BrainrotMusicSession& music = m_parts.brainrotMusic;
    if (!music.active())
        return;
    const bool wasPerforming = music.performing();
    music.cancelIfActive();
    // Off the floor (dragged, in the air, in the notch) the figure's pose is someone else's.
    if (wasPerforming && m_parts.companionScene.activePlacement() == CompanionPlacement::desktop &&
        !m_parts.desktopStage.desktopIsDragging() && !m_parts.desktopStage.desktopIsAirborne())
        m_parts.locomotion.restoreDesktopIdlePose(false, false);
}

} // namespace plumora
