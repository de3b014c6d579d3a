#pragma once

#include <QString>

#include <optional>

namespace plumora::CompanionInspectorAnimationLabelFormatter {

// The readable title of a pack's raw animation name: the pack's own "<id>_" prefix and one
// namespace folder dropped, the rest split at "/" and "_" into words ("phase2" reads "Phase 2",
// "loopA" reads "Loop A", "ai" reads "AI"). A name with no word in it is returned as it stands.
QString displayLabel(const QString& animationName, const std::optional<QString>& packID);

} // namespace plumora::CompanionInspectorAnimationLabelFormatter
