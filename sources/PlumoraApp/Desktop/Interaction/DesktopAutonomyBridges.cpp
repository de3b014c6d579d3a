#include "PlumoraApp/Desktop/Interaction/DesktopAutonomyBridges.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"

namespace plumora {

bool DesktopAutonomyHoldsBridge::desktopIsListening() const
{
    return m_flags.desktopIsListening();
}

bool DesktopAutonomyHoldsBridge::companionSwapRunning() const
{
    return m_swap && m_swap->companionSwapRunning();
}

std::optional<QString> DesktopAutonomyPosesBridge::restingPoseExitAnimationName() const
{
    CompanionDesktopActivityQueries& activities = *m_parts.activities();
    if (const auto descriptor = activities.currentDesktopPhasedActivityDescriptor();
        descriptor && descriptor->phase3)
        return descriptor->phase3;
    return activities.currentDesktopSitStandUpAnimationName();
}

std::optional<QString> DesktopAutonomyPosesBridge::currentDesktopBaseAnimationName() const
{
    return m_services.currentDesktopBaseAnimationName();
}

std::optional<QString> DesktopAutonomyPosesBridge::settledDesktopBaseAnimationName() const
{
    return m_services.settledDesktopBaseAnimationName();
}

bool DesktopAutonomyPosesBridge::currentDesktopBaseIsAuthoredActivityExit() const
{
    return CompanionCurrentDesktopActivity::currentDesktopBaseIsAuthoredActivityExit(
        m_services.desktopBaseState());
}

std::optional<double> DesktopAutonomyPosesBridge::sceneDuration(const QString& animationName) const
{
    return m_services.sceneDuration(animationName);
}

void DesktopAutonomyPosesBridge::playBaseAnimationOnce(const QString& animationName)
{
    m_services.playback.setCompanionPlayback(animationName, false, {}, {}, true, 1.0f);
}

CompanionContextCategory DesktopAutonomyAnswersBridge::currentContextCategory() const
{
    return m_autonomy.currentContextCategory();
}

std::optional<QDateTime> DesktopAutonomyAnswersBridge::currentContextStartedAt() const
{
    return m_autonomy.currentContextStartedAt();
}

double DesktopAutonomyAnswersBridge::energyDeficit() const
{
    return m_drive.energyDeficit();
}

std::optional<std::uint64_t> DesktopAutonomyAnswersBridge::creatorActivitySequenceID() const
{
    return m_autonomy.creatorActivitySequenceID();
}

void DesktopAutonomyAnswersBridge::settleDesktopAutonomyMovementIfNeeded()
{
    m_autonomy.settleDesktopAutonomyMovementIfNeeded();
}

int DesktopAutonomyAnswersBridge::inPlaceActivityConversationToleranceDepth() const
{
    return m_autonomy.inPlaceActivityConversationToleranceDepth();
}

void DesktopAutonomyAnswersBridge::holdDesktopRestingPoseForConversationIfNeeded()
{
    m_autonomy.holdDesktopRestingPoseForConversationIfNeeded();
}

void DesktopAutonomyAnswersBridge::windDownDesktopPhasedActivityForConversationIfNeeded()
{
    if (auto* routines = m_autonomy.neighbours().routines)
        routines->windDownDesktopPhasedActivityForConversationIfNeeded();
}

void DesktopBootstrapBridge::refreshDockPlatformGeometry()
{
    if (auto* locomotion = m_autonomy.neighbours().locomotion)
        locomotion->refreshDockPlatformGeometry();
}

void DesktopBootstrapBridge::startContextMonitoring()
{
    m_autonomy.startContextMonitoring();
}

void DesktopBootstrapBridge::startBrowserAwarenessMonitoring()
{
    m_autonomy.startBrowserAwarenessMonitoring();
}

void DesktopBootstrapBridge::startDesktopRoaming()
{
    m_autonomy.startDesktopRoaming();
}

void DesktopBootstrapBridge::startRenderClock()
{
    m_autonomy.startRenderClock();
}

QCoro::Task<> DesktopBootstrapBridge::refreshContext(bool interactive)
{
    co_await m_autonomy.refreshContext(interactive);
}

void DesktopBootstrapBridge::persistDriveIfNeeded(bool force, const QDateTime& now)
{
    m_drive.persistIfNeeded(force, now);
}

void DesktopAutonomyAnswersBridge::suspendNotchPresenceIfNeeded()
{
    m_autonomy.suspendNotchPresenceIfNeeded();
}

void DesktopBootstrapBridge::startNotchPresenceLoop()
{
    m_autonomy.startNotchPresenceLoop();
}

NotchPresenceState CompanionSpeechAutonomyBridge::notchPresenceState() const
{
    return m_autonomy.notchPresenceState();
}

int CompanionSpeechAutonomyBridge::inPlaceActivityMenuToleranceDepth() const
{
    return m_autonomy.inPlaceActivityMenuToleranceDepth();
}

bool CompanionSpeechAutonomyBridge::ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const
{
    return m_autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback();
}

void CompanionSpeechAutonomyBridge::setLastAmbientSpeechAt(const QDateTime& at)
{
    m_gates.setLastAmbientSpeechAt(at);
}

} // namespace plumora
