#pragma once

// The companion's voice settings and the sound files that come with the pack.

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

struct CompanionStaticAudioManifest
{
    // "event" sounds play on a skeleton event of the same identifier, "music" in party music.
    QString audioType;
    QString url; // relative to the pack folder
    std::optional<QString> identifier;
    std::optional<QString> text; // carried only

    friend bool operator==(const CompanionStaticAudioManifest&,
                           const CompanionStaticAudioManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionStaticAudioManifest;
        return std::tuple{record::field("audioType", &M::audioType), record::field("url", &M::url),
                          record::field("identifier", &M::identifier), record::field("text", &M::text)};
    }
};

// The voice a pack asks spoken replies to use.
struct CompanionSpokenReplyVoice
{
    QString voiceID;                    // trimmed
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
    static constexpr auto jsonFields()
    {
        using M = CompanionServiceManifest;
        return std::tuple{record::field("profileImage", &M::profileImage),
                          record::field("voiceReplyEnabled", &M::voiceReplyEnabled),
                          record::field("voiceProvider", &M::voiceProvider),
                          record::field("voiceID", &M::voiceID),
                          record::field("voiceConfig", &M::voiceConfig),
                          record::field("staticAudio", &M::staticAudio)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionStaticAudioManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionServiceManifest);
