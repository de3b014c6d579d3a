#include "PlumoraCore/Stage/DesktopStageLayout.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

namespace DesktopCompanionAnchorPolicy {

DesktopCompanionAnchorFraming framing(const std::optional<QString>& packID)
{
    if (!packID)
        return {};
    const QString& id = *packID;
    if (id == u"fennick")
        return {0.2, 2, 0.225, 2};
    if (id == u"wuzzle")
        return {0.22, 4, 0.245, 4};
    if (id == u"drimble")
        return {0.245, 8, 0.27, 10};
    if (id == u"waddlo_penguin" || id == u"waddlo_zubbo")
        return {0.205, 4, 0.235, 4};
    return {};
}

} // namespace DesktopCompanionAnchorPolicy

namespace {

// Not-a-number also becomes the floor.
double atLeastAnchorFloor(double y)
{
    return (std::isnan(y) || y < DesktopStageLayout::minimumAnchorY) ? DesktopStageLayout::minimumAnchorY : y;
}

} // namespace

DesktopStageLayout DesktopStageLayout::make(double progress, double lift, const QSizeF& stageSize,
                                            const QSizeF& avatarSize, double shadowHeight,
                                            const std::optional<QString>& packID,
                                            std::optional<double> floorOffset)
{
    const DesktopCompanionAnchorFraming framing = DesktopCompanionAnchorPolicy::framing(packID);
    const double offset = floorOffset ? *floorOffset : DesktopStageMath::floorVisualOffset(packID);
    const QPointF origin(DesktopStageMath::originX(progress, stageSize, avatarSize),
                         DesktopStageMath::standingOriginY(stageSize, avatarSize, lift, offset));
    const double centreX = origin.x() + 0.5 * avatarSize.width();
    const double actionY =
        atLeastAnchorFloor(framing.actionYOffset + origin.y() +
                           std::max(framing.actionHeightFactor * avatarSize.height(), 12.0));
    const double headY =
        atLeastAnchorFloor(framing.presenceYOffset + origin.y() +
                           std::max(framing.presenceHeightFactor * avatarSize.height(), 18.0));
    return {origin, QPointF(centreX, stageSize.height() - 0.32 * shadowHeight), QPointF(centreX, actionY),
            QPointF(centreX, headY), stageSize.height() - lift};
}

DesktopCompanionShadowProfile DesktopCompanionShadowProfile::forCompanion(bool dragging, bool airborne,
                                                                          bool walking, bool turning)
{
    const double scale = dragging ? 0.72 : (airborne ? 0.78 : 1.0);
    return {scale, walking || turning};
}

namespace DesktopCompanionShadow {

QSizeF size(const QSizeF& shadowSize, const DesktopCompanionShadowProfile& profile, double now)
{
    const double pulse = profile.isMoving ? 1 + 0.02 * std::sin(2 * std::numbers::pi * now / 0.55) : 1.0;
    return shadowSize * (pulse * profile.scale);
}

QPointF center(const DesktopStageLayout& layout, double footCenterCorrection, double turnCorrection)
{
    return {layout.shadowCenter.x() + footCenterCorrection + turnCorrection, layout.shadowCenter.y()};
}

std::optional<double> groundHeight(double progress, double lift, bool dragging, bool airborne,
                                   const std::vector<WalkablePlatform>& platforms)
{
    if (dragging)
        return std::nullopt;
    if (!airborne)
        return std::max(0.0, lift);
    double ground = 0;
    for (const WalkablePlatform& platform : platforms)
        if (platform.contains(progress) && platform.height <= lift)
            ground = std::max(ground, platform.height);
    return ground;
}

} // namespace DesktopCompanionShadow

QPointF impactShakeOffset(const std::optional<QDateTime>& shakeAt, const QDateTime& now)
{
    if (!shakeAt)
        return {};
    const double e = static_cast<double>(shakeAt->msecsTo(now)) / 1000.0;
    if (e < 0 || e >= impactShakeSeconds)
        return {};
    const double fade = (1 - e / impactShakeSeconds) * (1 - e / impactShakeSeconds);
    return {5 * fade * (std::sin(47 * e) + 0.5 * std::sin(83 * e)),
            5 * fade * (std::cos(53 * e) + 0.5 * std::cos(71 * e))};
}

} // namespace plumora
