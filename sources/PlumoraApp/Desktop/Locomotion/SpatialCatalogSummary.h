#pragma once

#include "PlumoraCore/Models/WindowSnapTarget.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QString>

#include <vector>

namespace plumora {

// One-line descriptions of the window catalog and the walkable platforms for the spatial
// debug log. The target summary names applications and window titles, so it is written only
// where the spatial debug switch allows names.
namespace SpatialCatalogSummary {

inline constexpr int listedTargets = 8;
inline constexpr int titleLimit = 28;

// The most relevant targets first (ties by application name), at most eight; "<empty>" for none.
QString summarize(const std::vector<WindowSnapTarget>& targets);
// "win:… h=644 [0.31-0.69] | win:… h=…"; "<empty>" for none.
QString summarize(const std::vector<WalkablePlatform>& platforms);

} // namespace SpatialCatalogSummary

} // namespace plumora
