#include "PlumoraCore/Behavior/BehaviorArchetype.h"

namespace plumora::TimeOfDayPhases {

TimeOfDayPhase resolve(const QDateTime& date)
{
    const int hour = date.toLocalTime().time().hour();
    if (hour >= 5 && hour <= 10)
        return TimeOfDayPhase::morning;
    if (hour >= 11 && hour <= 16)
        return TimeOfDayPhase::midday;
    if (hour >= 17 && hour <= 21)
        return TimeOfDayPhase::evening;
    return TimeOfDayPhase::night;
}

} // namespace plumora::TimeOfDayPhases
