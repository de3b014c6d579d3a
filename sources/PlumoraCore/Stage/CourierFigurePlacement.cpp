#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora {

namespace {
constexpr double kShadowWidthPerDesktopWidth = 118.0 / 168.0;
constexpr double kShadowHeight = 22;
constexpr double kShadowLift = 7.04;
constexpr double kUndersidePeekSubmergedFraction = 0.22;
} // namespace

CourierFigurePlacement CourierFigurePlacement::place(const std::optional<QString>& packID, QSizeF baseSize,
                                                     QSizeF stageSize, Role role, double groundMargin,
                                                     double dockThickness, const Tuning& tuning)
{
    CourierFigurePlacement placement;
    placement.packID = packID;
    placement.figureScale =
        role == Role::courier ? DesktopStageMath::courierFigureScale(packID) * tuning.scaleMultiplier : 1.0;
    placement.figureSize = baseSize * placement.figureScale;
    const double drop = role == Role::receiver
                            ? 0.0
                            : DesktopStageMath::courierWalkLineDrop(packID) + tuning.lineDropAdjustment;
    double originY = DesktopStageMath::avatarOriginY(stageSize, placement.figureSize, dockThickness, packID) +
                     drop + (placement.figureScale - 1) * groundMargin;
    if (role == Role::dockUndersidePeek)
        originY += kUndersidePeekSubmergedFraction * placement.figureSize.height();
    placement.figureOriginY = originY;
    placement.shadowSize =
        QSizeF(baseSize.width() * kShadowWidthPerDesktopWidth * placement.figureScale, kShadowHeight);
    const bool restsOnDock = role == Role::courier || role == Role::stationaryDock;
    placement.shadowCenterY = stageSize.height() - (restsOnDock ? dockThickness : 0.0) - kShadowLift;
    placement.dockLineY = stageSize.height() - dockThickness;
    return placement;
}

} // namespace plumora
