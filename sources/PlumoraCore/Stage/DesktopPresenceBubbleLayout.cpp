#include "PlumoraCore/Stage/DesktopPresenceBubbleLayout.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>

namespace plumora {

using StageEasing::clamp;

QPointF DesktopPresenceBubbleLayout::scaleAnchor() const
{
    if (scaleAnchorOverride)
        return *scaleAnchorOverride;
    switch (attachmentSide) {
    case AttachmentSide::leading:
        return {1, 1};
    case AttachmentSide::center:
        return {0.5, 1};
    case AttachmentSide::trailing:
        return {0, 1};
    }
    return {0.5, 1};
}

namespace DesktopPresenceBubblePlacement {

namespace {

using Side = DesktopPresenceBubbleLayout::AttachmentSide;

// The measures every placement shares.
struct BubbleFrame
{
    double bw;
    double hw;
    double bh;
    double hh;
    double gap;
    double lean;
    double besideOffset;
    double minX;
    double maxX;
    double minSideY;
    double maxSideY;
};

BubbleFrame bubbleFrame(const QSizeF& stage, const QSizeF& avatar, double bw, double bh)
{
    const double hw = bw / 2;
    const double hh = bh / 2;
    return {bw,
            hw,
            bh,
            hh,
            clamp(avatar.height() * 0.022, 6, 10),
            clamp(bw * 0.06, 10, 18),
            clamp(avatar.width() * 0.34, 46, 78),
            hw + edgeMargin,
            stage.width() - hw - edgeMargin,
            hh + edgeMargin,
            std::max(hh + edgeMargin, stage.height() - hh - edgeMargin)};
}

DesktopPresenceBubbleLayout finished(const BubbleFrame& f, QPointF center, Side side, double anchorX,
                                     std::optional<QPointF> scaleAnchorOverride = std::nullopt)
{
    return {center, f.bw, side, clamp(f.hw + (anchorX - center.x()), trailInset, f.bw - trailInset),
            scaleAnchorOverride};
}

// Above the head the bubble's bottom edge, not its centre, keeps the gap to the head anchor: the
// anchor lies at the top of the head, and a bubble centred there would cover the ears.
double candidateCenterY(const BubbleFrame& f, double headY, std::optional<double> avoidBottomY)
{
    return avoidBottomY ? std::max(f.hh + edgeMargin, *avoidBottomY - f.hh - 12) : headY - f.gap - f.hh;
}

DesktopPresenceBubbleLayout cornerLayout(const Request& r, const BubbleFrame& f,
                                         const BubbleSizingPolicy& sizing)
{
    const QPointF anchor = *r.cornerAnchor;
    const double shownHeight = sizing.estimatedBubbleHeight(r.shownText, f.bw);
    const double extraLift = std::max(0.0, shownHeight - f.bh) * 0.5 + 20;
    const double cy = anchor.y() - f.gap - extraLift;
    const QPointF bottomTrailing(1, 1);
    if (cy - f.hh >= edgeMargin) {
        const QPointF center(clamp(anchor.x() - f.lean - f.hw, f.minX, f.maxX), std::max(cy, topFloor));
        return finished(f, center, Side::trailing, anchor.x(), bottomTrailing);
    }
    const bool right = anchor.x() < r.stageSize.width() / 2;
    const double x = anchor.x() + (right ? 1 : -1) * (f.besideOffset + f.hw);
    const QPointF center(clamp(x, f.minX, f.maxX), clamp(anchor.y() - extraLift, f.minSideY, f.maxSideY));
    return finished(f, center, right ? Side::leading : Side::trailing, anchor.x(), bottomTrailing);
}

} // namespace

DesktopPresenceBubbleLayout positionedLayout(const Request& r, const BubbleSizingPolicy& sizing)
{
    const double bw = sizing.idealBubbleWidth(r.layoutText, r.maximumWidth);
    const BubbleFrame f =
        bubbleFrame(r.stageSize, r.avatarSize, bw, sizing.estimatedBubbleHeight(r.layoutText, bw));
    if (r.cornerAnchor)
        return cornerLayout(r, f, sizing);

    const double ax = r.headAnchor.x();
    const double ay = r.headAnchor.y();
    const double cy = candidateCenterY(f, ay, r.avoidBottomY);
    const bool controlsRight = r.buttonSide == DesktopCompanionControlPositions::Side::rightOfCompanion;
    if (cy - f.hh >= edgeMargin && !r.placesBesideCompanionLeft) {
        const double x = controlsRight ? ax - f.lean : ax + f.lean;
        return finished(f, QPointF(clamp(x, f.minX, f.maxX), std::max(cy, topFloor)),
                        controlsRight ? Side::trailing : Side::leading, ax);
    }
    const bool right = r.placesBesideCompanionLeft ? (ax - f.besideOffset - bw - edgeMargin < 0)
                                                   : (ax < r.stageSize.width() / 2);
    const double x = ax + (right ? 1 : -1) * (f.besideOffset + f.hw);
    return finished(f, QPointF(clamp(x, f.minX, f.maxX), clamp(ay, f.minSideY, f.maxSideY)),
                    right ? Side::leading : Side::trailing, ax);
}

double stageMaximumWidth(double stageWidth, bool guiding)
{
    return std::min(stageWidth - 28, guiding ? 360.0 : 236.0);
}

DesktopPresenceBubbleLayout stageLayout(const QSizeF& stageSize, const QSizeF& avatarSize,
                                        const QPointF& headAnchor, std::optional<double> avoidBottomY,
                                        const std::optional<QString>& text, bool guiding,
                                        const BubbleSizingPolicy& sizing)
{
    const double bw = sizing.idealBubbleWidth(text, stageMaximumWidth(stageSize.width(), guiding));
    const BubbleFrame f = bubbleFrame(stageSize, avatarSize, bw, sizing.estimatedBubbleHeight(text, bw));
    const double ax = headAnchor.x();
    const bool leftHalf = ax < stageSize.width() / 2;
    const double cy = candidateCenterY(f, headAnchor.y(), avoidBottomY);
    if (cy - f.hh >= edgeMargin) {
        const double x = leftHalf ? ax - f.lean : ax + f.lean;
        return finished(f, QPointF(clamp(x, f.minX, f.maxX), std::max(cy, topFloor)),
                        leftHalf ? Side::trailing : Side::leading, ax);
    }
    const double x = ax + (leftHalf ? 1 : -1) * (f.besideOffset + f.hw);
    return finished(f, QPointF(clamp(x, f.minX, f.maxX), clamp(headAnchor.y(), f.minSideY, f.maxSideY)),
                    leftHalf ? Side::leading : Side::trailing, ax);
}

} // namespace DesktopPresenceBubblePlacement

} // namespace plumora
