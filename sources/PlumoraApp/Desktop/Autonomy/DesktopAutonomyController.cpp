#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

namespace {
// The "distant past" of the controller's dates: long before anything the clock reports.
QDateTime autonomyDistantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}
} // namespace

DesktopAutonomyController::DesktopAutonomyController(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_lastDirectionChangeAt(autonomyDistantPast()),
      m_directionCommitUntil(autonomyDistantPast()), m_lastSitAt(autonomyDistantPast()),
      m_lastHopAt(autonomyDistantPast()), m_lastMusicDanceAt(autonomyDistantPast()),
      m_lastLandingRecoveryAt(autonomyDistantPast()), m_lastAutonomousPerchAt(autonomyDistantPast()),
      m_notchTransitionStartedAt(parts.clock.now()),
      m_roamingTask(parts.clock, this, QStringLiteral("desktop-roaming"))
{
}

DesktopAutonomyController::~DesktopAutonomyController() = default;

void DesktopAutonomyController::startDesktopRoaming()
{
    if (auto* reminders = m_neighbours.reminders) {
        reminders->seedStretchReminderBaselineIfNeeded();
        reminders->seedWaterReminderBaselineIfNeeded();
    }
    const bool wasRoaming = isRoaming();
    m_roamingTask.start([this](TaskContext context) { return runDesktopRoamingLoop(std::move(context)); });
    if (!wasRoaming)
        Q_EMIT roamingChanged();
}

void DesktopAutonomyController::stopDesktopRoaming()
{
    const bool wasRoaming = isRoaming();
    m_roamingTask.cancel();
    if (wasRoaming)
        Q_EMIT roamingChanged();
}

bool DesktopAutonomyController::isRoaming() const
{
    return m_roamingTask.isRunning() && !m_roamingTask.handle().isCancelled();
}

void DesktopAutonomyController::setDesktopDirectionCommitment(const QDateTime& changedAt,
                                                              const QDateTime& commitUntil)
{
    m_lastDirectionChangeAt = changedAt;
    m_directionCommitUntil = commitUntil;
}

void DesktopAutonomyController::extendDesktopInteractionHold(const QDateTime& until)
{
    const auto& current = m_parts.stage.desktopInteractionHoldUntil();
    if (!current || until > *current)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
}

void DesktopAutonomyController::adjustInPlaceActivityMenuToleranceDepth(int delta)
{
    m_menuToleranceDepth = std::max(0, m_menuToleranceDepth + delta);
}

void DesktopAutonomyController::adjustInPlaceActivityConversationToleranceDepth(int delta)
{
    m_conversationToleranceDepth = std::max(0, m_conversationToleranceDepth + delta);
}

void DesktopAutonomyController::setCreatorActivityFamilyID(const std::optional<QString>& id)
{
    if (published::assignValue(m_creatorFamilyID, id))
        Q_EMIT creatorActivityFamilyIDChanged();
}

void DesktopAutonomyController::setCreatorQueueIsPlaying(bool playing)
{
    if (published::assignValue(m_creatorQueuePlaying, playing))
        Q_EMIT creatorQueueIsPlayingChanged();
}

void DesktopAutonomyController::setCreatorTriggerDelaySeconds(double seconds)
{
    if (published::assignValue(m_creatorTriggerDelay, seconds))
        Q_EMIT creatorTriggerDelaySecondsChanged();
}

void DesktopAutonomyController::setCreatorTriggerCountdownIsActive(bool active)
{
    if (published::assignValue(m_creatorCountdownActive, active))
        Q_EMIT creatorTriggerCountdownIsActiveChanged();
}

void DesktopAutonomyController::setNotchPresenceState(NotchPresenceState state)
{
    if (published::assignValue(m_notchPresence, state))
        Q_EMIT notchPresenceStateChanged();
}

void DesktopAutonomyController::setNotchInteractionShoulder(NotchShoulder shoulder)
{
    if (published::assignValue(m_notchShoulder, shoulder))
        Q_EMIT notchInteractionShoulderChanged();
}

void DesktopAutonomyController::restartNotchPresenceTransition()
{
    if (published::assignValue(m_notchTransitionStartedAt, m_parts.clock.now()))
        Q_EMIT notchPresenceTransitionStartedAtChanged();
}

} // namespace plumora
