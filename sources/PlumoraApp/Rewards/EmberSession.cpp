#include "PlumoraApp/Rewards/EmberSession.h"

#include "PlumoraApp/Rewards/EmberDays.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

#include <algorithm>

namespace plumora {

namespace {
const QString kEmberCategory = QStringLiteral("ember");
}

EmberSession::Chest EmberSession::chest(qint64 milestone)
{
    switch (milestone) {
    case 3:
        return {25, 0};
    case 7:
        return {50, 2};
    case 14:
        return {75, 2};
    case 30:
        return {150, 0};
    case 50:
        return {200, 2};
    case 100:
        return {500, 0};
    case 365:
        return {1000, 0};
    default:
        return {};
    }
}

EmberSession::EmberSession(Parts parts, QObject* parent)
    : QObject(parent), m_context(parts.context), m_grants(parts.grants),
      m_store(parts.context.defaults, RewardsKeys::emberState), m_statesByUserKey(m_store.load())
{
}

void EmberSession::setActiveState(const PlumoraEmberState& state)
{
    if (state == m_activeState)
        return;
    m_activeState = state;
    Q_EMIT activeStateChanged();
}

std::optional<PlumoraEmberState> EmberSession::activeUserEmberState() const
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return std::nullopt;
    const auto found = m_statesByUserKey.find(*key);
    if (found == m_statesByUserKey.end())
        return std::nullopt;
    return found->second;
}

void EmberSession::setActiveUserEmberState(const std::optional<PlumoraEmberState>& state)
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!m_context.enabled(&PlumoraFeatureFlags::emberStreak) || !key || !state)
        return;
    m_statesByUserKey[*key] = *state;
    setActiveState(*state);
    m_projectionUserKey = key;
    persist();
}

bool EmberSession::changesAllowed() const
{
    return m_context.enabled(&PlumoraFeatureFlags::emberStreak) && m_context.stateUserKey().has_value();
}

void EmberSession::reconcile(const QDateTime& now)
{
    if (!changesAllowed())
        return;
    const QString key = *m_context.stateUserKey();
    hydrateActiveState(key);
    settleMissedDays(m_context.localDayKey(now), key);
}

void EmberSession::setPendingWarmLine(std::optional<PlumoraEmberState::WarmLine> line)
{
    if (!changesAllowed())
        return;
    const QString key = *m_context.stateUserKey();
    hydrateActiveState(key);
    PlumoraEmberState next = m_activeState;
    next.pendingWarmLine = line;
    setActiveState(next);
    storeActiveState(key);
}

void EmberSession::noteDailyMissionClaimed(const QDateTime& now)
{
    if (!changesAllowed())
        return;
    const QString key = *m_context.stateUserKey();
    hydrateActiveState(key);
    const QString today = m_context.localDayKey(now);
    settleMissedDays(today, key);
    if (m_activeState.lastActiveLocalDay == today)
        return;

    PlumoraEmberState next = m_activeState;
    next.streakCount += 1;
    next.lastActiveLocalDay = today;
    const qint64 streak = next.streakCount;
    const bool milestone = std::find(milestones.begin(), milestones.end(), streak) != milestones.end();
    const bool reached = milestone && !next.claimedMilestones.contains(streak);
    if (reached) {
        next.claimedMilestones.insert(streak);
        if (streak == 30)
            next.cozyCap = 3;
        next.cozyDays = next.cozyCap;
    }
    setActiveState(next);
    // Stored before the chest goes out, so whatever the grant's application reads sees the
    // streak that earned it.
    storeActiveState(key);
    if (reached) {
        enqueueMilestoneChest(streak, today);
        m_context.record(kEmberCategory, QStringLiteral("ember_milestone_reached"),
                         {{QStringLiteral("milestone"), QString::number(streak)}});
    }
}

void EmberSession::devBackdateLastActiveDay(const QDateTime& now)
{
    std::optional<PlumoraEmberState> state = activeUserEmberState();
    if (!state)
        return;
    const std::optional<QString> before = EmberDays::dayBefore(m_context.localDayKey(now));
    if (!before)
        return;
    state->lastActiveLocalDay = *before;
    setActiveUserEmberState(state);
}

void EmberSession::devSetStreak(qint64 streak, const QDateTime& now)
{
    PlumoraEmberState state = activeUserEmberState().value_or(PlumoraEmberState::fresh());
    state.streakCount = streak;
    state.lastActiveLocalDay = EmberDays::dayBefore(m_context.localDayKey(now));
    std::erase_if(state.claimedMilestones, [streak](qint64 milestone) { return milestone > streak; });
    setActiveUserEmberState(state);
}

void EmberSession::resetForSignOut()
{
    setActiveState(PlumoraEmberState::fresh());
    m_projectionUserKey.reset();
}

void EmberSession::hydrateActiveState(const QString& key)
{
    if (m_projectionUserKey == key)
        return;
    const auto found = m_statesByUserKey.find(key);
    setActiveState(found == m_statesByUserKey.end() ? PlumoraEmberState::fresh() : found->second);
    m_projectionUserKey = key;
}

void EmberSession::settleMissedDays(const QString& today, const QString& key)
{
    if (!m_activeState.lastActiveLocalDay)
        return;
    const qint64 diff = EmberDays::localDayDiff(*m_activeState.lastActiveLocalDay, today);
    if (diff <= 1)
        return;
    const qint64 missed = diff - 1;
    PlumoraEmberState next = m_activeState;
    if (next.cozyDays < missed) {
        next.streakCount = 0;
        next.lastActiveLocalDay.reset();
        next.pendingWarmLine = PlumoraEmberState::WarmLine::resetToDayOne;
        m_context.record(kEmberCategory, QStringLiteral("ember_streak_reset"),
                         {{QStringLiteral("missed"), QString::number(missed)}});
    } else {
        next.cozyDays -= missed;
        next.lastActiveLocalDay = EmberDays::dayBefore(today);
        next.pendingWarmLine = PlumoraEmberState::WarmLine::keptWarm;
        m_context.record(kEmberCategory, QStringLiteral("ember_cozy_day_spent"),
                         {{QStringLiteral("missed"), QString::number(missed)},
                          {QStringLiteral("cozy_remaining"), QString::number(next.cozyDays)}});
    }
    setActiveState(next);
    storeActiveState(key);
}

void EmberSession::enqueueMilestoneChest(qint64 milestone, const QString& localDay)
{
    Chest reward = chest(milestone);
    if (!m_context.enabled(&PlumoraFeatureFlags::accessoryParts))
        reward.parts = 0;
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return;
    PlumoraPendingGrant grant{.idempotencyKey =
                                  QStringLiteral("ember_milestone|") + QString::number(milestone),
                              .event = PlumoraPendingGrant::Event::emberMilestone,
                              .localDay = localDay,
                              .createdAt = ReferenceDate(m_context.now()),
                              .tokenDelta = reward.tokens,
                              .revealPending = true,
                              .status = PlumoraPendingGrant::Status::pending};
    if (reward.parts > 0)
        grant.partDelta = PlumoraPendingGrant::PartDelta{.accessoryID = m_grants.nextEarnedPartAccessoryID(),
                                                         .count = reward.parts,
                                                         .completesTarget = false};
    m_grants.submit(grant, *key);
}

void EmberSession::storeActiveState(const QString& key)
{
    m_statesByUserKey[key] = m_activeState;
    persist();
}

void EmberSession::persist()
{
    m_store.write(m_statesByUserKey);
}

} // namespace plumora
