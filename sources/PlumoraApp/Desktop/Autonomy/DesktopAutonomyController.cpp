#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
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
      m_gates({.stage = parts.stage,
               .scene = parts.scene,
               .chat = parts.chat,
               .speech = parts.speech,
               .menu = parts.menu,
               .neighbours = m_neighbours,
               .speechPlayback = parts.speechPlayback}),
      m_notchPresence({.clock = parts.clock,
                       .random = parts.random,
                       .scene = parts.scene,
                       .chat = parts.chat,
                       .speech = parts.speech,
                       .stage = parts.stage,
                       .gates = m_gates,
                       .notchRest = m_notchRest}),
      m_rest({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .chat = parts.chat,
              .speech = parts.speech,
              .stage = parts.stage,
              .responses = parts.responses,
              .notchPresence = m_notchPresence,
              .neighbours = m_neighbours,
              .notchRest = m_notchRest}),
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

QDateTime DesktopAutonomyController::desktopLastLandingRecoveryAt() const
{
    return m_parts.landings.lastLandingRecoveryAt().value_or(autonomyDistantPast());
}

QDateTime DesktopAutonomyController::desktopLastAutonomousPerchAt() const
{
    const DesktopSnapPerchController* perch = m_neighbours.perch;
    return perch ? perch->desktopLastAutonomousPerchAt().value_or(autonomyDistantPast())
                 : autonomyDistantPast();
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

} // namespace plumora
