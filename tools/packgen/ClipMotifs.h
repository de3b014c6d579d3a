#pragma once

#include "packgen/ClipBuilder.h"
#include "packgen/ClipSet.h"

namespace plumora::packgen::clips {

// Motions several clip families share.

// Calm breathing over `duration` (a whole number of 1.6 s breaths keeps loops seamless).
void breathe(ClipBuilder& c, double duration, double depth = 1.0);

// Eyes and mouth slid toward the way the figure faces, so it reads as turned in profile.
void faceForward(ClipBuilder& c, double duration, double amount = 8);

// Sitting down: the figure drops and its legs splay out to the sides.
void seatedPose(ClipBuilder& c, double t0, double t1);

void rosyCheeks(ClipBuilder& c, double t0, double t1, double out, double end);

// A small effect that rises from above the head and fades. With `loopEnd`, the effect bone
// settles back (unseen) by then, so a looping clip starts over cleanly.
void floatFx(ClipBuilder& c, const char* slot, double t0, double t1, double rise = 30, double loopEnd = 0);

// A small hop of `height` starting at `t`, squashing on the landing.
void hop(ClipBuilder& c, double t, double height, double duration);

// A walking or running loop: legs and arms swinging in opposition, a bob and a lean; the eyes and
// mouth attachments are kept when null.
void gait(ClipSet& s, const std::string& name, double period, double legSwing, double armSwing, double bob,
          double lean, const char* eyesName, const char* mouthName);

} // namespace plumora::packgen::clips
