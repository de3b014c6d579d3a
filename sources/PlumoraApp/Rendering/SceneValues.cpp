#include "PlumoraApp/Rendering/SceneValues.h"

#include <algorithm>
#include <map>

namespace plumora {

NativeSpinePlayback NativeSpinePlayback::single(std::optional<QString> animationName, bool loops)
{
    return {{NativeSpineTrackPlayback{0, std::move(animationName), loops, 1.0f, {}}}};
}

NativeSpinePlayback NativeSpinePlayback::normalized() const
{
    std::map<int, NativeSpineTrackPlayback> byIndex;
    for (const NativeSpineTrackPlayback& track : tracks)
        byIndex.insert_or_assign(track.trackIndex, track);
    NativeSpinePlayback result;
    result.tracks.reserve(byIndex.size());
    for (auto& [index, track] : byIndex)
        result.tracks.push_back(std::move(track));
    return result;
}

} // namespace plumora
