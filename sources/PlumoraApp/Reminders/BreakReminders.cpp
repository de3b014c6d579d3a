#include "PlumoraApp/Reminders/BreakReminders.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

#include <QTimeZone>

namespace plumora {

BreakReminders::BreakReminders(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

void BreakReminders::seedReminderBaselinesIfNeeded()
{
    if (!m_parts.stretch.hasBaseline())
        m_parts.stretch.setLastReminderAt(m_parts.clock.now());
    if (!m_parts.water.hasBaseline())
        m_parts.water.setLastReminderAt(m_parts.clock.now());
}

bool BreakReminders::intervalElapsed(const QDateTime& baseline) const
{
    // The distant past: a baseline never seeded is always due.
    return !baseline.isValid() ||
           baseline.msecsTo(m_parts.clock.now()) >= qint64(reminderIntervalSeconds * 1000);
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

void BreakReminders::maybePresentWaterReminder()
{
    if (m_parts.settings.featureFlags().quests != PlumoraFeatureAvailability::enabled)
        return;
    if (!intervalElapsed(m_parts.water.lastReminderAt()) || m_parts.water.confirming())
        return;
    // Without an open water mission the baseline stays, so the reminder comes once there is one.
    if (const std::optional<QString> mission = firstOpenMission(PlumoraV1MissionFeature::waterBreak))
        presentWaterReminder(*mission);
}

void BreakReminders::maybeDetectScreenBreak()
{
    if (m_parts.inputIdle.secondsSinceLastInput() < screenBreakIdleSeconds)
        return;
    if (m_parts.settings.featureFlags().quests != PlumoraFeatureAvailability::enabled)
        return;
    if (!firstOpenMission(PlumoraV1MissionFeature::screenBreak))
        return;
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::screenBreakDetected));
}

void BreakReminders::devTriggerWaterReminder()
{
    const QString name = m_parts.chat.companionName();
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop) {
        m_parts.status.setStatusMessage(QStringLiteral("Move ") + name +
                                        QStringLiteral(" to the desktop to preview the water break"));
        return;
    }
    presentWaterReminder(firstOpenMission(PlumoraV1MissionFeature::waterBreak)
                             .value_or(QString::fromLatin1(previewWaterMissionID)));
}

void BreakReminders::presentWaterReminder(const QString& missionID)
{
    m_parts.water.setLastReminderAt(m_parts.clock.now());
    m_parts.water.present(missionID);
    m_parts.status.setStatusMessage(m_parts.chat.companionName() +
                                    QStringLiteral(" suggested a water break"));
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

} // namespace plumora
