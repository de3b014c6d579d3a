#include "PlumoraCore/Stage/OverlayFrameBands.h"

#include <algorithm>

namespace plumora::OverlayFrameBands {

namespace {
constexpr double kScreenMargin = 48;
constexpr double kNookMinimumWidth = 920;
constexpr double kNookNotchWidthFactor = 5.1;
constexpr double kNookMinimumHeight = 520;
constexpr double kNookNotchHeightFactor = 8;
constexpr double kCompactMinimumWidth = 336;
constexpr double kCompactMaximumWidth = 484;
constexpr double kCompactNotchPadding = 220;
constexpr double kCompactHeight = 148;

QRectF hangingFromTop(const QRectF& screenFrame, const QRectF& notchRect, double width, double height)
{
    return {notchRect.center().x() - width / 2, screenFrame.top(), width, height};
}
} // namespace

QRectF nookBand(const QRectF& screenFrame, const QRectF& notchRect)
{
    const double width = std::min(screenFrame.width() - kScreenMargin,
                                  std::max(kNookMinimumWidth, kNookNotchWidthFactor * notchRect.width()));
    const double height = std::min(screenFrame.height() - kScreenMargin,
                                   std::max(kNookMinimumHeight, kNookNotchHeightFactor * notchRect.height()));
    return hangingFromTop(screenFrame, notchRect, width, height);
}

QRectF compactBand(const QRectF& screenFrame, const QRectF& notchRect)
{
    const double width = std::min(kCompactMaximumWidth,
                                  std::max(kCompactMinimumWidth, notchRect.width() + kCompactNotchPadding));
    return hangingFromTop(screenFrame, notchRect, width, kCompactHeight);
}

} // namespace plumora::OverlayFrameBands
