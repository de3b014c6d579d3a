#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionGeometry.h"

namespace plumora::DesktopLocomotionGeometry {

double stageFloorY(const QRectF& visibleFrame, double dockHeight)
{
    return visibleFrame.bottom() + dockHeight;
}

double liftAboveStageFloor(double topY, const QRectF& visibleFrame, double dockHeight)
{
    return stageFloorY(visibleFrame, dockHeight) - topY;
}

} // namespace plumora::DesktopLocomotionGeometry
