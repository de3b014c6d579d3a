#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"

namespace plumora {

DesktopGagBracket::DesktopGagBracket(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene), m_beats(parts.beats),
      m_eventAudio(parts.eventAudio), m_settling(parts.settling)
{
}

std::uint64_t DesktopGagBracket::beginDesktopGagBase()
{
    const std::uint64_t sequenceID = m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    m_stage.clearCursorAttention();
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    if (m_beats && m_beats->conversationBeatState())
        m_beats->stopConversationOverlayBeat();
    return sequenceID;
}

void DesktopGagBracket::settleDesktopGagIdleIfCurrent(std::uint64_t sequenceID, bool clearPresence,
                                                      const std::function<void()>& thenIfRestored)
{
    if (m_scene.activePlacement() != CompanionPlacement::desktop)
        return;
    if (sequenceID != m_stage.desktopMotionSequenceID())
        return;
    if (m_stage.desktopIsDragging() || m_stage.desktopIsAirborne())
        return;
    m_settling.restoreDesktopIdlePose(clearPresence, false);
    if (thenIfRestored)
        thenIfRestored();
}

void DesktopGagBracket::cancelActiveDesktopGags()
{
    Q_EMIT cancellingDesktopGags();
    if (m_eventAudio)
        m_eventAudio->reset();
}

} // namespace plumora
