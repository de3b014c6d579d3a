#pragma once

#include "PlumoraApp/Chat/MacAgentToolCatalogRelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraApp/Speech/CompanionPromptIntegrationsRelay.h"
#include "PlumoraApp/Tools/AppLauncherAdapter.h"
#include "PlumoraApp/Tools/BrowseWebToolAdapter.h"
#include "PlumoraApp/Tools/BrowserActionAdapter.h"
#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"
#include "PlumoraApp/Tools/CalendarToolAdapter.h"
#include "PlumoraApp/Tools/ClientToolCatalog.h"
#include "PlumoraApp/Tools/CompanionPerformAdapter.h"
#include "PlumoraApp/Tools/ComposioToolAdapter.h"
#include "PlumoraApp/Tools/IntegrationOfferBubbleModel.h"
#include "PlumoraApp/Tools/IntegrationsSession.h"
#include "PlumoraApp/Tools/JobReminderToolAdapter.h"
#include "PlumoraApp/Tools/MusicControlAdapter.h"
#include "PlumoraApp/Tools/NotificationSchedule.h"
#include "PlumoraApp/Tools/NotificationToolAdapter.h"
#include "PlumoraApp/Tools/ReminderToolAdapter.h"
#include "PlumoraApp/Tools/ToolConsent.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class BackendClientSet;
class BrowserAgentSession;
class BrowserParts;
class ChatParts;
class ChatTurnParts;
class CompanionConversationBeats;
class CompanionConversationService;
class CompanionParts;
class CompanionReactionPerformance;
class CompanionSceneModel;
class DesktopAutonomyParts;
class DesktopBrainLocomotion;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopLocomotionParts;
class DesktopLocomotionRequestAutonomy;
class DesktopPlacementParts;
class DesktopResponseController;
class DesktopResponsesParts;
class DesktopStageModel;
class DesktopStageParts;
class JobReminderSession;
class PlacementModel;
class RemindersParts;
class RemoteFeatureFlagOverrides;
class ScreenContextCapture;
class SettingsParts;
class SpeechParts;

// The desktop tools the chat model may call, and the catalog the conversation declares them
// from.
class ToolsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts, ChatParts& chatParts,
                          CompanionParts& companionParts, SpeechParts& speechParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopResponsesParts& desktopResponsesParts,
                          DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
                          RemindersParts& remindersParts, BrowserParts& browserParts);
        const AppModelEnvironment& env;
        // Declares the tools to the model and runs the screen question.
        CompanionConversationService& conversation;
        // The conversation's tools, joined to the catalog while this lives.
        MacAgentToolCatalogRelay& conversationTools;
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
        // The cloud integrations: the backend, the feature and the user they follow, what keeps
        // an offer off a busy companion, and the parts that ask them (the sign-in, the remote
        // flags, the chat turn's tools, the prompt, the visited sites, the speech that ends an
        // offer).
        const BackendClientSet& backendClients;
        const AppSettingsModel& settings;
        const AccessModel& access;
        AccountModel& account;
        RemoteFeatureFlagOverrides& remoteFeatureFlags;
        DesktopChatTurnController& chatTurn;
        // The chat turn's integrations, joined to the session while this lives.
        ChatTurnIntegrationsRelay& chatTurnIntegrations;
        // The chat prompt's integrations line, joined to the session while this lives.
        CompanionPromptIntegrationsRelay& promptIntegrations;
        DesktopContextMonitor& desktopContext;
        DesktopStageModel& desktopStage;
        // Where the offer bubble takes its card place.
        DesktopCompanionStageState& stageState;
        const DesktopChatModel& desktopChat;
        const CompanionConversationBeats& conversationBeats;
        // The browser agent's runs, which "browse_web" starts.
        BrowserAgentSession& browserAgent;
        // Speaks a run's outcome line on the desktop.
        DesktopResponseController& desktopResponses;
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
    // The user's cloud apps, their offers and connections; and the model's two tools over them.
    std::unique_ptr<IntegrationsSession> integrations;
    std::unique_ptr<ComposioToolAdapter> composio;
    // What the offer bubble beside the companion shows.
    std::unique_ptr<IntegrationOfferBubbleModel> integrationOffer;
    std::unique_ptr<BrowseWebToolAdapter> browseWeb;
    // The runs' note in the chat, their line on the desktop and their dot on the stage.
    std::unique_ptr<BrowserAgentDesktopPresence> browserAgentPresence;
    std::unique_ptr<ClientToolCatalog> catalog;
    std::unique_ptr<MacAgentToolCatalogRelay::Joined> conversationToolsJoined;
    std::unique_ptr<CompanionPromptIntegrationsRelay::Joined> promptIntegrationsJoined;
    std::unique_ptr<ChatTurnIntegrationsRelay::Joined> chatTurnIntegrationsJoined;

private:
    Needs m_needs;
};

} // namespace plumora
