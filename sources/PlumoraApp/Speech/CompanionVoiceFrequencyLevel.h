#pragma once

#include <QString>

namespace plumora {

// How often the companion speaks aloud on its own, in five steps of the 0 to 1 setting.
enum class CompanionVoiceFrequencyLevel { silent, sparse, moderate, vocal, frequent };

namespace CompanionVoiceFrequencyLevels {

// Below 0.12 silent, below 0.37 sparse, below 0.62 moderate, below 0.86 vocal, else frequent.
CompanionVoiceFrequencyLevel resolve(double value);
// What the status line says after the companion's name (" won't speak aloud").
QString statusSuffix(CompanionVoiceFrequencyLevel level);

} // namespace CompanionVoiceFrequencyLevels

} // namespace plumora
