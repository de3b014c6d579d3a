#pragma once

#include "PlumoraCore/Stage/SleepZBurst.h"

#include <vector>

namespace plumora {

// The floating effects over the companion as pure functions of the seconds since each started,
// so the views follow the render time and tests read any moment directly.
namespace StageFloatMotion {

// The timing curves of the effects: ease-in and ease-out as the cubic Béziers (0.42, 0, 1, 1)
// and (0, 0, 0.58, 1) of the share `x` (clamped to 0...1) of their duration.
double easeIn(double x);
double easeOut(double x);
// A spring of `response` seconds and damping fraction `dampingFraction` from 0 to 1, `t`
// seconds after it started (it may overshoot 1 while underdamped).
double spring(double t, double response, double dampingFraction);

struct Look
{
    double yOffset = 0;
    double opacity = 0;
    double scale = 1;

    bool operator==(const Look&) const = default;
};

// The "+1" after a pet: rises 64 points over 2 s, fading out from 1.2 s to 2.2 s.
Look petFloat(double elapsed);
// An XP award's label: pops in over 0.18 s, rises 72 points over 2.4 s, fades from 1.7 s.
Look xpGain(double elapsed);
// A level-up badge: springs up from 8 points below its rest line to 2 above it, then from 2.6 s
// rises to 16 above it while fading over 0.55 s.
Look levelUp(double elapsed);
// One Z of a sleep burst, `elapsed` seconds after the burst: hidden until its reveal, then
// moving to its rise over its duration and fading over the last `fadeSeconds` of it.
Look sleepZ(const SleepZParticle& particle, double elapsed, double fadeSeconds);
// How long after its start a burst still moves: until its last Z has faded.
double sleepZBurstSeconds(const std::vector<SleepZParticle>& particles);

// How far below its place each XP label starts, given when each was spawned (render seconds,
// oldest first): labels that rise together would lie on one another (two awards of one action
// come at once), so a label spawned while the one before it still shows starts one label's
// height under it. The labels rise alike, so they stay apart all the way.
std::vector<double> xpGainStackOffsets(const std::vector<double>& spawnedAt);
// The room one XP label takes, one line and its backing, in points.
inline constexpr double xpGainLabelStep = 26;

// How long each effect changes; after that it stays invisible.
inline constexpr double petFloatSeconds = 2.2;
inline constexpr double xpGainSeconds = 2.4;
inline constexpr double levelUpSeconds = 3.15;

} // namespace StageFloatMotion

} // namespace plumora
