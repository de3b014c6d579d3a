#include "PlumoraApp/Desktop/Autonomy/SleepZFloatSchedule.h"

#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <cmath>

namespace plumora {

namespace {

constexpr double kSleepZFirstMinimum = 1.5;
constexpr double kSleepZFirstMaximum = 3;
constexpr double kSleepZNextMinimum = 3.5;
constexpr double kSleepZNextMaximum = 8;

QDateTime sleepZSecondsAfter(const QDateTime& start, double seconds)
{
    return start.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

void advanceSleepZFloat(std::optional<QDateTime>& nextAt, bool notch, Clock& clock, RandomSource& random,
                        ProgressionDisplayModel* floats)
{
    const QDateTime now = clock.now();
    if (!nextAt) {
        nextAt = sleepZSecondsAfter(now, random.uniform(kSleepZFirstMinimum, kSleepZFirstMaximum));
        return;
    }
    if (now < *nextAt)
        return;
    if (floats) {
        if (notch)
            floats->setNotchSleepZFloatTrigger(floats->notchSleepZFloatTrigger() + 1);
        else
            floats->setSleepZFloatTrigger(floats->sleepZFloatTrigger() + 1);
    }
    nextAt = sleepZSecondsAfter(now, random.uniform(kSleepZNextMinimum, kSleepZNextMaximum));
}

} // namespace plumora
