#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"

#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"

namespace plumora {

// The reply voice policy decides; spoken replies keep only its profiles of the one provider.
std::optional<CompanionSpokenReplyVoice> CompanionServiceManifest::spokenReplyVoice() const
{
    const std::optional<CompanionVoiceProfile> profile = CompanionVoicePolicy::chatReplyVoiceProfile(this);
    if (!profile || profile->provider != elevenLabsProvider)
        return std::nullopt;
    return CompanionSpokenReplyVoice{.voiceID = profile->voiceID, .voiceConfig = profile->voiceConfig};
}

std::optional<QString> CompanionServiceManifest::realtimeVoiceID() const
{
    if (!voiceID || voiceID->trimmed().isEmpty())
        return std::nullopt;
    return voiceID;
}

CompanionServiceManifest
CompanionServiceManifest::mergingFallback(const CompanionServiceManifest& fallback) const
{
    CompanionServiceManifest merged = *this;
    // A present false or an empty text is a value of its own and is kept.
    if (!merged.profileImage)
        merged.profileImage = fallback.profileImage;
    if (!merged.voiceReplyEnabled)
        merged.voiceReplyEnabled = fallback.voiceReplyEnabled;
    if (!merged.voiceProvider)
        merged.voiceProvider = fallback.voiceProvider;
    if (!merged.voiceID)
        merged.voiceID = fallback.voiceID;
    if (!merged.voiceConfig)
        merged.voiceConfig = fallback.voiceConfig;
    if (merged.staticAudio.empty())
        merged.staticAudio = fallback.staticAudio;
    return merged;
}

} // namespace plumora
