#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopPlacementPolicy.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

// Where the companion walks next on its own and how fast: a target drawn ahead of it or behind
// it (near an end of the stage, back into the room), kept out of the middle third of the stage
// and of the middle of the user's front window, and a pace that depends on the distance and on
// what the user is doing. Pure; chance comes in as draws.
namespace DesktopTravelChoice {

// A uniform draw from the closed range [low, high].
using UniformDraw = std::function<double(double low, double high)>;

// Near an end of the stage the companion turns back into it.
inline constexpr double nearLeftEnd = 0.08;
inline constexpr double nearRightEnd = 0.92;
// Seconds a change of direction counts as recent.
inline constexpr double recentTurnSeconds = 7.5;
// Seconds a context shift counts as recent for the pace.
inline constexpr double recentContextShiftSeconds = 22;
// Further draws of a target that landed in an avoided band.
inline constexpr int extraTargetDraws = 3;
// Draws of step 4 before the farthest allowed point is taken instead.
inline constexpr int wanderDrawLimit = 64;

struct TargetFacts
{
    double progress = 0.5;
    double minimumDistance = 0;
    DesktopCompanionFacing facing = DesktopCompanionFacing::right;
    bool recentlyTurned = false;
    // The current direction is committed: the walk never turns.
    bool committed = false;
};

double sampleTarget(const TargetFacts& facts, const UniformDraw& draw);

// The middle third of the stage, and the middle third of the front window when its frame is
// known (its x in screen coordinates, `visibleMinX` the left edge of the display's visible frame).
std::vector<DesktopProgressBand> avoidedBands(const std::optional<QRectF>& frontWindowFrame,
                                              double visibleMinX, const QSizeF& stageSize,
                                              const QSizeF& avatarSize);

// A target drawn until it lies outside every band (at most three more draws), else the nearest
// allowed point.
double nextTarget(const TargetFacts& facts, const std::vector<DesktopProgressBand>& bands,
                  const UniformDraw& draw);

struct PaceChances
{
    double run = 0;
    double trot = 0;

    bool operator==(const PaceChances&) const = default;
};

PaceChances paceChances(double distance, CompanionContextCategory category, bool recentContextShift);
// `draw` is uniform in 0...1, both ends included.
DesktopTravelPace paceForDraw(const PaceChances& chances, double draw);
// A unit draw k / 2^53 stretched so that its top value is exactly 1: uniform in 0...1, both ends
// included.
double closedUnit(double unit);

} // namespace DesktopTravelChoice

} // namespace plumora
