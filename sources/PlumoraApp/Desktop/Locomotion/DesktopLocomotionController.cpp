#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

namespace {

// Share of the move spent speeding up, and again slowing down.
constexpr double kEaseRamp = 0.15;

} // namespace

DesktopLocomotionController::DesktopLocomotionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

DesktopLocomotionController::~DesktopLocomotionController() = default;

QDateTime DesktopLocomotionController::now() const
{
    return m_parts.stage.clock().now();
}

bool DesktopLocomotionController::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

void DesktopLocomotionController::setDesktopMotionSegment(const std::optional<DesktopMotionSegment>& segment)
{
    m_segment = segment;
}

double DesktopLocomotionController::trapezoidalEase(double fraction)
{
    const double peak = 1.0 / (1.0 - kEaseRamp);
    if (fraction <= 0)
        return 0;
    if (fraction < kEaseRamp)
        return peak * fraction * fraction / (2 * kEaseRamp);
    if (fraction <= 1 - kEaseRamp)
        return peak * (fraction - kEaseRamp / 2);
    if (fraction <= 1) {
        const double rest = 1 - fraction;
        return 1 - peak * rest * rest / (2 * kEaseRamp);
    }
    return 1;
}

double DesktopLocomotionController::currentDesktopProgress(const QDateTime& at) const
{
    if (!m_segment)
        return m_parts.stage.desktopCompanionProgress();
    return m_segment->progress(at, &DesktopLocomotionController::trapezoidalEase);
}

void DesktopLocomotionController::settleDesktopMotion(std::optional<double> progress)
{
    if (progress)
        withoutAnimation([&] { m_parts.stage.setDesktopCompanionProgress(*progress); });
    m_segment.reset();
    m_parts.stage.setDesktopIsWalking(false);
    m_parts.stage.setDesktopIsTurning(false);
}

void DesktopLocomotionController::holdDesktopPosition()
{
    if (m_segment) {
        const double progress = currentDesktopProgress(now());
        withoutAnimation([&] { m_parts.stage.setDesktopCompanionProgress(progress); });
        m_segment.reset();
    }
    m_parts.stage.setDesktopIsWalking(false);
    m_parts.stage.setDesktopIsAirborne(false);
    m_parts.stage.setDesktopIsTurning(false);
}

bool DesktopLocomotionController::overDockAndUp(std::optional<DockPlatformGeometry>* dock) const
{
    *dock = m_dockPlatform;
    if (!m_dockPlatform)
        return false;
    return m_dockPlatform->contains(currentDesktopProgress(now())) &&
           m_parts.stage.desktopCompanionLift() >= 0.5 * m_dockPlatform->height;
}

void DesktopLocomotionController::placeLiftOnSurface(bool allowDockWithoutFlag)
{
    std::optional<DockPlatformGeometry> dock;
    const bool onDock =
        overDockAndUp(&dock) && (allowDockWithoutFlag || m_parts.stage.desktopIsOnDockPlatform());
    if (onDock) {
        m_parts.stage.setDesktopCompanionLift(dock->height);
        m_parts.stage.setDesktopIsOnDockPlatform(true);
    } else {
        m_parts.stage.setDesktopCompanionLift(0);
        m_parts.stage.setDesktopIsOnDockPlatform(false);
    }
}

void DesktopLocomotionController::snapDesktopLiftToSurface()
{
    placeLiftOnSurface(false);
}

void DesktopLocomotionController::settleLiftAfterFlight()
{
    placeLiftOnSurface(true);
}

void DesktopLocomotionController::resetDesktopMotionState(bool preserveDockLift)
{
    m_parts.stage.setDesktopIsWalking(false);
    m_parts.stage.setDesktopIsAirborne(false);
    m_parts.stage.setDesktopIsTurning(false);
    if (m_parts.stage.desktopActivePerchPlatformID())
        return;
    if (preserveDockLift) {
        placeLiftOnSurface(true);
    } else {
        m_parts.stage.setDesktopCompanionLift(0);
        m_parts.stage.setDesktopIsOnDockPlatform(false);
    }
}

} // namespace plumora
