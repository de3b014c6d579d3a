#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"

namespace plumora {

// The pose the figure holds while a conversation line is said; the animation resolution
// implements it. Main thread.
class CompanionSpeakingPose
{
public:
    virtual ~CompanionSpeakingPose() = default;
    // The selected pack's talking clip, looping.
    virtual CompanionAnimationPlayback speakingPlayback() = 0;
};

} // namespace plumora
