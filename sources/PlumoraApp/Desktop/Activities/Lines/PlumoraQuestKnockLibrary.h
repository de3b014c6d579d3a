#pragma once

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <QString>

#include <optional>

namespace plumora {

class RandomSource;

// The line of the once-a-day quest knock, when the companion comes to the user with today's quest.
namespace PlumoraQuestKnockLibrary {

// A thank-you once the day's list is done (the feature is then ignored); otherwise a request tied
// to the quest's feature, or a generic invitation without one. Each drawn with equal chance.
QString line(std::optional<PlumoraV1MissionFeature> feature, bool isThankYou, RandomSource& random);

} // namespace PlumoraQuestKnockLibrary

} // namespace plumora
