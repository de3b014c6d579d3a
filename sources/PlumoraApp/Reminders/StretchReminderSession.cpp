#include "PlumoraApp/Reminders/StretchReminderSession.h"

#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"

namespace plumora {

StretchReminderSession::StretchReminderSession(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_progression(parts.progression),
      m_autoDismiss(parts.clock, this, QStringLiteral("stretch reminder auto-dismiss"))
{
}

StretchReminderSession::~StretchReminderSession() = default;

void StretchReminderSession::present()
{
    const quint64 generation = ++m_generation;
    setPhase(Phase::confirming);
    m_autoDismiss.start([this, generation](TaskContext context) -> QCoro::Task<> {
        // A cancelled wait is a newer presentation or a reset, which the generation tells.
        co_await context.sleepTolerant(seconds(autoDismissSeconds));
        if (m_generation == generation && m_phase != Phase::idle)
            setPhase(Phase::idle);
    });
}

void StretchReminderSession::confirm()
{
    if (m_phase != Phase::confirming)
        return;
    m_progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::stretchNudgePlayed));
    reset();
}

void StretchReminderSession::reset()
{
    ++m_generation;
    m_autoDismiss.cancel();
    setPhase(Phase::idle);
}

void StretchReminderSession::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

} // namespace plumora
