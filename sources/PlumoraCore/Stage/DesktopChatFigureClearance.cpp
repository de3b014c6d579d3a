#include "PlumoraCore/Stage/DesktopChatFigureClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace plumora::DesktopChatFigureClearance {

namespace {

// The bottom edge of the nook below the composer's centre.
constexpr double nookBottomBelowComposer = 34;

QRectF keptClear(const QRectF& figure)
{
    return figure.adjusted(-figureGap, -figureGap, figureGap, figureGap);
}

std::pair<double, double> composerRange(const QSizeF& stageSize, double composerHalfWidth)
{
    const double lowest = edgeMargin + composerHalfWidth;
    return {lowest, std::max(lowest, stageSize.width() - composerHalfWidth - edgeMargin)};
}

double coveredArea(const QPointF& composer, const ChatExtent& extent, const QRectF& figure)
{
    const QRectF overlap = chatRect(composer, extent).intersected(figure);
    return overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
}

} // namespace

ChatExtent nookExtent(double nookWidth, double nookHeight)
{
    return {nookWidth / 2, nookHeight - nookBottomBelowComposer, nookBottomBelowComposer};
}

QRectF chatRect(const QPointF& composer, const ChatExtent& extent)
{
    return {composer.x() - extent.halfWidth, composer.y() - extent.above, 2 * extent.halfWidth,
            extent.above + extent.below};
}

bool covers(const QPointF& composer, const ChatExtent& extent, const QRectF& figure)
{
    return !figure.isEmpty() && chatRect(composer, extent).intersects(keptClear(figure));
}

QPointF composerPosition(const QPointF& docked, const ChatExtent& extent, const QRectF& figure,
                         const QSizeF& stageSize, double composerHalfWidth)
{
    if (!covers(docked, extent, figure))
        return docked;
    const auto [lowest, highest] = composerRange(stageSize, composerHalfWidth);
    const QRectF clear = keptClear(figure);
    // Just left and just right of the figure, each kept on the stage.
    const std::array<QPointF, 2> beside{
        QPointF(std::clamp(clear.left() - extent.halfWidth, lowest, highest), docked.y()),
        QPointF(std::clamp(clear.right() + extent.halfWidth, lowest, highest), docked.y())};
    const auto nearer = [&](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - docked.x()) < std::abs(b.x() - docked.x());
    };
    const QPointF* best = nullptr;
    for (const QPointF& place : beside)
        if (!covers(place, extent, figure) && (!best || nearer(place, *best)))
            best = &place;
    if (best)
        return *best;
    const double left = coveredArea(beside[0], extent, clear);
    const double right = coveredArea(beside[1], extent, clear);
    if (left == right)
        return nearer(beside[0], beside[1]) ? beside[0] : beside[1];
    return left < right ? beside[0] : beside[1];
}

QPointF shifted(const QPointF& docked, double shift, const QSizeF& stageSize, double composerHalfWidth)
{
    const auto [lowest, highest] = composerRange(stageSize, composerHalfWidth);
    return {std::clamp(docked.x() + shift, lowest, highest), docked.y()};
}

std::optional<double> nextShift(const std::optional<double>& previous, bool chatOpen, bool holding,
                                const QPointF& docked, const ChatExtent& extent, const QRectF& figure,
                                const QSizeF& stageSize, double composerHalfWidth)
{
    if (!chatOpen)
        return std::nullopt;
    if (previous &&
        (holding || !covers(shifted(docked, *previous, stageSize, composerHalfWidth), extent, figure)))
        return previous;
    return composerPosition(docked, extent, figure, stageSize, composerHalfWidth).x() - docked.x();
}

} // namespace plumora::DesktopChatFigureClearance
