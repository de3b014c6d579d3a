#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientReminders.h"
#include "PlumoraApp/Reminders/StretchReminderSession.h"
#include "PlumoraApp/Reminders/WaterReminderSession.h"

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class CompanionSceneModel;
class DesktopChatModel;
class InputIdleSource;
class ProgressionModel;
class Clock;
class UserStateModel;

// The break reminders autonomy's roaming loop asks for: the stretch reminder's due test and its
// confirmation bubble, the water reminder for today's open water mission, and the screen break credited while
// the user is away. Main thread.
class BreakReminders : public QObject, public DesktopAmbientReminders
{
    Q_OBJECT

public:
    static constexpr double reminderIntervalSeconds = 10'800;
    static constexpr double screenBreakIdleSeconds = 300;

    // All outlive it.
    struct Parts
    {
        Clock& clock;
        const AppSettingsModel& settings;
        UserStateModel& userState;
        AppStatusModel& status;
        const DesktopChatModel& chat;
        const CompanionSceneModel& scene;
        StretchReminderSession& stretch;
        WaterReminderSession& water;
        InputIdleSource& inputIdle;
        ProgressionModel& progression;
    };
    explicit BreakReminders(const Parts& parts, QObject* parent = nullptr);

    void seedReminderBaselinesIfNeeded() override;
    bool stretchReminderDue() override;
    bool stretchQuestOpen() override;
    void presentStretchConfirmation() override;
    void restartStretchInterval() override;
    void maybePresentWaterReminder() override;
    void maybeDetectScreenBreak() override;
    // The developer's preview: the bubble for today's open water mission, or for a made-up one.
    Q_INVOKABLE void devTriggerWaterReminder();

    static constexpr auto previewWaterMissionID = "preview-water";

private:
    // Today's missions of `feature` that are still open, in the daily set's order.
    std::optional<QString> firstOpenMission(PlumoraV1MissionFeature feature);
    bool intervalElapsed(const QDateTime& baseline) const;
    void presentWaterReminder(const QString& missionID);

    Parts m_parts;
};

} // namespace plumora
