#include "PlumoraApp/Gags/GiantPeekGeometry.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora::GiantPeekGeometry {

QSizeF giantSize(QSizeF avatarSize)
{
    return avatarSize * giantScale;
}

QRectF giantFrame(Side side, QSizeF avatarSize, QSizeF stageSize, const std::optional<QString>& packID)
{
    const QSizeF size = giantSize(avatarSize);
    const double x =
        side == Side::left ? -leftOverhang * size.width() : stageSize.width() - rightInside * size.width();
    const double y = DesktopStageMath::avatarOriginY(stageSize, size, 0, packID);
    return {QPointF(x, y), size};
}

} // namespace plumora::GiantPeekGeometry
