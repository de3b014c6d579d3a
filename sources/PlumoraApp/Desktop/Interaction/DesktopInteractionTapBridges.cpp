#include "PlumoraApp/Desktop/Interaction/DesktopInteractionTapBridges.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

bool DesktopTapStageBridge::placementTransitionActive() const
{
    return m_parts.placement.placementTransition().has_value();
}

void DesktopTapStageBridge::togglePlacement()
{
    m_parts.placement.togglePlacement();
}

void DesktopTapStageBridge::revealDesktopFromNotch()
{
    m_parts.placement.revealDesktopFromNotch();
}

void DesktopTapStageBridge::pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                                 bool refreshIdleVariant)
{
    m_parts.locomotion.pauseDesktopMovement(showPresence, preserveGroundedPose, refreshIdleVariant);
}

void DesktopTapStageBridge::holdDesktopPosition()
{
    m_parts.locomotion.holdDesktopPosition();
}

void DesktopTapStageBridge::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    m_parts.locomotion.restoreDesktopIdlePose(clearPresence, preferFullBody);
}

bool DesktopTapStageBridge::preservesGroundedDesktopPoseWhilePaused() const
{
    return m_parts.locomotion.preservesGroundedDesktopPoseWhilePaused();
}

bool DesktopTapStageBridge::currentBaseIsOneShotIdle() const
{
    const CompanionIdleVariantManifest* variant = CompanionSemanticResolution::idleVariant(
        m_parts.locomotion.currentDesktopBaseAnimationName(), m_parts.scene.selectedPack());
    return variant && variant->loops == std::optional<bool>(false);
}

void DesktopTapStageBridge::showHomeMenuTab()
{
    m_parts.menu.setActiveMenuTab(PlumoraMenuTab::home);
}

std::optional<QString> DesktopTapStageBridge::appAccessBlockedMessage() const
{
    if (m_parts.access.appAccessState().kind() != PlumoraAppAccessState::Kind::blocked)
        return std::nullopt;
    return m_parts.access.appAccessBlockedMessage();
}

PokeSpamStage::Pose DesktopTapStageBridge::desktopSettledPose() const
{
    switch (m_parts.locomotion.desktopSettledPose()) {
    case DesktopSettledPose::sleeping:
        return Pose::sleeping;
    case DesktopSettledPose::seated:
        return Pose::seated;
    default:
        return Pose::other;
    }
}

bool DesktopTapStageBridge::reduceMotion() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceMotion();
}

void DesktopTapStageBridge::triggerDesktopResponse(const CompanionAnimationPlayback& playback,
                                                   const QString& status,
                                                   const std::optional<QString>& presenceMessage,
                                                   double holdSeconds, bool dismissMenu)
{
    m_parts.responses.triggerDesktopResponse(playback, status, presenceMessage, holdSeconds, dismissMenu);
}

void DesktopTapStageBridge::queueDesktopThoughtSpeech(const QString& line)
{
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(line, false);
}

void DesktopTapStageBridge::beginDesktopWalk(const DesktopTravelPlan& plan)
{
    m_parts.locomotion.beginDesktopWalk(plan);
}

void DesktopTapStageBridge::completeDesktopWalk(double progress)
{
    m_parts.locomotion.completeDesktopWalk(progress);
}

std::optional<QString> DesktopTapStageBridge::phasedActivityExitAnimationName() const
{
    const auto descriptor = m_parts.animation.activities()->currentDesktopPhasedActivityDescriptor();
    return descriptor ? descriptor->phase3 : std::nullopt;
}

void DesktopTapStageBridge::toggleDesktopAudioMuted()
{
    m_parts.voiceOutput.toggleDesktopAudioMuted();
}

bool DesktopTapStageBridge::desktopAudioMuted() const
{
    return !m_parts.settings.voiceResponsesEnabled() || m_parts.settings.voiceOutputVolume() <= 0.005;
}

void DesktopTapStageBridge::openProfileEditorFromDesktop()
{
    m_parts.account.openProfileEditorFromDesktop();
}

} // namespace plumora
