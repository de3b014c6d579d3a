#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>
#include <QStringList>

namespace plumora {

// How often a line the companion shows on its own is also spoken, from the user's 0 to 1 setting.
enum class CompanionVoiceFrequencyLevel { silent, sparse, moderate, vocal, frequent };

PLUMORA_JSON_TEXT_ENUM(CompanionVoiceFrequencyLevel, {CompanionVoiceFrequencyLevel::silent, "silent"},
                       {CompanionVoiceFrequencyLevel::sparse, "sparse"},
                       {CompanionVoiceFrequencyLevel::moderate, "moderate"},
                       {CompanionVoiceFrequencyLevel::vocal, "vocal"},
                       {CompanionVoiceFrequencyLevel::frequent, "frequent"})

namespace CompanionVoiceFrequencyLevels {

// The talkativeness thresholds: each belongs to the higher level; above 1 frequent, at or below
// 0 (and NaN) silent.
CompanionVoiceFrequencyLevel resolve(double setting);
// The levels' names as the sliders show them, in level order: "Silent" to "Frequent".
QStringList names();
// What the status line says after the companion's name (" won't speak aloud").
QString statusSuffix(CompanionVoiceFrequencyLevel level);

} // namespace CompanionVoiceFrequencyLevels

} // namespace plumora
