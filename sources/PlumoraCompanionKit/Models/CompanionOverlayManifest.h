#pragma once

// Animations layered over the base track: overlay sets per base animation, and the track sets
// of the conversation states.

#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"

#include <utility>

namespace plumora {

// One overlay track split by overlay mood. Readers try a mood's list ahead of "normal".
struct CompanionOverlayExpressionTrackManifest
{
    std::vector<CompanionWeightedAnimationManifest> normal;
    std::vector<CompanionWeightedAnimationManifest> happy;
    std::vector<CompanionWeightedAnimationManifest> sad;
    std::vector<CompanionWeightedAnimationManifest> angry;

    QSet<QString> plumoraAnimationNames() const;

    friend bool operator==(const CompanionOverlayExpressionTrackManifest&,
                           const CompanionOverlayExpressionTrackManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionOverlayExpressionTrackManifest;
        return std::tuple{record::field("normal", &M::normal), record::field("happy", &M::happy),
                          record::field("sad", &M::sad), record::field("angry", &M::angry)};
    }
};

// One overlay track with a single list for every mood.
struct CompanionOverlayFlatTrackManifest
{
    std::vector<CompanionWeightedAnimationManifest> animations;

    QSet<QString> plumoraAnimationNames() const;

    friend bool operator==(const CompanionOverlayFlatTrackManifest&,
                           const CompanionOverlayFlatTrackManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionOverlayFlatTrackManifest;
        return std::tuple{record::field("animations", &M::animations)};
    }
};

// The overlay tracks 1 to 5 offered over one base animation. Readers use the first entry whose
// base name matches.
struct CompanionAnimationOverlayManifest
{
    QString baseAnimationName;
    CompanionOverlayExpressionTrackManifest track1Body;
    CompanionOverlayExpressionTrackManifest track2Arms;
    CompanionOverlayExpressionTrackManifest track3SpecialEvent;
    CompanionOverlayFlatTrackManifest track4BodySpin;
    CompanionOverlayFlatTrackManifest track5Feet;

    friend bool operator==(const CompanionAnimationOverlayManifest&,
                           const CompanionAnimationOverlayManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAnimationOverlayManifest;
        return std::tuple{record::field("baseAnimationName", &M::baseAnimationName),
                          record::field("track1Body", &M::track1Body),
                          record::field("track2Arms", &M::track2Arms),
                          record::field("track3SpecialEvent", &M::track3SpecialEvent),
                          record::field("track4BodySpin", &M::track4BodySpin),
                          record::field("track5Feet", &M::track5Feet)};
    }
};

// The tracks of one conversation state. A missing or null list reads as empty, and every list
// is written back.
struct CompanionConversationStateOverlayManifest
{
    std::vector<CompanionWeightedAnimationManifest> track0Base;
    std::vector<CompanionWeightedAnimationManifest> track1Body;
    std::vector<CompanionWeightedAnimationManifest> track2Arms;
    std::vector<CompanionWeightedAnimationManifest> track3SpecialEvent;

    // Names of the overlay tracks 1 to 3; the base candidates are not overlay names.
    QSet<QString> plumoraAnimationNames() const;

    friend bool operator==(const CompanionConversationStateOverlayManifest&,
                           const CompanionConversationStateOverlayManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionConversationStateOverlayManifest;
        return std::tuple{record::fieldOrEmpty("track0Base", &M::track0Base),
                          record::fieldOrEmpty("track1Body", &M::track1Body),
                          record::fieldOrEmpty("track2Arms", &M::track2Arms),
                          record::fieldOrEmpty("track3SpecialEvent", &M::track3SpecialEvent)};
    }
};

// Track sets per conversation state. A missing or null state reads as an empty one.
struct CompanionConversationOverlayManifest
{
    CompanionConversationStateOverlayManifest listening;
    CompanionConversationStateOverlayManifest thinking;
    CompanionConversationStateOverlayManifest talkingHappy;
    CompanionConversationStateOverlayManifest talkingNeutral;
    CompanionConversationStateOverlayManifest talkingSad;
    CompanionConversationStateOverlayManifest talkingAngry;

    QSet<QString> plumoraAnimationNames() const;
    // The six states by name, always all six and in declaration order, for the pack auditor.
    std::vector<std::pair<QString, CompanionConversationStateOverlayManifest>> plumoraAuditableStates() const;

    friend bool operator==(const CompanionConversationOverlayManifest&,
                           const CompanionConversationOverlayManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionConversationOverlayManifest;
        return std::tuple{record::fieldOrEmpty("listening", &M::listening),
                          record::fieldOrEmpty("thinking", &M::thinking),
                          record::fieldOrEmpty("talkingHappy", &M::talkingHappy),
                          record::fieldOrEmpty("talkingNeutral", &M::talkingNeutral),
                          record::fieldOrEmpty("talkingSad", &M::talkingSad),
                          record::fieldOrEmpty("talkingAngry", &M::talkingAngry)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionOverlayExpressionTrackManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionOverlayFlatTrackManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAnimationOverlayManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionConversationStateOverlayManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionConversationOverlayManifest);
