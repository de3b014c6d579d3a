#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"

#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"

namespace plumora::CompanionVoicePolicy {

std::optional<CompanionVoiceProfile> chatReplyVoiceProfile(const CompanionServiceManifest* service)
{
    if (!service || !service->voiceReplyEnabled.value_or(false))
        return std::nullopt;
    const std::optional<QString> provider = trimmedText(service->voiceProvider);
    const std::optional<QString> voiceID = trimmedText(service->voiceID);
    if (!provider || !voiceID)
        return std::nullopt;
    return CompanionVoiceProfile{.provider = provider->toLower(),
                                 .voiceID = *voiceID,
                                 .voiceConfig = trimmedText(service->voiceConfig)};
}

std::optional<CompanionVoiceProfile>
chatReplyVoiceProfile(const std::optional<CompanionServiceManifest>& service)
{
    return chatReplyVoiceProfile(service ? &*service : nullptr);
}

} // namespace plumora::CompanionVoicePolicy
