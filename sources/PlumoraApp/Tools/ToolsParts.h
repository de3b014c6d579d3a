#pragma once

#include "PlumoraApp/Tools/AppLauncherAdapter.h"
#include "PlumoraApp/Tools/BrowserActionAdapter.h"
#include "PlumoraApp/Tools/CalendarToolAdapter.h"
#include "PlumoraApp/Tools/ClientToolCatalog.h"
#include "PlumoraApp/Tools/JobReminderToolAdapter.h"
#include "PlumoraApp/Tools/MusicControlAdapter.h"
#include "PlumoraApp/Tools/NotificationSchedule.h"
#include "PlumoraApp/Tools/NotificationToolAdapter.h"
#include "PlumoraApp/Tools/ToolConsent.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class CompanionConversationService;
class DesktopBrainLocomotion;
class JobReminderSession;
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
    std::unique_ptr<ClientToolCatalog> catalog;

private:
    Needs m_needs;
};

} // namespace plumora
