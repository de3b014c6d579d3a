#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"

#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"

namespace plumora::CompanionVoicePolicy {

namespace {

std::optional<QString> nonBlankTrimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<CompanionVoiceProfile> chatReplyVoiceProfile(const CompanionServiceManifest* service)
{
    if (!service || !service->voiceReplyEnabled.value_or(false))
        return std::nullopt;
    const std::optional<QString> provider = nonBlankTrimmed(service->voiceProvider);
    const std::optional<QString> voiceID = nonBlankTrimmed(service->voiceID);
    if (!provider || !voiceID)
        return std::nullopt;
    return CompanionVoiceProfile{.provider = provider->toLower(),
                                 .voiceID = *voiceID,
                                 .voiceConfig = nonBlankTrimmed(service->voiceConfig)};
}

std::optional<CompanionVoiceProfile>
chatReplyVoiceProfile(const std::optional<CompanionServiceManifest>& service)
{
    return chatReplyVoiceProfile(service ? &*service : nullptr);
}

} // namespace plumora::CompanionVoicePolicy
