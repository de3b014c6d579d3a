#pragma once

// Looking a clip of the active pack up by name: canonical packs put their own id in front of
// every clip, older packs sort clips into category folders and one folder per overlay track.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSceneFacts.h"

#include <vector>

namespace plumora {

class CompanionPack;

namespace CompanionAnimationNamePrefixes {

// The category folders of older packs.
enum class AnimationCategory { basicMovements, emotions, interactions };

// The pack id with "-" read as "_", lower-cased, then "_" ("Zuva-Two" gives "zuva_two_").
QString packIDPrefix(const CompanionPack& pack);
// Whether the pack's authoring pipeline is exactly "canonical-spine".
bool usesCanonicalSpineSourceLane(const CompanionPack* pack);
// Prefixes of the clips of overlay track n of the selected pack.
std::vector<QString> animationTrackPrefixes(int track, const CompanionPack* selectedPack);
// Prefixes of the clips of a category of the selected pack; none without a pack.
std::vector<QString> animationCategoryPrefixes(AnimationCategory category, const CompanionPack* selectedPack);
// The first name the scene has: each name bare, then under every prefix of every list in
// order, before the next name. Nothing without a scene.
std::optional<QString> firstAvailableAnimation(const std::vector<QString>& exactCandidates,
                                               const std::vector<std::vector<QString>>& categoryPrefixes,
                                               const CompanionAnimationSceneFacts* scene);

} // namespace CompanionAnimationNamePrefixes

} // namespace plumora
