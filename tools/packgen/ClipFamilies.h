#pragma once

#include "packgen/ClipSet.h"

namespace plumora::packgen::clips {

// Each family adds its clips to the set; `buildAnimations` calls them in a fixed order, which is
// the order of the clips in the skeleton file.
void idles(ClipSet& s);
void locomotion(ClipSet& s);
void sitting(ClipSet& s);
void jumps(ClipSet& s);
void pickup(ClipSet& s);
void sleep(ClipSet& s);
void conversation(ClipSet& s);
void mouths(ClipSet& s);
void expressions(ClipSet& s);
void reactions(ClipSet& s);
void overlays(ClipSet& s);
void notch(ClipSet& s);
void social(ClipSet& s);
void accessories(ClipSet& s);

} // namespace plumora::packgen::clips
