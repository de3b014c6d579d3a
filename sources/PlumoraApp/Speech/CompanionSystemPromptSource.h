#pragma once

#include <QString>

namespace plumora {

class AccessModel;
class Clock;
class AppSettingsModel;
class CompanionChatServices;
class CompanionDesktopActivityQueries;
class CompanionIdentityStore;
class CompanionSceneModel;
class CompanionSpeechController;

// The chat system prompt over the model's parts as they are at the moment of a message. The
// context summary, the remembered contexts, the integrations and the language line belong to
// parts not built yet and are left out. Main thread.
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
        // None without the chat services.
        const CompanionChatServices* chat = nullptr;
    };

    // Everything outlives the source.
    explicit CompanionSystemPromptSource(Parts parts) : m_parts(parts) {}

    QString companionConversationSystemPrompt() const;

private:
    Parts m_parts;
};

} // namespace plumora
