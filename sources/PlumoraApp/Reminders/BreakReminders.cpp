#include "PlumoraApp/Reminders/BreakReminders.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <QTimeZone>

namespace plumora {

BreakReminders::BreakReminders(const Parts& parts) : m_parts(parts)
{
    QObject::connect(&parts.stretch, &StretchReminderSession::phaseChanged, &parts.stretch,
                     [this] { showBubblesOnStage(); });
}

void BreakReminders::seedReminderBaselinesIfNeeded()
{
    if (!m_parts.stretch.hasBaseline())
        m_parts.stretch.setLastReminderAt(m_parts.clock.now());
}

bool BreakReminders::intervalElapsed(const QDateTime& baseline) const
{
    // The distant past: a baseline never seeded is always due.
    return !baseline.isValid() || baseline.msecsTo(m_parts.clock.now()) >= qint64(reminderIntervalSeconds * 1000);
}

bool BreakReminders::stretchReminderDue()
{
    const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
    if (flags.stretchReminders != PlumoraFeatureAvailability::enabled)
        return false;
    if (!intervalElapsed(m_parts.stretch.lastReminderAt()))
        return false;
    // With check-ins on, the automatic reminder only serves an open stretch quest.
    return flags.proactiveCheckins != PlumoraFeatureAvailability::enabled || stretchQuestOpen();
}

bool BreakReminders::stretchQuestOpen()
{
    if (m_parts.settings.featureFlags().quests != PlumoraFeatureAvailability::enabled)
        return false;
    return firstOpenMission(PlumoraV1MissionFeature::stretchNudge).has_value();
}

void BreakReminders::presentStretchConfirmation()
{
    m_parts.stretch.present();
}

void BreakReminders::restartStretchInterval()
{
    m_parts.stretch.setLastReminderAt(m_parts.clock.now());
}

std::optional<QString> BreakReminders::firstOpenMission(PlumoraV1MissionFeature feature)
{
    const PlumoraMissionLedgerState ledger =
        m_parts.userState.resolvedMissionLedgerState(m_parts.clock.now(), QTimeZone::systemTimeZone());
    if (!ledger.dailyMissionSet)
        return std::nullopt;
    for (const PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions) {
        if (mission.feature == feature && !mission.completed)
            return mission.id;
    }
    return std::nullopt;
}

void BreakReminders::showBubblesOnStage()
{
    DesktopStageFacts facts = m_parts.stageState.facts();
    facts.stretchReminderActive = m_parts.stretch.confirming();
    m_parts.stageState.setFacts(facts);
}

} // namespace plumora
