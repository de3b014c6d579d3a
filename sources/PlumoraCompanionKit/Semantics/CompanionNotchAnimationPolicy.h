#pragma once

// Which clips may play while the companion sits in the notch: calm idles, attention and
// blinks, never locomotion, pickups, effects or support-track-only poses. Constant tables and
// pure functions; any thread.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include <array>

namespace plumora {

class CompanionPack;

// The presence states for which a pack may list its own notch clips.
enum class CompanionNotchPresenceBucket { crown, peek, speaking };

namespace CompanionNotchAnimationPolicy {

extern const std::array<CompanionAnimationSemanticRole, 14> preferredSemanticRoles;
// Plain substrings of the lower-cased name that make a clip unsafe ("pet" also blocks
// "trumpet": the test is deliberately a substring test).
extern const std::array<const char*, 35> blockedNameTokens;

// The pack's per-id block list wins over everything; then "notch" or "fall_asleep" anywhere
// allows the clip; then any blocked token refuses it.
bool isSafe(const QString& animationName, const std::optional<QString>& packID);
// The pack's idle clips that are safe, first occurrence kept.
std::vector<QString> idleAnimationNames(const CompanionPack* pack);
// Safe idles, then the catalog's safe clips of the preferred roles, first occurrence kept.
std::vector<QString> candidateAnimationNames(const CompanionPack* pack,
                                             const CompanionAnimationSemanticCatalog* semanticCatalog);
// The pack's own list for a resting figure, else for the presence state, exactly as written
// (not filtered, repeats kept); empty when neither is present and non-empty.
std::vector<QString> preferredAnimationNames(const CompanionPack* pack,
                                             CompanionNotchPresenceBucket presenceState, bool isResting);

} // namespace CompanionNotchAnimationPolicy

} // namespace plumora
