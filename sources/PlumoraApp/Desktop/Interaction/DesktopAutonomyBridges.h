#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"

namespace plumora {

class CompanionAmbientCommentaryGates;
class CompanionDriveStore;
class DesktopAutonomyController;

// Autonomy as speech asks it: the notch presence, the in-place activity's menu tolerance, whether
// the current pose allows a thought, and the ambient commentary's last spoken line.
class CompanionSpeechAutonomyBridge final : public CompanionSpeechAutonomy
{
public:
    CompanionSpeechAutonomyBridge(const DesktopAutonomyController& autonomy,
                                  CompanionAmbientCommentaryGates& gates)
        : m_autonomy(autonomy), m_gates(gates)
    {
    }

    NotchPresenceState notchPresenceState() const override;
    int inPlaceActivityMenuToleranceDepth() const override;
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override;
    void setLastAmbientSpeechAt(const QDateTime& at) override;

private:
    const DesktopAutonomyController& m_autonomy;
    CompanionAmbientCommentaryGates& m_gates;
};

// Start-up's desktop steps: the Dock, context, roaming and the render clock through autonomy,
// and the drive's last write at quit.
class DesktopBootstrapBridge final : public BootstrapDesktop
{
public:
    DesktopBootstrapBridge(DesktopAutonomyController& autonomy, CompanionDriveStore& drive)
        : m_autonomy(autonomy), m_drive(drive)
    {
    }

    void refreshDockPlatformGeometry() override;
    void startContextMonitoring() override;
    void startBrowserAwarenessMonitoring() override;
    void startDesktopRoaming() override;
    void startNotchPresenceLoop() override;
    void startSpatialCatalog() override {}
    void startRenderClock() override;
    QCoro::Task<> refreshContext(bool interactive) override;
    void persistDriveIfNeeded(bool force, const QDateTime& now) override;

private:
    DesktopAutonomyController& m_autonomy;
    CompanionDriveStore& m_drive;
};

} // namespace plumora
