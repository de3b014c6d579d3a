#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>

namespace plumora::DesktopStageMath {

namespace {
bool isOneOf(const QString& id, std::initializer_list<const char*> ids)
{
    return std::any_of(ids.begin(), ids.end(),
                       [&id](const char* candidate) { return id == QLatin1String(candidate); });
}
} // namespace

double edgeReach(const QSizeF& avatarSize)
{
    return avatarSize.width() * edgeReachFactor;
}

double footOverlap(const QSizeF& avatarSize)
{
    return std::min(maxFootOverlap, avatarSize.height() * desiredFootOverlapFactor);
}

double availableWidth(const QSizeF& stageSize, const QSizeF& avatarSize)
{
    return std::max(1.0, stageSize.width() - avatarSize.width() + 2 * edgeReach(avatarSize));
}

double originX(double progress, const QSizeF& stageSize, const QSizeF& avatarSize)
{
    return progress * availableWidth(stageSize, avatarSize) - edgeReach(avatarSize);
}

double unclampedProgress(double centerX, const QSizeF& stageSize, const QSizeF& avatarSize)
{
    return (centerX - avatarSize.width() * 0.5 + edgeReach(avatarSize)) /
           availableWidth(stageSize, avatarSize);
}

double progress(double centerX, const QSizeF& stageSize, const QSizeF& avatarSize)
{
    return std::clamp(unclampedProgress(centerX, stageSize, avatarSize), 0.0, 1.0);
}

double floorOriginY(const QSizeF& stageSize, const QSizeF& avatarSize)
{
    const double standing = stageSize.height() - avatarSize.height();
    return std::min(standing, standing + footOverlap(avatarSize));
}

double standingOriginY(const QSizeF& stageSize, const QSizeF& avatarSize, double lift, double floorOffset)
{
    return floorOriginY(stageSize, avatarSize) + floorOffset - lift;
}

double avatarOriginY(const QSizeF& stageSize, const QSizeF& avatarSize, double lift,
                     const std::optional<QString>& packID)
{
    return standingOriginY(stageSize, avatarSize, lift, floorVisualOffset(packID));
}

QPointF avatarOrigin(double progress, double lift, const QSizeF& stageSize, const QSizeF& avatarSize,
                     const std::optional<QString>& packID)
{
    return {originX(progress, stageSize, avatarSize), avatarOriginY(stageSize, avatarSize, lift, packID)};
}

double courierWalkLineDrop(const std::optional<QString>& packID)
{
    if (!packID)
        return 12;
    if (isOneOf(*packID, {"doru", "zuva", "dizo", "nubo"}))
        return 1;
    if (*packID == QLatin1String("tavik"))
        return 9;
    return 12;
}

double courierFigureScale(const std::optional<QString>&)
{
    return 1;
}

double floorVisualOffset(const std::optional<QString>& packID)
{
    if (!packID)
        return 0;
    const QString& id = *packID;
    if (id.startsWith(QLatin1String("waddlo")))
        return 16;
    if (isOneOf(id, {"pelli_wob", "roodle", "mibbet", "quobi"}))
        return 12;
    if (id == QLatin1String("vavad"))
        return 26;
    if (id == QLatin1String("nubo"))
        return 24;
    if (id == QLatin1String("doru"))
        return 45;
    if (id == QLatin1String("mopwell"))
        return 16;
    if (id == QLatin1String("doge"))
        return 26;
    if (isOneOf(id, {"zuva", "dizo"}))
        return 29;
    if (id == QLatin1String("tavik"))
        return 8;
    return 0;
}

double turnFacingHorizontalCorrection(const std::optional<QString>& packID, bool facingRight)
{
    return packID && *packID == QLatin1String("doru") && facingRight ? -11 : 0;
}

} // namespace plumora::DesktopStageMath
