#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// The first Z floats a little after the companion dozes off, then they come irregularly.
constexpr double kSleepZFirstMinimum = 1.5;
constexpr double kSleepZFirstMaximum = 3;
constexpr double kSleepZNextMinimum = 3.5;
constexpr double kSleepZNextMaximum = 8;

QDateTime sleepTalkSecondsAfter(const QDateTime& start, double seconds)
{
    return start.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

void DesktopAutonomyController::countSleepZFloat(std::optional<QDateTime>& nextAt, bool notch)
{
    const QDateTime now = m_parts.clock.now();
    if (!nextAt) {
        nextAt = sleepTalkSecondsAfter(now, m_parts.random.uniform(kSleepZFirstMinimum, kSleepZFirstMaximum));
        return;
    }
    if (now < *nextAt)
        return;
    if (ProgressionDisplayModel* floats = m_notchRest.floats) {
        if (notch)
            floats->setNotchSleepZFloatTrigger(floats->notchSleepZFloatTrigger() + 1);
        else
            floats->setSleepZFloatTrigger(floats->sleepZFloatTrigger() + 1);
    }
    nextAt = sleepTalkSecondsAfter(now, m_parts.random.uniform(kSleepZNextMinimum, kSleepZNextMaximum));
}

void DesktopAutonomyController::applyNotchSleepPresence(bool syncPlayback)
{
    const SleepCommentaryCycleState step = PlumoraSleepPresenceCopy::nextNotchSleepCycle(
        m_notchPresenceMessage, m_lastNotchSleepCommentary, m_notchSleepCommentaryVisibleUntil,
        m_notchSleepCommentaryNextShowAt, m_parts.clock.now(), m_parts.random);
    m_lastNotchSleepCommentary = step.lastMessage;
    m_notchSleepCommentaryVisibleUntil = step.visibleUntil;
    m_notchSleepCommentaryNextShowAt = step.nextShowAt;
    setNotchPresence(NotchPresenceState::crown, step.message, syncPlayback, false, std::nullopt, false);
    countSleepZFloat(m_notchSleepZFloatNextAt, true);
}

void DesktopAutonomyController::applyDesktopSleepCommentaryCycle()
{
    const SleepCommentaryCycleState step = PlumoraSleepPresenceCopy::nextDesktopSleepCycle(
        m_parts.stage.desktopPresenceMessage(), m_lastDesktopSleepCommentary,
        m_desktopSleepCommentaryVisibleUntil, m_desktopSleepCommentaryNextShowAt, m_parts.clock.now(),
        m_parts.random);
    m_lastDesktopSleepCommentary = step.lastMessage;
    m_desktopSleepCommentaryVisibleUntil = step.visibleUntil;
    m_desktopSleepCommentaryNextShowAt = step.nextShowAt;
    m_parts.stage.setDesktopPresenceMessage(step.message);
    countSleepZFloat(m_desktopSleepZFloatNextAt, false);
}

void DesktopAutonomyController::clearNotchSleepCommentaryCycle()
{
    m_lastNotchSleepCommentary.reset();
    m_notchSleepCommentaryVisibleUntil.reset();
    m_notchSleepCommentaryNextShowAt.reset();
    m_notchSleepZFloatNextAt.reset();
}

void DesktopAutonomyController::clearDesktopSleepCommentaryCycle()
{
    m_lastDesktopSleepCommentary.reset();
    m_desktopSleepCommentaryVisibleUntil.reset();
    m_desktopSleepCommentaryNextShowAt.reset();
    m_desktopSleepZFloatNextAt.reset();
}

double DesktopAutonomyController::nextNotchSleepPresenceRefreshDelay(const QDateTime& referenceDate) const
{
    if (m_notchSleepCommentaryVisibleUntil &&
        PlumoraSleepPresenceCopy::isSleepSound(m_notchPresenceMessage) &&
        *m_notchSleepCommentaryVisibleUntil > referenceDate)
        return std::clamp(secondsBetween(referenceDate, *m_notchSleepCommentaryVisibleUntil), 0.25, 0.75);
    if (m_notchSleepCommentaryNextShowAt && *m_notchSleepCommentaryNextShowAt > referenceDate)
        return std::clamp(secondsBetween(referenceDate, *m_notchSleepCommentaryNextShowAt), 1.0, 5.0);
    return 0.25;
}

} // namespace plumora
