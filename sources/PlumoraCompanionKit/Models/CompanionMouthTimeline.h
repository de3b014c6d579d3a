#pragma once

#include "PlumoraCompanionKit/Models/CompanionMouthManifest.h"
#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// One interval of lip sync during which the mouth shows one shape.
struct CompanionMouthCue
{
    double startTimeSeconds = 0;
    double endTimeSeconds = 0;
    // The last non-empty viseme of the characters joined into the cue; empty when none had one.
    QString viseme;
    // The pack shape (trimmed, lower-cased) of the last of its characters that had one.
    QString shape;
    // The pack animation that draws the shape, as the pack spells it; none without a shape.
    std::optional<QString> animationName;

    friend bool operator==(const CompanionMouthCue&, const CompanionMouthCue&) = default;
};

struct CompanionMouthTimeline
{
    QString text;
    std::vector<CompanionMouthCue> cues; // in character order

    friend bool operator==(const CompanionMouthTimeline&, const CompanionMouthTimeline&) = default;
};

namespace CompanionMouthTimelineBuilder {

// Lays the visemes of the alignment's text over its character times, through the pack's
// viseme map and shapes, joining neighbouring cues that play the same animation. None when the
// alignment is invalid, the tokenizer's slots do not line up with its characters, the pack
// lacks a viseme or shape the text needs, or no cue got an animation.
std::optional<CompanionMouthTimeline> build(const CompanionTimedTextAlignment& alignment,
                                            const CompanionMouthManifest& mouth);

} // namespace CompanionMouthTimelineBuilder

} // namespace plumora
