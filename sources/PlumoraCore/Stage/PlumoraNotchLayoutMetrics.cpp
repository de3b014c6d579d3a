#include "PlumoraCore/Stage/PlumoraNotchLayoutMetrics.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>

namespace plumora {

PlumoraNotchLayoutMetrics PlumoraNotchLayoutMetrics::resolve(double overlayWidth, const QSizeF& notchSize,
                                                             bool hasHardwareNotch,
                                                             const QSizeF& trueNotchSize)
{
    PlumoraNotchLayoutMetrics m;
    m.hiddenZoneWidth = std::min(overlayWidth - 92, std::max(224.0, notchSize.width()));
    m.chromeWidth = std::min(overlayWidth - 16, std::max(340.0, m.hiddenZoneWidth + 200));
    m.chromeHeight = std::min(40.0, std::max(24.0, notchSize.height()));
    m.hiddenZoneHeight = m.chromeHeight;
    m.sideLaneWidth = std::max(58.0, (m.chromeWidth - m.hiddenZoneWidth) / 2);
    m.mascotLaneWidth = std::min(92.0, std::max(74.0, m.sideLaneWidth + 12));
    m.hasHardwareNotch = hasHardwareNotch;
    m.trueNotchSize = trueNotchSize;
    return m;
}

double PlumoraNotchLayoutMetrics::mascotCenterX(const NotchShoulderMotion& motion, double drift) const
{
    const bool left = motion.shoulder == NotchShoulder::left;
    const double base = left ? sideLaneWidth / 2 : chromeWidth - sideLaneWidth / 2;
    const double direction = left ? -1 : 1;
    const double travel = std::max(112.0, 0.88 * mascotLaneWidth + sideLaneWidth);
    const double h = motion.horizontalProgress;
    return base + direction * (1 - h) * travel * motion.outsideTravelScale +
           StageEasing::clamp(drift, -0.42, 0.42) * h;
}

double PlumoraNotchChromeShape::effectiveTopRadius(const QSizeF& size) const
{
    return std::min({topCornerRadius, 0.12 * size.width(), 0.45 * size.height()});
}

double PlumoraNotchChromeShape::effectiveBottomRadius(const QSizeF& size) const
{
    return std::min({bottomCornerRadius, 0.24 * size.width(), 0.68 * size.height()});
}

} // namespace plumora
