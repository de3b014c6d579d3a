#include "PlumoraApp/Desktop/Interaction/DesktopAutonomyBridges.h"

#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

namespace plumora {

void DesktopBootstrapBridge::refreshDockPlatformGeometry()
{
    m_autonomy.refreshDockPlatformGeometry();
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
