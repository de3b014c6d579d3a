#pragma once

#include <QDateTime>

#include <optional>

namespace plumora {

class Clock;
class ProgressionDisplayModel;
class RandomSource;

// The Z that float up from a sleeping companion, on the desktop or at the notch: the first a
// little after it dozes off, then irregularly. Counts one on `floats` when `nextAt` is due and
// schedules the next; the first call only schedules.
void advanceSleepZFloat(std::optional<QDateTime>& nextAt, bool notch, Clock& clock, RandomSource& random,
                        ProgressionDisplayModel* floats);

} // namespace plumora
