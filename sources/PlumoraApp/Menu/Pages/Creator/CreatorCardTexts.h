#pragma once

#include <QString>

namespace plumora::CreatorCardTexts {

// Whole seconds of the trigger delay, halves away from zero (2.5 gives 3).
double roundedDelay(double seconds);
// "Off — fires instantly" below one second, else "3s".
QString delayLabel(double seconds);
inline constexpr auto countingDownLabel = "Counting down — firing in a moment…";

// A share of the screen as a whole percentage, halves away from zero (0.125 gives 13).
int percent(double share);
QString destinationText(double share);
QString destinationAccessibilityValue(double share);
QString distanceText(double share);
QString distanceAccessibilityValue(double share);

// The typed line without blanks or line breaks at either end.
QString trimmedLine(const QString& draft);

} // namespace plumora::CreatorCardTexts
