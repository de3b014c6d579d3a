#pragma once

#include <QString>

#include <optional>

namespace plumora {

struct CompanionServiceManifest;

// The voice a companion answers with: the voice service, the voice's identifier there and the
// service's own voice configuration.
struct CompanionVoiceProfile
{
    QString provider;                   // trimmed, lower-cased, never empty
    QString voiceID;                    // trimmed, case kept, never empty
    std::optional<QString> voiceConfig; // trimmed, case kept; none when blank

    friend bool operator==(const CompanionVoiceProfile&, const CompanionVoiceProfile&) = default;
};

namespace CompanionVoicePolicy {

// The voice of a pack's spoken replies: none when the record is absent, its switch is missing
// or off, or the provider or voice is blank. Any provider is taken here; which ones are served
// is the caller's choice (CompanionServiceManifest::spokenReplyVoice keeps "elevenlabs").
std::optional<CompanionVoiceProfile>
chatReplyVoiceProfile(const std::optional<CompanionServiceManifest>& service);
std::optional<CompanionVoiceProfile> chatReplyVoiceProfile(const CompanionServiceManifest* service);

} // namespace CompanionVoicePolicy

} // namespace plumora
