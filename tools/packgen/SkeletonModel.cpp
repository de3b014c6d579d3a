#include "packgen/SkeletonModel.h"

#include <algorithm>

namespace plumora::packgen {

double Clip::duration() const
{
    double end = 0;
    for (const auto& [bone, timelines] : bones) {
        for (const auto* keys : {&timelines.rotate, &timelines.translate, &timelines.scale}) {
            if (!keys->empty())
                end = std::max(end, keys->back().time);
        }
    }
    for (const auto& [slot, timelines] : slots) {
        if (!timelines.attachment.empty())
            end = std::max(end, timelines.attachment.back().time);
        if (!timelines.rgba.empty())
            end = std::max(end, timelines.rgba.back().time);
    }
    for (const auto& event : events)
        end = std::max(end, event.time);
    return end;
}

std::vector<std::string> Clip::keyedBones() const
{
    std::vector<std::string> names;
    for (const auto& [bone, timelines] : bones) {
        if (!timelines.rotate.empty() || !timelines.translate.empty() || !timelines.scale.empty())
            names.push_back(bone);
    }
    return names;
}

const BoneDef* Skeleton::bone(const std::string& name) const
{
    auto it = std::find_if(bones.begin(), bones.end(), [&](const BoneDef& b) { return b.name == name; });
    return it == bones.end() ? nullptr : &*it;
}

const SlotDef* Skeleton::slot(const std::string& name) const
{
    auto it = std::find_if(slots.begin(), slots.end(), [&](const SlotDef& s) { return s.name == name; });
    return it == slots.end() ? nullptr : &*it;
}

const Clip* Skeleton::clip(const std::string& name) const
{
    auto it = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

} // namespace plumora::packgen
