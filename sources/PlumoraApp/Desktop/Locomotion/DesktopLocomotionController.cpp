#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

DesktopLocomotionController::DesktopLocomotionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_stagePresence({.walks = *this,
                                                        .stage = parts.stage,
                                                        .scene = parts.scene,
                                                        .placement = parts.placement,
                                                        .settling = parts.settling,
                                                        .planner = parts.planner,
                                                        .random = parts.random})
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

const std::optional<DesktopMotionSegment>& DesktopLocomotionController::desktopMotionSegment() const
{
    return m_parts.stage.desktopMotionSegment();
}

void DesktopLocomotionController::setDesktopMotionSegment(const std::optional<DesktopMotionSegment>& segment)
{
    m_parts.stage.setDesktopMotionSegment(segment);
}

double DesktopLocomotionController::currentDesktopProgress(const QDateTime& at) const
{
    return m_parts.stage.currentDesktopProgress(at);
}

void DesktopLocomotionController::settleDesktopMotion(std::optional<double> progress)
{
    m_parts.settling.settleDesktopMotion(progress);
}

void DesktopLocomotionController::holdDesktopPosition()
{
    m_parts.settling.holdDesktopPosition();
}

void DesktopLocomotionController::snapDesktopLiftToSurface()
{
    m_parts.settling.snapDesktopLiftToSurface();
}

void DesktopLocomotionController::settleLiftAfterFlight()
{
    m_parts.settling.settleLiftAfterFlight();
}

void DesktopLocomotionController::resetDesktopMotionState()
{
    m_parts.settling.resetDesktopMotionState();
}

} // namespace plumora
