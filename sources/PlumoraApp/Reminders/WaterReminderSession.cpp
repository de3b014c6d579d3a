#include "PlumoraApp/Reminders/WaterReminderSession.h"

#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"

namespace plumora {

WaterReminderSession::WaterReminderSession(Parts parts, QObject* parent)
    : QObject(parent), m_progression(parts.progression),
      m_autoDismiss(parts.clock, this, QStringLiteral("water reminder auto-dismiss"))
{
}

WaterReminderSession::~WaterReminderSession() = default;

void WaterReminderSession::present(const QString& missionID)
{
    const quint64 generation = ++m_generation;
    setMission(missionID);
    m_autoDismiss.start([this, generation](TaskContext context) -> QCoro::Task<> {
        // A cancelled wait is a newer presentation or a reset, which the generation tells.
        co_await context.sleepTolerant(seconds(autoDismissSeconds));
        if (m_generation == generation)
            setMission(std::nullopt);
    });
}

void WaterReminderSession::confirm()
{
    if (!m_missionID)
        return;
    // A preview's made-up ID matches no mission and completes nothing.
    m_progression.recordMissionEvent(PlumoraMissionEvent::selfConfirmed(*m_missionID));
    reset();
}

void WaterReminderSession::reset()
{
    ++m_generation;
    m_autoDismiss.cancel();
    setMission(std::nullopt);
}

void WaterReminderSession::setMission(const std::optional<QString>& missionID)
{
    if (m_missionID == missionID)
        return;
    m_missionID = missionID;
    Q_EMIT phaseChanged();
}

} // namespace plumora
