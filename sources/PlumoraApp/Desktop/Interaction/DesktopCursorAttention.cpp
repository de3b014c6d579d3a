#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionGeometry.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include <cmath>

namespace plumora {

bool DesktopCursorAttention::oneShotIdlePlaying() const
{
    const CompanionIdleVariantManifest* variant = CompanionSemanticResolution::idleVariant(
        m_parts.locomotion.currentDesktopBaseAnimationName(), m_parts.scene.selectedPack());
    return variant && variant->loops == std::optional<bool>(false);
}

bool DesktopCursorAttention::eligible(const std::optional<QPointF>& stagePoint) const
{
    const CompanionRuntimeState& state = m_parts.scene.state();
    const DesktopStageModel& stage = m_parts.stage;
    if (state.activePlacement != CompanionPlacement::desktop || state.queuedReminder)
        return false;
    if (!stage.desktopActionMenuVisible())
        return false;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne() || m_parts.chat.desktopConversationPending())
        return false;
    if (!stagePoint || (m_parts.listening && m_parts.listening->desktopIsListening()))
        return false;
    const auto& expiry = stage.desktopResponseAnimationExpiresAt();
    if (expiry && *expiry > m_parts.clock.now())
        return false;
    if (m_parts.locomotion.preservesGroundedDesktopPoseWhilePaused())
        return false;
    if (oneShotIdlePlaying())
        return false;
    return !m_parts.patting || m_parts.patting->desktopPattingPhase() == DesktopPattingPhase::idle;
}

void DesktopCursorAttention::updateDesktopCursorAttention(std::optional<QPointF> stagePoint, QSizeF stageSize,
                                                          QSizeF avatarSize)
{
    DesktopStageModel& stage = m_parts.stage;
    if (!eligible(stagePoint)) {
        stage.clearCursorAttention();
        return;
    }
    const QPointF origin = m_parts.overlay.currentDesktopOrigin(stageSize, avatarSize);
    const QDateTime now = m_parts.clock.now();
    const double progress = m_parts.locomotion.currentDesktopProgress(now);
    const DesktopCursorAttentionPose pose =
        DesktopCursorAttentionGeometry::pose(*stagePoint, origin, avatarSize, progress);

    if (pose != stage.desktopCursorAttentionStagedPose()) {
        stage.stageDesktopCursorAttentionPose(pose, now);
        return;
    }
    const auto& stagedAt = stage.desktopCursorAttentionStagedAt();
    if (stagedAt && secondsBetween(*stagedAt, now) < DesktopCursorAttentionGeometry::stabilitySeconds)
        return;
    if (pose == stage.desktopCursorAttentionPose())
        return;
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopInteractionHoldUntil(
        now.addMSecs(qint64(std::llround(DesktopCursorAttentionGeometry::holdSeconds * 1000))));
    m_parts.locomotion.holdDesktopPosition();
    m_parts.locomotion.applyDesktopCursorAttentionPlayback(pose);
}

} // namespace plumora
