#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionConversationSystemPrompt.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/BrowserAwarenessSummaries.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/ContextReferencePointsSource.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

ContextReferencePointsSource::~ContextReferencePointsSource() = default;
CompanionPromptIntegrations::~CompanionPromptIntegrations() = default;

QString CompanionSystemPromptSource::companionConversationSystemPrompt() const
{
    return CompanionConversationSystemPrompt::companionConversationSystemPrompt(promptInputs());
}

QString CompanionSystemPromptSource::companionVoiceBasePrompt() const
{
    CompanionConversationPromptInputs inputs = promptInputs();
    inputs.conversationSummary.reset();
    inputs.activityLine.reset();
    inputs.integrationsLine.reset();
    return CompanionConversationSystemPrompt::companionConversationSystemPrompt(inputs);
}

CompanionConversationPromptInputs CompanionSystemPromptSource::promptInputs() const
{
    const PlumoraUserProfile& profile = m_parts.access.userProfile();
    const std::optional<QString> userKey = resolveV1StateUserKey(profile);
    const CompanionPack* pack = m_parts.scene.selectedPack();

    CompanionConversationPromptInputs inputs;
    inputs.companionName = m_parts.speech.companionName();
    inputs.selectedPack = pack;
    if (userKey) {
        const auto& owners = m_parts.identity.ownerNamesByUserKey();
        if (const auto owner = owners.find(*userKey); owner != owners.end())
            inputs.ownerName = owner->second;
        if (pack && m_parts.chat)
            inputs.conversationSummary = m_parts.chat->shortTermMemory().currentSummary(*userKey, pack->id());
    }
    inputs.isAuthenticated = profile.isAuthenticated;
    inputs.profileDisplayName = profile.displayName;
    inputs.cloudContextSharingEnabled = m_parts.settings.cloudContextSharingEnabled();
    // Nothing of what the user does leaves the machine while sharing is off.
    if (inputs.cloudContextSharingEnabled) {
        inputs.contextSummary = BrowserAwarenessSummaries::contextSummary(m_parts.scene.state().lastContext);
        inputs.contextReferencePoints = m_parts.desktopContext.contextReferencePoints();
    }
    inputs.now = m_parts.clock.now();
    inputs.activityLine = m_parts.activities.companionCurrentActivityPromptLine();
    inputs.integrationsLine = m_parts.integrations.composioIntegrationsPromptLine();
    return inputs;
}

} // namespace plumora
