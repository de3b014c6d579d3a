// Care: actions within their daily caps, the decay of the companions the user is not with, and
// the alerts that follow every change of a care value.
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

constexpr qint64 kWarningBelow = 30;
constexpr qint64 kRescueBelow = 5;
constexpr double kWarningRateLimitSeconds = 86400;
constexpr qint64 kTutorialDays = 30;

} // namespace

void ProgressionModel::applyCareAction(PlumoraCareAction action, qint64 units, const QString& companionID,
                                       const QDateTime& now, const QTimeZone& calendar)
{
    const PlumoraCareGainRule& rule = PlumoraV1CareContract::gainRule(action);
    qint64 gain = 0;
    m_context.userState.updateCompanionCareState(companionID, [&](PlumoraCompanionCareState& state) {
        const QString dayPrefix = PlumoraMissionLedgerState::localDayKey(now, calendar) + u'|';
        // Yesterday's usage goes with the first action of a new day, even one that gains nothing.
        std::erase_if(state.dailyActionUsageByDay,
                      [&dayPrefix](const auto& entry) { return !entry.first.startsWith(dayPrefix); });
        if (rule.bypassesDailyCap) {
            gain = rule.pointsPerUnit * units;
        } else {
            const QString key = dayPrefix + rawValue(action);
            const qint64 used =
                state.dailyActionUsageByDay.contains(key) ? state.dailyActionUsageByDay[key] : 0;
            gain = std::min(std::max<qint64>(rule.dailyCap - used, 0), rule.pointsPerUnit * units);
            if (gain > 0)
                state.dailyActionUsageByDay[key] = used + gain;
        }
        if (gain > 0)
            state.care = std::min<qint64>(state.care + gain, 100);
    });
    // A capped action that gained nothing earns no XP; the award reads the raised care.
    const std::optional<qint64> xp = PlumoraV1XPContract::directInteractionXP(action);
    if (gain > 0 && xp && *xp > 0)
        awardXP(*xp, companionID);
}

void ProgressionModel::applyCareActionToActiveCompanion(PlumoraCareAction action, qint64 units)
{
    applyCareAction(action, units, m_context.userState.activeProgressionCompanionID(), m_context.clock.now(),
                    m_context.calendar());
}

void ProgressionModel::startCareDecayLoop()
{
    QPointer<ProgressionModel> self(this);
    m_careDecayTimer.stop();
    tickCareDecay(m_context.clock.now());
    m_careDecayTimer.startRepeating(careDecayPeriod, [self] {
        if (self)
            self->tickCareDecay(self->m_context.clock.now());
    });
}

PlumoraCareDecayPolicy ProgressionModel::decayPolicy(const QString& userKey, const QDateTime& now) const
{
    return isInTutorialWeek(userKey, now) ? PlumoraCareDecayPolicy{1, 14400}
                                          : PlumoraCareDecayPolicy{1, 7200};
}

void ProgressionModel::tickCareDecay(const QDateTime& now)
{
    const std::optional<QString> userKey = m_context.userState.stateUserKey();
    if (!userKey)
        return;
    const PlumoraCareDecayPolicy policy = decayPolicy(*userKey, now);
    std::vector<QString> companionIDs;
    const auto& careByUser = m_context.userState.careStateByUserKey();
    if (const auto user = careByUser.find(*userKey); user != careByUser.end())
        for (const auto& [companionID, care] : user->second)
            companionIDs.push_back(companionID);
    // The companion the user is with never decays; its clock resumes when it is left.
    const QString active = m_context.userState.activeProgressionCompanionID();
    for (const QString& companionID : companionIDs)
        if (companionID != active)
            applyDecay(companionID, now, policy);
}

void ProgressionModel::applyDecay(const QString& companionID, const QDateTime& now,
                                  std::optional<PlumoraCareDecayPolicy> policy)
{
    const std::optional<QString> userKey = m_context.userState.stateUserKey();
    if (!userKey)
        return;
    const PlumoraCareDecayPolicy resolvedPolicy = policy.value_or(decayPolicy(*userKey, now));
    qint64 points = 0;
    qint64 newCare = 0;
    double elapsed = 0;
    std::optional<std::pair<PlumoraCareState, PlumoraCareState>> transition;
    m_context.userState.updateCompanionCareState(companionID, [&](PlumoraCompanionCareState& state) {
        if (!state.lastDecayTickAt) {
            state.lastDecayTickAt = ReferenceDate(now);
            return;
        }
        const double last = state.lastDecayTickAt->secondsSinceReference();
        elapsed = ReferenceDate(now).secondsSinceReference() - last;
        if (elapsed <= 0)
            return;
        const PlumoraCareDecayApplication application =
            PlumoraV1CareContract::decayApplication(elapsed, resolvedPolicy);
        if (application.points < 1)
            return;
        points = application.points;
        const PlumoraCareState oldZone = PlumoraCareStates::fromCare(state.care);
        newCare = std::max<qint64>(state.care - points, 0);
        state.care = newCare;
        // Only whole intervals are taken; the rest counts towards the next point.
        state.lastDecayTickAt = ReferenceDate::fromSecondsSinceReference(last + application.consumedSeconds);
        const PlumoraCareState newZone = PlumoraCareStates::fromCare(newCare);
        if (newZone != oldZone)
            transition = std::pair{oldZone, newZone};
    });
    if (points < 1)
        return;
    record(QStringLiteral("care-decay"), QStringLiteral("Applied decay"),
           {{QStringLiteral("companionID"), companionID},
            {QStringLiteral("points"), QString::number(points)},
            {QStringLiteral("newCare"), QString::number(newCare)},
            {QStringLiteral("elapsedSec"), QString::number(qint64(elapsed))},
            {QStringLiteral("tutorial"),
             isInTutorialWeek(*userKey, now) ? QStringLiteral("true") : QStringLiteral("false")}});
    if (transition)
        Q_EMIT careZoneChanged(companionID, rawValue(transition->first), rawValue(transition->second));
}

