#pragma once

// The companion's voice settings and the sound files that come with the pack.

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

namespace plumora {

struct CompanionStaticAudioManifest
{
    // "event" sounds play on a skeleton event of the same identifier, "music" in party music.
    QString audioType;
    QString url; // relative to the pack folder
    std::optional<QString> identifier;
    std::optional<QString> text; // carried only

    friend bool operator==(const CompanionStaticAudioManifest&, const CompanionStaticAudioManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionStaticAudioManifest;
        return std::tuple{manifest::field("audioType", &M::audioType), manifest::field("url", &M::url),
            manifest::field("identifier", &M::identifier), manifest::field("text", &M::text)};
    }
};

// The voice a pack asks spoken replies to use.
struct CompanionSpokenReplyVoice
{
    QString voiceID;                   // trimmed
    std::optional<QString> voiceConfig; // trimmed, present when not blank
};

struct CompanionServiceManifest
{
    std::optional<QString> profileImage; // carried only
    std::optional<bool> voiceReplyEnabled;
    std::optional<QString> voiceProvider;
    std::optional<QString> voiceID;
    std::optional<QString> voiceConfig;
    std::vector<CompanionStaticAudioManifest> staticAudio;

    // The only provider the system speaks with, compared trimmed and lower-cased.
    static constexpr QStringView elevenLabsProvider = u"elevenlabs";

    // Present exactly when spoken replies are on: enabled, the provider is ElevenLabs and the
    // voice ID is not blank.
    std::optional<CompanionSpokenReplyVoice> spokenReplyVoice() const;
    // The voice of realtime conversations: voiceID as written, when it is not blank.
    std::optional<QString> realtimeVoiceID() const;

    // Joins two copies of a pack's service: each voice setting from this copy when present,
    // else from the fallback; the sounds from this copy unless it has none.
    CompanionServiceManifest mergingFallback(const CompanionServiceManifest& fallback) const;

    friend bool operator==(const CompanionServiceManifest&, const CompanionServiceManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionServiceManifest;
        return std::tuple{manifest::field("profileImage", &M::profileImage),
            manifest::field("voiceReplyEnabled", &M::voiceReplyEnabled),
            manifest::field("voiceProvider", &M::voiceProvider), manifest::field("voiceID", &M::voiceID),
            manifest::field("voiceConfig", &M::voiceConfig), manifest::field("staticAudio", &M::staticAudio)};
    }
};

} // namespace plumora
