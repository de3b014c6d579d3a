#pragma once

#include "PlumoraCompanionKit/Models/CompanionMouthManifest.h"
#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"

#include <QString>

#include <optional>

namespace plumora {

// A mouth timeline from the text alone, for speech without character times: the text's viseme
// slots spread evenly over the longer of its estimated speaking time and `audioDuration` (each
// at least 0.035 s), each drawn with the pack's animation for its viseme's shape, neighbours of
// the same animation joined. None for blank text, text without slots, or a pack that draws
// none of it. Where the pack repeats a viseme or shape name, the first entry counts.
std::optional<CompanionMouthTimeline> estimatedCompanionMouthTimeline(const QString& text,
                                                                      const CompanionMouthManifest& mouth,
                                                                      double audioDuration);

} // namespace plumora