bool ProgressionModel::isInTutorialWeek(const QString& userKey, const QDateTime& now) const
{
    const auto& ledgers = m_context.userState.missionLedgerStateByUserKey();
    const auto ledger = ledgers.find(userKey);
    if (ledger == ledgers.end() || !ledger->second.tutorialAnchorDate)
        return true;
    const QTimeZone calendar = m_context.calendar();
    const QDate anchorDay = ledger->second.tutorialAnchorDate->toDateTime().toTimeZone(calendar).date();
    const QDate today = now.toTimeZone(calendar).date();
    const qint64 days = anchorDay.isValid() && today.isValid() ? anchorDay.daysTo(today) : 0;
    return days + 1 <= kTutorialDays;
}

void ProgressionModel::observeCareChange(const QString& companionID, qint64 oldCare, qint64 newCare)
{
    UserStateModel& state = m_context.userState;
    const auto withoutRescue = [&state, &companionID] {
        std::set<QString> rescue = state.companionsAwaitingRescue();
        if (rescue.erase(companionID) > 0)
            state.setCompanionsAwaitingRescue(rescue);
    };
    if (newCare >= kWarningBelow) {
        if (oldCare >= kWarningBelow)
            return;
        // Out of the warning range: the next drop warns again at once.
        ByCompanionID<ReferenceDate> stamps = state.careWarningLastSentByCompanionID();
        if (stamps.erase(companionID) > 0) {
            state.setCareWarningLastSentByCompanionID(stamps);
            state.persistCareWarningLastSent();
        }
        if (oldCare < kRescueBelow)
            withoutRescue();
        return;
    }
    if (oldCare >= kWarningBelow)
        dispatchCareWarningNotificationIfNeeded(companionID, newCare);
    if (newCare < kRescueBelow && oldCare >= kRescueBelow) {
        std::set<QString> rescue = state.companionsAwaitingRescue();
        rescue.insert(companionID);
        state.setCompanionsAwaitingRescue(rescue);
        m_context.status.setStatusMessage(
            displayName(companionID) +
            QStringLiteral(" is feeling alone — your friends have been notified."));
        record(QStringLiteral("care-alert"), QStringLiteral("Companion entered friend-rescue threshold"),
               {{QStringLiteral("companionID"), companionID},
                {QStringLiteral("newCare"), QString::number(newCare)}});
    } else if (newCare >= kRescueBelow && oldCare < kRescueBelow) {
        withoutRescue();
    }
}

void ProgressionModel::dispatchCareWarningNotificationIfNeeded(const QString& companionID, qint64 currentCare)
{
    UserStateModel& state = m_context.userState;
    const QDateTime now = m_context.clock.now();
    ByCompanionID<ReferenceDate> stamps = state.careWarningLastSentByCompanionID();
    if (const auto sent = stamps.find(companionID); sent != stamps.end()) {
        // A stamp in the future blocks too.
        const double since =
            ReferenceDate(now).secondsSinceReference() - sent->second.secondsSinceReference();
        if (since < kWarningRateLimitSeconds)
            return;
    }
    // Stamped before delivery: a lost notification is not tried again within the day.
    stamps[companionID] = ReferenceDate(now);
    state.setCareWarningLastSentByCompanionID(stamps);
    state.persistCareWarningLastSent();
    Q_EMIT careWarningDue(
        QString::fromLatin1(careWarningIdentifierPrefix) + companionID, QString::fromLatin1(careWarningTitle),
        displayName(companionID) + QStringLiteral(" is feeling neglected. Drop in to feed or pat."));
    record(QStringLiteral("care-alert"), QStringLiteral("User warning notification dispatched"),
           {{QStringLiteral("companionID"), companionID},
            {QStringLiteral("newCare"), QString::number(currentCare)}});
}

} // namespace plumora
