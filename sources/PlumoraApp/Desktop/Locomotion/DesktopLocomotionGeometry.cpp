#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionGeometry.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora::DesktopLocomotionGeometry {

double stageFloorY(const QRectF& visibleFrame, double dockHeight)
{
    return visibleFrame.bottom() + dockHeight;
}

double liftAboveStageFloor(double topY, const QRectF& visibleFrame, double dockHeight)
{
    return stageFloorY(visibleFrame, dockHeight) - topY;
}

double progressForGlobalCenterX(double centerX, const QRectF& visibleFrame, const QSizeF& stageSize,
                                const QSizeF& avatarSize)
{
    return DesktopStageMath::progress(centerX - visibleFrame.x(), stageSize, avatarSize);
}

} // namespace plumora::DesktopLocomotionGeometry
