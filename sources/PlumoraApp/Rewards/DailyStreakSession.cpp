#include "PlumoraApp/Rewards/DailyStreakSession.h"

#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/UserCalendar.h"

namespace plumora {

DailyStreakSession::DailyStreakSession(const RewardsContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_store(context.defaults, RewardsKeys::dailyStreakState),
      m_stateByUserKey(m_store.load())
{
    // What the views read is the current user's entry.
    connect(&context.userState, &UserStateModel::stateUserKeyChanged, this,
            &DailyStreakSession::stateByUserKeyChanged);
}

void DailyStreakSession::recordAppActive(const QDateTime& now)
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return;
    const PlumoraDailyStreakState current = storedState().value_or(PlumoraDailyStreakState{});
    const PlumoraDailyStreakState next = current.resolved(now, m_context.calendar.timeZone());
    if (next == current)
        return;
    m_stateByUserKey[*key] = next;
    m_store.write(m_stateByUserKey);
    Q_EMIT stateByUserKeyChanged();
}

qint64 DailyStreakSession::count() const
{
    const std::optional<PlumoraDailyStreakState> state = storedState();
    return state ? state->count : 0;
}

bool DailyStreakSession::isTodayRecorded() const
{
    const std::optional<PlumoraDailyStreakState> state = storedState();
    return state && state->lastActiveLocalDayKey == m_context.localDayKey(m_context.now());
}

std::optional<PlumoraDailyStreakState> DailyStreakSession::storedState() const
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return std::nullopt;
    const auto found = m_stateByUserKey.find(*key);
    if (found == m_stateByUserKey.end())
        return std::nullopt;
    return found->second;
}

} // namespace plumora
