#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"

namespace plumora {

std::optional<CompanionVoiceProfile> CompanionServiceManifest::spokenReplyVoice() const
{
    std::optional<CompanionVoiceProfile> profile = CompanionVoicePolicy::chatReplyVoiceProfile(this);
    if (!profile || profile->provider != CompanionVoicePolicy::elevenLabsProvider)
        return std::nullopt;
    return profile;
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
