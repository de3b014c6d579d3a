#include "PlumoraApp/Progression/CareDecayLoop.h"

#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraAppSupport/UserCalendar.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

// The journey's first month, which decays at half the rate.
constexpr qint64 kTutorialDays = 30;

} // namespace

CareDecayLoop::CareDecayLoop(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_userState(parts.userState), m_diagnostics(parts.diagnostics),
      m_calendar(parts.calendar), m_timer(m_clock)
{
}

void CareDecayLoop::startCareDecayLoop()
{
    QPointer<CareDecayLoop> self(this);
    m_timer.stop();
    tickCareDecay(m_clock.now());
    m_timer.startRepeating(careDecayPeriod, [self] {
        if (self)
            self->tickCareDecay(self->m_clock.now());
    });
}

PlumoraCareDecayPolicy CareDecayLoop::decayPolicy(const QString& userKey, const QDateTime& now) const
{
    return isInTutorialWeek(userKey, now) ? PlumoraCareDecayPolicy{1, 14400}
                                          : PlumoraCareDecayPolicy{1, 7200};
}

void CareDecayLoop::tickCareDecay(const QDateTime& now)
{
    const std::optional<QString> userKey = m_userState.stateUserKey();
    if (!userKey)
        return;
    const PlumoraCareDecayPolicy policy = decayPolicy(*userKey, now);
    std::vector<QString> companionIDs;
    const auto& careByUser = m_userState.careStateByUserKey();
    if (const auto user = careByUser.find(*userKey); user != careByUser.end())
        for (const auto& [companionID, care] : user->second)
            companionIDs.push_back(companionID);
    // The companion the user is with never decays; its clock resumes when it is left.
    const QString active = m_userState.activeProgressionCompanionID();
    for (const QString& companionID : companionIDs)
        if (companionID != active)
            applyDecay(companionID, now, policy);
}

void CareDecayLoop::applyDecay(const QString& companionID, const QDateTime& now,
                               std::optional<PlumoraCareDecayPolicy> policy)
{
    const std::optional<QString> userKey = m_userState.stateUserKey();
    if (!userKey)
        return;
    const PlumoraCareDecayPolicy resolvedPolicy = policy.value_or(decayPolicy(*userKey, now));
    qint64 points = 0;
    qint64 newCare = 0;
    double elapsed = 0;
    std::optional<std::pair<PlumoraCareState, PlumoraCareState>> transition;
    m_userState.updateCompanionCareState(companionID, [&](PlumoraCompanionCareState& state) {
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
    if (m_diagnostics)
        m_diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("care-decay"), QStringLiteral("Applied decay"),
            DiagnosticsMetadata{{QStringLiteral("companionID"), companionID},
                                {QStringLiteral("points"), QString::number(points)},
                                {QStringLiteral("newCare"), QString::number(newCare)},
                                {QStringLiteral("elapsedSec"), QString::number(qint64(elapsed))},
                                {QStringLiteral("tutorial"), isInTutorialWeek(*userKey, now)
                                                                 ? QStringLiteral("true")
                                                                 : QStringLiteral("false")}});
    if (transition)
        Q_EMIT careZoneChanged(companionID, rawValue(transition->first), rawValue(transition->second));
}

bool CareDecayLoop::isInTutorialWeek(const QString& userKey, const QDateTime& now) const
{
    const auto& ledgers = m_userState.missionLedgerStateByUserKey();
    const auto ledger = ledgers.find(userKey);
    if (ledger == ledgers.end() || !ledger->second.tutorialAnchorDate)
        return true;
    const QTimeZone calendar = m_calendar.timeZone();
    const QDate anchorDay = ledger->second.tutorialAnchorDate->toDateTime().toTimeZone(calendar).date();
    const QDate today = now.toTimeZone(calendar).date();
    const qint64 days = anchorDay.isValid() && today.isValid() ? anchorDay.daysTo(today) : 0;
    return days + 1 <= kTutorialDays;
}

} // namespace plumora
