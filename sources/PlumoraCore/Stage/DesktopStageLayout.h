#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

struct WalkablePlatform;

// Where a pack's action controls and presence bubble attach to its figure: height factors are
// shares of the figure frame's height from its top, offsets points downward.
struct DesktopCompanionAnchorFraming
{
    double actionHeightFactor = 0.19;
    double actionYOffset = 0;
    double presenceHeightFactor = 0.22;
    double presenceYOffset = 0;

    bool operator==(const DesktopCompanionAnchorFraming&) const = default;
};

namespace DesktopCompanionAnchorPolicy {
// The pack's row, compared exactly; the default row for none or an unknown id.
DesktopCompanionAnchorFraming framing(const std::optional<QString>& packID);
} // namespace DesktopCompanionAnchorPolicy

// Where the companion stands on the stage (stage coordinates, y down), from which everything
// around it is placed.
struct DesktopStageLayout
{
    // Top-left of the figure's frame.
    QPointF origin;
    // Centre of the ground shadow on the floor, before the foot and turn corrections.
    QPointF shadowCenter;
    // What the action controls are placed around.
    QPointF actionAnchor;
    // What the presence bubble points at.
    QPointF headAnchor;
    // Stage height less the lift.
    double footAnchorY = 0;

    // `floorOffset`, when given, stands in for the pack's fixed one (the figure's measured
    // feet); the pack still chooses the anchor framing.
    static DesktopStageLayout make(double progress, double lift, const QSizeF& stageSize,
                                   const QSizeF& avatarSize, double shadowHeight,
                                   const std::optional<QString>& packID,
                                   std::optional<double> floorOffset = std::nullopt);

    // No anchor lies above this y.
    static constexpr double minimumAnchorY = 18;

    bool operator==(const DesktopStageLayout&) const = default;
};

// The ground shadow's scale and whether the companion moves (which makes it breathe).
struct DesktopCompanionShadowProfile
{
    double scale = 1;
    bool isMoving = false;

    // Smaller while dragged or airborne; moving while walking or turning.
    static DesktopCompanionShadowProfile forCompanion(bool dragging, bool airborne, bool walking,
                                                      bool turning);

    bool operator==(const DesktopCompanionShadowProfile&) const = default;
};

namespace DesktopCompanionShadow {
// The shadow's size at render time `now` (seconds on the render clock): a ±2 % pulse with a
// 0.55 s period while moving, times the profile's scale.
QSizeF size(const QSizeF& shadowSize, const DesktopCompanionShadowProfile& profile, double now);
// Where the shadow's centre is drawn: under the feet, with the pack's turn correction.
QPointF center(const DesktopStageLayout& layout, double footCenterCorrection, double turnCorrection);
// The height above the stage floor of the surface the shadow falls on; none while the figure is
// held. Standing, the figure's own lift: the floor or a window's top edge. In the air, the
// highest platform under `progress` that it is above, else the floor.
std::optional<double> groundHeight(double progress, double lift, bool dragging, bool airborne,
                                   const std::vector<WalkablePlatform>& platforms);
} // namespace DesktopCompanionShadow

// The shake of the whole companion stack for 0.45 s after a stage impact; zero without an
// impact, before it or after the shake.
QPointF impactShakeOffset(const std::optional<QDateTime>& shakeAt, const QDateTime& now);
inline constexpr double impactShakeSeconds = 0.45;

} // namespace plumora
