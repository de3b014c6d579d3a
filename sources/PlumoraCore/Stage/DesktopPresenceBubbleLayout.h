#pragma once

#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

// Where a presence bubble stands (stage coordinates) and how it attaches to what it points at.
struct DesktopPresenceBubbleLayout
{
    enum class AttachmentSide { leading, center, trailing };

    // Where the caller puts the bubble's centre.
    QPointF center;
    // The bubble's width.
    double maxWidth = 0;
    // The side nearer to the anchor.
    AttachmentSide attachmentSide = AttachmentSide::center;
    // From the bubble's left edge, where its trail points at the anchor.
    double trailHeadAnchorX = 0;
    // The unit point the bubble scales from instead of the corner nearest its anchor.
    std::optional<QPointF> scaleAnchorOverride;

    // The unit point the bubble grows from: the override, else the bottom corner nearest the
    // anchor.
    QPointF scaleAnchor() const;

    bool operator==(const DesktopPresenceBubbleLayout&) const = default;
};

// Which side of the companion its control buttons stand on, and the pet control's point.
struct DesktopCompanionControlPositions
{
    enum class Side { leftOfCompanion, rightOfCompanion };

    Side side = Side::rightOfCompanion;
    QPointF petPosition;

    bool operator==(const DesktopCompanionControlPositions&) const = default;
};

// Where the presence bubble goes around the companion's head. Bubble sizes come from the
// desktop sizing policy.
namespace DesktopPresenceBubblePlacement {

// What the positioned companion layers know when they place the bubble.
struct Request
{
    QSizeF stageSize;
    QSizeF avatarSize;
    QPointF headAnchor;
    // The text the bubble is sized and placed by, and the one it shows.
    std::optional<QString> layoutText;
    std::optional<QString> shownText;
    double maximumWidth = 0;
    DesktopCompanionControlPositions::Side buttonSide =
        DesktopCompanionControlPositions::Side::rightOfCompanion;
    // A stage y the bubble stays above.
    std::optional<double> avoidBottomY;
    // Attach to this point instead of the head (the corner figure's, see cornerBubbleAnchor).
    std::optional<QPointF> cornerAnchor;
    // Beside the companion, on its left where there is room, instead of above it.
    bool placesBesideCompanionLeft = false;
};

DesktopPresenceBubbleLayout positionedLayout(const Request& request, const BubbleSizingPolicy& sizing);

// The stage's own layout of the bubble for the model's presence message: it leans toward the
// nearer stage edge rather than away from the controls.
DesktopPresenceBubbleLayout stageLayout(const QSizeF& stageSize, const QSizeF& avatarSize,
                                        const QPointF& headAnchor, std::optional<double> avoidBottomY,
                                        const std::optional<QString>& text, bool guiding,
                                        const BubbleSizingPolicy& sizing);
// The widest bubble the stage allows; a guide's lines are given more room.
double stageMaximumWidth(double stageWidth, bool guiding);

inline constexpr double edgeMargin = 14;
inline constexpr double topFloor = 30;
inline constexpr double trailInset = 26;

} // namespace DesktopPresenceBubblePlacement

} // namespace plumora
