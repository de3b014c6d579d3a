#pragma once

#include <QString>

#include <optional>

namespace plumora {

class AccessModel;
class Clock;
class AppSettingsModel;
class CompanionChatServices;
class CompanionDesktopActivityQueries;
class CompanionIdentityStore;
class CompanionSceneModel;
class CompanionSpeechController;
class ContextReferencePointsSource;
struct CompanionConversationPromptInputs;

// The paragraph that names the user's connected cloud apps to the model, from the integrations
// built above the prompt; none when the feature is off.
class CompanionPromptIntegrations
{
public:
    virtual ~CompanionPromptIntegrations();
    virtual std::optional<QString> composioIntegrationsPromptLine() const = 0;
};

// The chat system prompt over the model's parts as they are at the moment of a message: the
// visible context is the scene's last context and the context monitor's remembered ones. The
// language line belongs to a part not built yet and is left out. Main thread.
class CompanionSystemPromptSource
{
public:
    struct Parts
    {
        const Clock& clock;
        const AccessModel& access;
        const AppSettingsModel& settings;
        const CompanionSceneModel& scene;
        const CompanionIdentityStore& identity;
        const CompanionSpeechController& speech;
        CompanionDesktopActivityQueries& activities;
        // The recent contexts the activity line is made from.
        const ContextReferencePointsSource& desktopContext;
        // The line naming the user's connected cloud apps.
        const CompanionPromptIntegrations& integrations;
        // None without the chat services.
        const CompanionChatServices* chat = nullptr;
    };

    // Everything outlives the source.
    explicit CompanionSystemPromptSource(Parts parts) : m_parts(parts) {}

    QString companionConversationSystemPrompt() const;
    // The same prompt for a voice conversation, less the memory summary and the activity and
    // integrations lines, which the voice prompt adds after the recent turns itself.
    QString companionVoiceBasePrompt() const;

private:
    CompanionConversationPromptInputs promptInputs() const;

    Parts m_parts;
};

} // namespace plumora
