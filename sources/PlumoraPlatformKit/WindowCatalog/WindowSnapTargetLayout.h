#pragma once

#include "PlumoraCore/Models/WindowSnapTarget.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <QDateTime>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// The arithmetic of perch targets on window top edges: which windows count, which stretches of
// their top edges no window in front hides, and how relevant each is.
namespace WindowSnapTargetLayout {

constexpr double minimumWindowWidth = 140;
constexpr double minimumWindowHeight = 80;
constexpr double minimumOpacity = 0.05;
constexpr double minimumStretch = 140;
constexpr double recencySeconds = 30;
constexpr double frontmostRelevance = 1.0;
constexpr double baseRelevance = 0.3;
constexpr double recencyBonus = 0.4;

using Stretch = std::pair<double, double>;

// Whether a window can hold a perch (and hide the windows behind it).
bool qualifies(const WindowListEntry& window, std::int32_t ownProcessIdentifier);
// Cuts [a, b] out of the ordered stretches.
std::vector<Stretch> subtractRange(const std::vector<Stretch>& stretches, Stretch cut);
// 1 for the frontmost application; 0.3 plus up to 0.4 for one seen in front within 30 s.
double relevance(std::int32_t owner, std::optional<std::int32_t> frontmost,
                 const std::map<std::int32_t, QDateTime>& recentForeground, const QDateTime& now);
// The targets of the qualifying windows, front to back, each edge left to right.
std::vector<WindowSnapTarget> enumerateTargets(const std::vector<WindowListEntry>& frontToBack,
                                               std::int32_t ownProcessIdentifier,
                                               std::optional<std::int32_t> frontmost,
                                               const std::map<std::int32_t, QDateTime>& recentForeground,
                                               const QDateTime& now);
// Additions and updates, then removals, that turn `current` into `next`.
std::vector<WindowSnapTargetChange> changes(const std::map<QString, WindowSnapTarget>& current,
                                            const std::map<QString, WindowSnapTarget>& next);
// FNV-style hash of the rounded rectangles, for the statistics line.
std::uint64_t rectangleHash(const std::vector<WindowSnapTarget>& targets);

} // namespace WindowSnapTargetLayout

} // namespace plumora
