#pragma once

#include "PlumoraApp/Tools/AppLauncherAdapter.h"
#include "PlumoraApp/Tools/BrowserActionAdapter.h"
#include "PlumoraApp/Tools/CalendarToolAdapter.h"
#include "PlumoraApp/Tools/ClientToolCatalog.h"
#include "PlumoraApp/Tools/CompanionPerformAdapter.h"
#include "PlumoraApp/Tools/JobReminderToolAdapter.h"
#include "PlumoraApp/Tools/MusicControlAdapter.h"
#include "PlumoraApp/Tools/NotificationSchedule.h"
#include "PlumoraApp/Tools/NotificationToolAdapter.h"
#include "PlumoraApp/Tools/ReminderToolAdapter.h"
#include "PlumoraApp/Tools/ToolConsent.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class CompanionConversationService;
class CompanionReactionPerformance;
class CompanionSceneModel;
class DesktopBrainLocomotion;
class DesktopLocomotionRequestAutonomy;
class JobReminderSession;
class PlacementModel;
class ScreenContextCapture;

// The desktop tools the chat model may call, and the catalog the conversation declares them
// from.
class ToolsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        // Declares the tools to the model and runs the screen question.
        CompanionConversationService& conversation;
        // None where the program has no screen capture.
        ScreenContextCapture* screenCapture;
        // Where the tools leave the companion's moves.
        DesktopBrainLocomotion& brainLocomotion;
        // Keeps and delivers the reminders the job-reminder tool edits.
        JobReminderSession& jobReminders;
        // Where the companion is, for the moves and reactions the model asks of it.
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        // Knows the user's spot the companion walks back to.
        const DesktopLocomotionRequestAutonomy& autonomy;
        // Acts out the reactions the model asks for.
        CompanionReactionPerformance& reactionPerformance;
    };

    explicit ToolsParts(const Needs& needs);
    ~ToolsParts();

    ToolsParts(const ToolsParts&) = delete;
    ToolsParts& operator=(const ToolsParts&) = delete;

    std::unique_ptr<AppLauncherAdapter> apps;
    std::unique_ptr<BrowserActionAdapter> browser;
    // Spotify and the person's other music players.
    std::unique_ptr<MusicControlAdapter> music;
    // The person's answers to the tools' first-use questions, and the question shown now.
    std::unique_ptr<ToolConsent> consent;
    std::unique_ptr<CalendarToolAdapter> calendar;
    std::unique_ptr<JobReminderToolAdapter> jobReminders;
    // The notifications the model scheduled; those due while the program was closed show at
    // start.
    std::unique_ptr<NotificationSchedule> notificationSchedule;
    std::unique_ptr<NotificationToolAdapter> notifications;
    std::unique_ptr<ReminderToolAdapter> reminders;
    std::unique_ptr<CompanionPerformAdapter> perform;
    std::unique_ptr<ClientToolCatalog> catalog;

private:
    Needs m_needs;
};

} // namespace plumora
