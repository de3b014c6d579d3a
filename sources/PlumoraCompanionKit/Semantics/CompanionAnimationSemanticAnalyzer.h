#pragma once

// Builds a pack's semantic catalog from two kinds of evidence: the places in the manifest's
// animation section that name a clip for a known purpose, then the names the loaded skeleton
// really has, read by the name-token rules. Pure functions of their inputs; any thread.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include <QStringView>

namespace plumora {

class CompanionPack;

namespace CompanionAnimationSemanticAnalyzer {

// Raised whenever the rules below change what a catalog holds, so catalogs kept by an earlier
// build of the same version are built anew.
inline constexpr int rulesRevision = 1;

// The catalog of `pack` (none: manifest references are skipped) with the skeleton's names, in
// the order given (the scene loader passes them sorted). Never fails.
CompanionAnimationSemanticCatalog build(const CompanionPack* pack,
                                        const std::vector<QString>& runtimeAnimationNames);

// A clip of the onboarding's own scenes ("zuva_onboarding_floor_sleeping_loop", the cloud riders'
// loops): a word "onboarding" between its separators, in any letter case. Its sleeping, napping
// or popcorn words describe a scripted beat, not a behaviour of the companion's own.
bool isOnboardingAnimationName(QStringView animationName);

// The roles the name-token rules read from a clip name, sorted by role name; empty when none.
std::vector<CompanionAnimationSemanticRole> classifyRuntimeAnimation(const QString& animationName);

// A path segment that marks a clip kept from an older pack layout: "backup" or "video", or one
// beginning "0_backup", "0.backup", "0_video" or "0.video" (any letter case).
bool isLegacyNamespaceSegment(QStringView segment);

} // namespace CompanionAnimationSemanticAnalyzer

} // namespace plumora
