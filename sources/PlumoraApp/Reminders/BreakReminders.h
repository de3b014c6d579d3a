#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientReminders.h"
#include "PlumoraApp/Reminders/StretchReminderSession.h"

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

namespace plumora {

class AppSettingsModel;
class Clock;
class DesktopCompanionStageState;
class UserStateModel;

// The break reminders autonomy's ambient step asks for: the stretch reminder's due test and
// its confirmation bubble, whose phase this writes into the stage's facts. Main thread.
class BreakReminders : public DesktopAmbientReminders
{
public:
    static constexpr double reminderIntervalSeconds = 10'800;

    // All outlive it.
    struct Parts
    {
        Clock& clock;
        const AppSettingsModel& settings;
        UserStateModel& userState;
        DesktopCompanionStageState& stageState;
        StretchReminderSession& stretch;
    };
    explicit BreakReminders(const Parts& parts);

    void seedReminderBaselinesIfNeeded() override;
    bool stretchReminderDue() override;
    bool stretchQuestOpen() override;
    void presentStretchConfirmation() override;
    void restartStretchInterval() override;

private:
    // Today's missions of `feature` that are still open, in the daily set's order.
    std::optional<QString> firstOpenMission(PlumoraV1MissionFeature feature);
    bool intervalElapsed(const QDateTime& baseline) const;
    void showBubblesOnStage();

    Parts m_parts;
};

} // namespace plumora
