#include "PlumoraApp/Desktop/Locomotion/SnapPerchWiring.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include <QCoreApplication>

namespace plumora {

bool SnapPerchMotionBridge::canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                                bool allowDuringConversation) const
{
    return m_locomotion.canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne,
                                                            allowDuringConversation);
}

void SnapPerchMotionBridge::resetDesktopMotionState(bool preserveDockLift)
{
    m_locomotion.resetDesktopMotionState(preserveDockLift);
}

double SnapPerchMotionBridge::sitEntryLoopHandoffDelay(const std::optional<QString>& clip) const
{
    return m_locomotion.sitEntryLoopHandoffDelay(clip);
}

double SnapPerchMotionBridge::sitExitDuration(const std::optional<QString>& clip) const
{
    return m_locomotion.sitExitDuration(clip);
}

std::unique_ptr<WindowSnapTargetCatalog> makeWindowSnapTargetCatalog(const PlatformServices& platform,
                                                                     Clock& clock)
{
    if (!platform.windowList || !platform.applications)
        return nullptr;
    return std::make_unique<WindowSnapTargetCatalog>(std::int32_t(QCoreApplication::applicationPid()),
                                                     *platform.windowList, *platform.applications, clock);
}

void wireSnapPerch(const SnapPerchWiring& wiring)
{
    wiring.perch.setLanding(&wiring.landing);
    wiring.perch.setResponses(&wiring.responses);
    wiring.perch.setAccessibility(wiring.accessibility);
}

void wireSnapPerchLocomotion(DesktopLocomotionController& locomotion, SnapPerchMotionBridge& motion,
                             DesktopSpatialCatalog& spatial, DesktopArcTraversal& flight,
                             DesktopSnapPerchController& perch)
{
    spatial.setStageFacts(&locomotion);
    spatial.setDockSource([&locomotion] { return locomotion.desktopDockPlatform(); });
    locomotion.setWalkablePlatformsRefresh([&spatial] { spatial.refreshDesktopWalkablePlatforms(); });
    flight.setMotion(&motion);
    perch.setMotion(&motion);
    spatial.startSpatialCatalog();
}

} // namespace plumora
