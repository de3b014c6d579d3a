#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

DesktopCreatorRun::DesktopCreatorRun(DesktopAutonomyGates& gates, QObject* parent)
    : QObject(parent), m_gates(gates)
{
}

void DesktopCreatorRun::setCreatorActivityFamilyID(const std::optional<QString>& id)
{
    if (published::assignValue(m_familyID, id))
        Q_EMIT creatorActivityFamilyIDChanged();
}

void DesktopCreatorRun::setCreatorQueueIsPlaying(bool playing)
{
    if (published::assignValue(m_queuePlaying, playing))
        Q_EMIT creatorQueueIsPlayingChanged();
}

void DesktopCreatorRun::setCreatorTriggerDelaySeconds(double seconds)
{
    if (published::assignValue(m_triggerDelay, seconds))
        Q_EMIT creatorTriggerDelaySecondsChanged();
}

void DesktopCreatorRun::setCreatorTriggerCountdownIsActive(bool active)
{
    if (published::assignValue(m_countdownActive, active))
        Q_EMIT creatorTriggerCountdownIsActiveChanged();
}

void DesktopCreatorRun::dropCreatorQueue()
{
    m_queueTask.cancel();
    m_queueTask = {};
    setCreatorQueueIsPlaying(false);
}

void DesktopCreatorRun::stop()
{
    dropCreatorQueue();
    m_gates.setCreatorActivitySequenceID(std::nullopt);
    setCreatorActivityFamilyID(std::nullopt);
}

bool DesktopCreatorRun::releaseIfOwningMotion()
{
    if (!m_gates.creatorRunOwnsMotion())
        return false;
    stop();
    return true;
}

} // namespace plumora
