#pragma once

// Picks among an overlay set's weighted clips: the candidates of a track for a mood, blinks kept
// apart from the other special clips, and the next special or blink without repeating the last
// one. Every pick goes through the random source handed in.

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

namespace plumora {

struct CompanionOverlayBlinkSplit
{
    std::vector<CompanionWeightedAnimationManifest> blink;
    std::vector<CompanionWeightedAnimationManifest> other;
};

namespace CompanionOverlayChoices {

// The mood's list followed by the normal one (normal alone for the normal mood); a clip named
// again keeps its first entry and weight.
std::vector<CompanionWeightedAnimationManifest>
overlayCandidates(const CompanionOverlayExpressionTrackManifest& track, CompanionOverlayMood mood);
// Clips with the role blink apart from the others, both in input order; without a catalog
// nothing counts as a blink.
CompanionOverlayBlinkSplit
mixedOverlaySplitBlink(const std::vector<CompanionWeightedAnimationManifest>& entries,
                       const CompanionAnimationSemanticCatalog* catalog);
// A single clip repeats; among several, a weighted pick of those other than `last` (all of them
// when none differs).
std::optional<QString>
mixedOverlayTrack3Choice(const std::vector<CompanionWeightedAnimationManifest>& entries,
                         const std::optional<QString>& last, RandomSource& random);
// As the special choice, except that a single blink plays only every other time: nothing when a
// blink played last.
std::optional<QString> mixedOverlayBlinkChoice(const std::vector<CompanionWeightedAnimationManifest>& entries,
                                               const std::optional<QString>& previous, RandomSource& random);

} // namespace CompanionOverlayChoices

} // namespace plumora
