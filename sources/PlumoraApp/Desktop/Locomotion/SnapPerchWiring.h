#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"

#include <QObject>

#include <memory>

namespace plumora {

class AccessibilityAccess;
class Clock;
class DesktopArcTraversal;
class DesktopLandingController;
class DesktopLocomotionController;
class DesktopResponseController;
class DesktopSnapPerchController;
class DesktopSpatialCatalog;
class WindowSnapTargetCatalog;
struct PlatformServices;

// The walk part's motion rules and clip timings, as perching asks for them.
class SnapPerchMotionBridge final : public SnapPerchMotion
{
public:
    explicit SnapPerchMotionBridge(DesktopLocomotionController& locomotion) : m_locomotion(locomotion) {}
    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                             bool allowDuringConversation) const override;
    void resetDesktopMotionState(bool preserveDockLift) override;
    double sitEntryLoopHandoffDelay(const std::optional<QString>& clip) const override;
    double sitExitDuration(const std::optional<QString>& clip) const override;

private:
    DesktopLocomotionController& m_locomotion;
};

// The window catalog over the platform's window list and frontmost application; none when the
// platform has no window list.
std::unique_ptr<WindowSnapTargetCatalog> makeWindowSnapTargetCatalog(const PlatformServices& platform,
                                                                     Clock& clock);

// Hands the perch parts the landing, the responses and the accessibility tree (may be null).
struct SnapPerchWiring
{
    DesktopSnapPerchController& perch;
    DesktopLandingController& landing;
    DesktopResponseController& responses;
    AccessibilityAccess* accessibility = nullptr;
};
void wireSnapPerch(const SnapPerchWiring& wiring);

// Hands the perch parts the walk part: the stage's metrics and Dock, the rebuild of the platforms
// after the Dock is measured, the motion rules; then starts the catalog.
void wireSnapPerchLocomotion(DesktopLocomotionController& locomotion, SnapPerchMotionBridge& motion,
                             DesktopSpatialCatalog& spatial, DesktopArcTraversal& flight,
                             DesktopSnapPerchController& perch);

} // namespace plumora
