#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionGeometry.h"

#include <algorithm>

namespace plumora::DesktopCursorAttentionGeometry {

double headLine(double figureHeight)
{
    return std::max(0.28 * figureHeight, 18.0);
}

double horizontalDeadZone(double figureWidth)
{
    return std::max(0.14 * figureWidth, 20.0);
}

double verticalDeadZone(double figureHeight)
{
    return std::max(0.1 * figureHeight, 12.0);
}

DesktopCursorAttentionPose pose(QPointF pointer, QPointF origin, QSizeF avatarSize, double progress)
{
    using Pose = DesktopCursorAttentionPose;
    const double dx = pointer.x() - (origin.x() + 0.5 * avatarSize.width());
    const double dy = pointer.y() - (origin.y() + headLine(avatarSize.height()));
    const double h = horizontalDeadZone(avatarSize.width());
    const double v = verticalDeadZone(avatarSize.height());

    enum class Row { up, level, down };
    const Row row = dy <= -v ? Row::up : (dy >= v ? Row::down : Row::level);
    const auto pick = [row](Pose up, Pose level, Pose down) {
        return row == Row::up ? up : (row == Row::down ? down : level);
    };
    const Pose centre = pick(Pose::centerUp, Pose::center, Pose::centerDown);

    if (progress <= 0.5) {
        if (dx >= h)
            return pick(Pose::rightUp, Pose::right, Pose::rightDown);
        return dx > -h ? centre : Pose::center;
    }
    if (dx <= -h)
        return pick(Pose::leftUp, Pose::left, Pose::leftDown);
    return dx < h ? centre : Pose::center;
}

} // namespace plumora::DesktopCursorAttentionGeometry
