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

    friend bool operator==(const CompanionOverlayExpressionTrackManifest&, const CompanionOverlayExpressionTrackManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionOverlayExpressionTrackManifest;
        return std::tuple{manifest::field("normal", &M::normal), manifest::field("happy", &M::happy),
            manifest::field("sad", &M::sad), manifest::field("angry", &M::angry)};
    }
};

// One overlay track with a single list for every mood.
struct CompanionOverlayFlatTrackManifest
{
    std::vector<CompanionWeightedAnimationManifest> animations;

    QSet<QString> plumoraAnimationNames() const;

    friend bool operator==(const CompanionOverlayFlatTrackManifest&, const CompanionOverlayFlatTrackManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionOverlayFlatTrackManifest;
        return std::tuple{manifest::field("animations", &M::animations)};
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

    friend bool operator==(const CompanionAnimationOverlayManifest&, const CompanionAnimationOverlayManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionAnimationOverlayManifest;
        return std::tuple{manifest::field("baseAnimationName", &M::baseAnimationName),
            manifest::field("track1Body", &M::track1Body), manifest::field("track2Arms", &M::track2Arms),
            manifest::field("track3SpecialEvent", &M::track3SpecialEvent),
            manifest::field("track4BodySpin", &M::track4BodySpin), manifest::field("track5Feet", &M::track5Feet)};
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

    friend bool operator==(const CompanionConversationStateOverlayManifest&, const CompanionConversationStateOverlayManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionConversationStateOverlayManifest;
        return std::tuple{manifest::fieldOrEmpty("track0Base", &M::track0Base),
            manifest::fieldOrEmpty("track1Body", &M::track1Body),
            manifest::fieldOrEmpty("track2Arms", &M::track2Arms),
            manifest::fieldOrEmpty("track3SpecialEvent", &M::track3SpecialEvent)};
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

    friend bool operator==(const CompanionConversationOverlayManifest&, const CompanionConversationOverlayManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionConversationOverlayManifest;
        return std::tuple{manifest::fieldOrEmpty("listening", &M::listening),
            manifest::fieldOrEmpty("thinking", &M::thinking),
            manifest::fieldOrEmpty("talkingHappy", &M::talkingHappy),
            manifest::fieldOrEmpty("talkingNeutral", &M::talkingNeutral),
            manifest::fieldOrEmpty("talkingSad", &M::talkingSad),
            manifest::fieldOrEmpty("talkingAngry", &M::talkingAngry)};
    }
};

} // namespace plumora
