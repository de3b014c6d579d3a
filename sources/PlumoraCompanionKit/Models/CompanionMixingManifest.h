#pragma once

// How the skeletal player crossfades, and which animations show the companion's moods.

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// A directed pair: A to B says nothing about B to A. The last entry for a pair wins.
struct CompanionMixEntryManifest
{
    QString fromAnimation;
    QString toAnimation;
    double mixDuration = 0; // seconds

    friend bool operator==(const CompanionMixEntryManifest&, const CompanionMixEntryManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMixEntryManifest;
        return std::tuple{record::field("fromAnimation", &M::fromAnimation),
                          record::field("toAnimation", &M::toAnimation),
                          record::field("mixDuration", &M::mixDuration)};
    }
};

struct CompanionMixingManifest
{
    double defaultMix = 0; // seconds
    std::vector<CompanionMixEntryManifest> entries;

    friend bool operator==(const CompanionMixingManifest&, const CompanionMixingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMixingManifest;
        return std::tuple{record::field("defaultMix", &M::defaultMix), record::field("entries", &M::entries)};
    }
};

enum class CompanionPackExpressionKey { happy, angry, sad };
PLUMORA_JSON_TEXT_ENUM(CompanionPackExpressionKey, {CompanionPackExpressionKey::happy, "happy"},
                       {CompanionPackExpressionKey::angry, "angry"}, {CompanionPackExpressionKey::sad, "sad"})

struct CompanionExpressionManifest
{
    QString happy;
    QString angry;
    QString sad;
    // True: the three animations start and stop at once on overlay tracks, never crossfaded.
    bool disableMixing = false;

    // The animation of a mood; an empty name means the pack has none.
    std::optional<QString> animation(CompanionPackExpressionKey key) const;

    friend bool operator==(const CompanionExpressionManifest&, const CompanionExpressionManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionExpressionManifest;
        return std::tuple{record::field("happy", &M::happy), record::field("angry", &M::angry),
                          record::field("sad", &M::sad), record::field("disableMixing", &M::disableMixing)};
    }
};

inline std::optional<QString> CompanionExpressionManifest::animation(CompanionPackExpressionKey key) const
{
    const QString& name = key == CompanionPackExpressionKey::happy   ? happy
                          : key == CompanionPackExpressionKey::angry ? angry
                                                                     : sad;
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMixEntryManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMixingManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionExpressionManifest);
