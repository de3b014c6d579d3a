#pragma once

#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

// One drag sample, in stage coordinates.
struct DesktopCompanionDragState
{
    QPointF point;
    // Points per second: x positive to the right, y positive downward.
    QPointF velocity;

    bool operator==(const DesktopCompanionDragState&) const = default;
};

// Which way the figure faces; also names a side of the stage.
enum class DesktopCompanionFacing { left, right };

namespace DesktopCompanionDragStartPolicy {
// No drag begins while the companion sits in the notch.
bool canBeginDrag(CompanionPlacement activePlacement);
} // namespace DesktopCompanionDragStartPolicy

// What a release means: a throw, a flight to the ground, a hard landing.
struct DesktopCompanionReleaseAssessment
{
    static constexpr double horizontalThrowThreshold = 190;
    static constexpr double upwardThrowThreshold = 180;
    // Points of lift above which a release always flies.
    static constexpr double airborneLiftThreshold = 6;
    static constexpr double hardLandingDownwardVelocityThreshold = 260;

    // Stage progress per second.
    double progressVelocity = 0;
    // Upward positive.
    double releaseVerticalVelocity = 0;
    double upwardVelocity = 0;
    double downwardVelocity = 0;
    bool shouldThrow = false;
    bool shouldSimulateFlight = false;
    bool hardLanding = false;
    // The least vertical speed a throw is given.
    double minimumThrowVerticalVelocity = 0;

    // Every threshold is strict: exactly 190 sideways is no throw.
    static DesktopCompanionReleaseAssessment resolve(const DesktopCompanionDragState& dragState,
                                                     double currentLift, const QSizeF& stageSize,
                                                     const QSizeF& avatarSize);

    bool operator==(const DesktopCompanionReleaseAssessment&) const = default;
};

namespace DesktopCompanionEdgeReleasePolicy {
inline constexpr double pressureWindowSeconds = 0.18;
inline constexpr double rightEdgeProgress = 0.965;
inline constexpr double leftEdgeProgress = 0.035;

// Within a moment of a push against a side, a release pointing away from that side is
// cancelled while the figure still stands there; a release towards the side passes.
double adjustedProgressVelocity(double progressVelocity, double currentProgress,
                                std::optional<DesktopCompanionFacing> recentEdgePressure,
                                const QDateTime& recentEdgePressureAt, const QDateTime& now);
} // namespace DesktopCompanionEdgeReleasePolicy

} // namespace plumora
