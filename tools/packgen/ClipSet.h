#pragma once

#include "packgen/ClipBuilder.h"
#include "packgen/PackDescription.h"

#include <string>
#include <vector>

namespace plumora::packgen::clips {

// The clips being made for one pack: each family of clips adds to it in turn.
struct ClipSet
{
    const PackDescription& description;
    bool full; // the full profile, with the extra variants, reactions and social clips
    std::vector<Clip> clips;

    ClipBuilder clip(const std::string& bare) const { return ClipBuilder(description.clip(bare)); }
    void add(ClipBuilder& c) { clips.push_back(c.take()); }
};

} // namespace plumora::packgen::clips
