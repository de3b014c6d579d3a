#include "PlumoraApp/Desktop/Autonomy/DesktopStageAutonomyBridges.h"

#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"

namespace plumora {

DesktopStageAutonomyBridge::DesktopStageAutonomyBridge(DesktopStageModel& stage,
                                                       DesktopAutonomyController& autonomy,
                                                       DesktopLocomotionController& locomotion,
                                                       CompanionAmbientCommentaryGates& commentary)
    : m_stage(stage), m_autonomy(autonomy), m_locomotion(locomotion), m_commentary(commentary)
{
    m_stage.neighbours().autonomy = this;
}

DesktopStageAutonomyBridge::~DesktopStageAutonomyBridge()
{
    if (m_stage.neighbours().autonomy == this)
        m_stage.neighbours().autonomy = nullptr;
}

void DesktopStageAutonomyBridge::setUserHotspotProgress(double progress)
{
    m_autonomy.setUserHotspotProgress(progress);
}

QStringList DesktopStageAutonomyBridge::landingReactionCandidates(DesktopLandingResponseContext context) const
{
    return PlumoraAmbientCommentaryLibrary::landingReactionCandidates(context);
}

std::optional<QString>
DesktopStageAutonomyBridge::resolvedLandingCommentary(const std::optional<QString>& line)
{
    return m_commentary.resolvedAmbientCommentary(line, CompanionAmbientCommentaryKind::landing);
}

bool DesktopStageAutonomyBridge::allowsAmbientSpeech(const QString& line) const
{
    // The voice-frequency roll first, as every autonomous line takes it, then the surface's gate.
    return m_commentary.shouldSpeakAmbientCommentary(line, CompanionAmbientCommentaryKind::landing) &&
           m_commentary.canStartAmbientDesktopThoughtSpeech(line);
}

void DesktopStageAutonomyBridge::applyDesktopSleepCommentaryCycle()
{
    m_autonomy.applyDesktopSleepCommentaryCycle();
}

void DesktopStageAutonomyBridge::applyNotchSleepPresence(bool syncPlayback)
{
    m_autonomy.applyNotchSleepPresence(syncPlayback);
}

CompanionAnimationPlayback DesktopStageAutonomyBridge::quietPerchPlayback() const
{
    const auto style = DesktopContextExcursionStyle::quietPerch;
    return m_autonomy.contextExcursionPlayback(style);
}

CompanionContextCategory DesktopStageAutonomyBridge::currentContextCategory() const
{
    return m_autonomy.currentContextCategory();
}

void DesktopStageAutonomyBridge::showNotchPresenceCrown()
{
    m_autonomy.showNotchPresenceCrown();
}

std::optional<DockPlatformGeometry> DesktopStageAutonomyBridge::desktopDockPlatform() const
{
    return m_locomotion.desktopDockPlatform();
}

void DesktopStageAutonomyBridge::refreshDockPlatformGeometry()
{
    m_locomotion.refreshDockPlatformGeometry();
}

} // namespace plumora
