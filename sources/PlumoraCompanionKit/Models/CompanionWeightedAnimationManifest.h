#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QSet>

namespace plumora {

// An animation name with a relative weight. Weights are not checked here; choosers count a
// negative weight as zero.
struct CompanionWeightedAnimationManifest
{
    QString animation;
    double weight = 0;

    friend bool operator==(const CompanionWeightedAnimationManifest&,
                           const CompanionWeightedAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionWeightedAnimationManifest;
        return std::tuple{record::field("animation", &M::animation), record::field("weight", &M::weight)};
    }
};

// Adds the "animation" of every entry to `names`.
inline void insertAnimationNames(QSet<QString>& names,
                                 const std::vector<CompanionWeightedAnimationManifest>& entries)
{
    for (const auto& entry : entries)
        names.insert(entry.animation);
}

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionWeightedAnimationManifest);
