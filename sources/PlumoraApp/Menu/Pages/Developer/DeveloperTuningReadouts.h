#pragma once

#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QString>
#include <QStringList>

namespace plumora::DeveloperTuningReadouts {

// The figure's scale as a whole percentage of itself, halves away from zero: 1.5 reads "150%".
// Shown as read, never clamped.
int sizePercent(double scale);
QString sizeValueText(double scale);
// What a screen reader says for the same number ("150 percent").
QString sizeAccessibilityValue(double scale);
// 1 ("Large") from the range's midpoint up, else 0 ("Default").
int sizeLegendIndex(double scale, double lower, double upper);

QStringList sizeLegend();
QStringList talkativenessLegend();
QStringList voiceFrequencyLegend();

// The level's name, the chip it lights being its rank.
QString talkativenessName(CompanionTalkativenessLevel level);
QString voiceFrequencyName(CompanionVoiceFrequencyLevel level);
int rank(CompanionTalkativenessLevel level);
int rank(CompanionVoiceFrequencyLevel level);

} // namespace plumora::DeveloperTuningReadouts
