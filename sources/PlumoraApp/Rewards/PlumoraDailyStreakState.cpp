#include "PlumoraApp/Rewards/PlumoraDailyStreakState.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

namespace plumora {

PlumoraDailyStreakState PlumoraDailyStreakState::resolved(const QDateTime& now,
                                                          const QTimeZone& calendar) const
{
    const QString today = PlumoraMissionLedgerState::localDayKey(now, calendar);
    if (lastActiveLocalDayKey == today)
        return *this;
    const QDateTime dayBefore = now.toTimeZone(calendar).addDays(-1);
    const QString yesterday =
        PlumoraMissionLedgerState::localDayKey(dayBefore.isValid() ? dayBefore : now, calendar);
    const qint64 next = lastActiveLocalDayKey == yesterday ? count + 1 : 1;
    return {.count = next, .lastActiveLocalDayKey = today};
}

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraDailyStreakState);

} // namespace plumora
