#include "packgen/AnimationLibrary.h"

#include "packgen/ClipFamilies.h"

namespace plumora::packgen {

std::vector<Clip> buildAnimations(const PackDescription& description)
{
    clips::ClipSet s{description, description.profile == AnimationProfile::full, {}};
    clips::idles(s);
    clips::locomotion(s);
    clips::sitting(s);
    clips::jumps(s);
    clips::pickup(s);
    clips::sleep(s);
    clips::conversation(s);
    clips::mouths(s);
    clips::expressions(s);
    clips::reactions(s);
    clips::overlays(s);
    clips::notch(s);
    if (s.full || description.socialClips)
        clips::social(s);
    if (s.full && description.accessories)
        clips::accessories(s);
    return std::move(s.clips);
}

std::vector<EventDef> animationEvents()
{
    return {{"footstep", "footstep.wav", 0.5}, {"hop", "hop.wav", 0.7}, {"land", "land.wav", 0.7}};
}

} // namespace plumora::packgen
