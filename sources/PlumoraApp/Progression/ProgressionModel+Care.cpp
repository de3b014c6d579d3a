// Care: actions within their daily caps, and the alerts that follow every change of a care value,
// from an action or from the decay.
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr qint64 kWarningBelow = 30;
constexpr qint64 kRescueBelow = 5;
constexpr double kWarningRateLimitSeconds = 86400;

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
