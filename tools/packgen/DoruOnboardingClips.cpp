#include "packgen/OnboardingClips.h"

#include "packgen/ClipBuilder.h"
#include "packgen/ClipMotifs.h"
#include "packgen/ClipSet.h"

#include <string>

namespace plumora::packgen {

namespace {

using C = ClipBuilder;

// The crash-in, played while the figure hangs at the middle of the screen: three impacts (at
// 0.9, 3.4 and 5.9333 s, where the stage shakes) with a squash and a thud each, flailing in
// between, then it dangles until it drops.
Clip doruAppear(const std::string& name)
{
    C c(name);
    const double length = 10.4;
    const double impacts[] = {0.9, 3.4, 5.9333};
    c.scale("center", {{0, 1, 1},
                       {0.85, 1, 1},
                       {0.9, 1.22, 0.76},
                       {1.2, 0.96, 1.06},
                       {1.5, 1, 1},
                       {3.35, 1, 1},
                       {3.4, 1.24, 0.74},
                       {3.7, 0.95, 1.07},
                       {4.0, 1, 1},
                       {5.88, 1, 1},
                       {5.9333, 1.28, 0.72},
                       {6.3, 0.94, 1.08},
                       {6.7, 1, 1},
                       {length, 1, 1}});
    c.rotate("arm_L", {{0, -150},
                       {0.9, -40},
                       {2.0, -160},
                       {3.4, -40},
                       {4.6, -165},
                       {5.9333, -30},
                       {7.5, -120},
                       {length, -120}});
    c.rotate(
        "arm_R",
        {{0, 150}, {0.9, 40}, {2.0, 160}, {3.4, 40}, {4.6, 165}, {5.9333, 30}, {7.5, 120}, {length, 120}});
    c.swingRotate("leg_L", -20, 20, 0.5, length);
    c.swingRotate("leg_R", 20, -20, 0.5, length, 0.5);
    c.rotate("head",
             {{0, 0}, {0.9, -10}, {1.6, 6}, {3.4, -12}, {4.2, 8}, {5.9333, -14}, {7.0, 0}, {length, 0}});
    c.rotate("ear_L", {{0, -30}, {0.9, 20}, {3.4, 24}, {5.9333, 28}, {7.0, -10}, {length, -10}});
    c.rotate("ear_R", {{0, 30}, {0.9, -20}, {3.4, -24}, {5.9333, -28}, {7.0, 10}, {length, 10}});
    c.eyes(0, "eye_open");
    for (double impact : impacts) {
        c.eyes(impact, "eye_closed").eyes(impact + 0.35, "eye_open");
        c.mouth(impact, "mouth_o").mouth(impact + 0.6, "mouth_grin");
        c.event(impact, "land");
    }
    c.attachment("fx_sparkle", {{0.9, "fx_sparkle"},
                                {1.4, nullptr},
                                {3.4, "fx_sparkle"},
                                {3.9, nullptr},
                                {5.9333, "fx_sparkle"},
                                {6.5, nullptr}});
    c.pad(length);
    return c.take();
}

// The base the layered poses stand on (track 0, also played alone): breathing in place.
Clip doruLayerIdle(const std::string& name)
{
    C c(name);
    const double length = 3.2;
    c.swingScale("body", 1, 1, 1.03, 0.97, 1.6, length);
    c.swingTranslate("center", 0, 0, 0, -1.5, 1.6, length);
    c.swingRotate("ear_L", 0, -6, 1.6, length);
    c.swingRotate("ear_R", 0, 6, 1.6, length);
    c.blink(2.2);
    return c.take();
}

// The walking base of the layered poses: legs and a bob only, so the overlays keep the arms.
Clip doruLayerWalk(const std::string& name)
{
    C c(name);
    const double period = 0.4;
    const double length = period * 2;
    c.swingRotate("leg_L", 22, -22, length, length);
    c.swingRotate("leg_R", -22, 22, length, length);
    c.swingTranslate("center", 0, 0, 0, 3, period, length);
    c.swingScale("shadow", 1, 1, 0.92, 0.92, period, length);
    c.event(period * 0.5, "footstep").event(period * 1.5, "footstep");
    return c.take();
}

// Track 1: the body turned to the person, the head tilted toward them.
Clip doruBodyLookingUser(const std::string& name)
{
    C c(name);
    c.swingRotate("body", -2, 2, 1.6, 3.2);
    c.rotate("head", {{0, 6}, {1.6, 8}, {3.2, 6}});
    return c.take();
}

// Track 2: hands on the hips (both, or one side).
Clip doruArmsHip(const std::string& name, bool left, bool right)
{
    C c(name);
    if (left)
        c.rotate("arm_L", {{0, 30}, {0.3, 44}, {1.6, 44}});
    if (right)
        c.rotate("arm_R", {{0, -30}, {0.3, -44}, {1.6, -44}});
    return c.take();
}

// Track 2 or 3: one head turn, held (up, or to one side).
Clip doruHeadTurn(const std::string& name, double angle, double rise)
{
    C c(name);
    c.rotate("head", {{0, 0}, {0.35, angle}, {1.2, angle}});
    c.translate("head", {{0, 0, 0}, {0.35, 0, rise}, {1.2, 0, rise}});
    return c.take();
}

// Track 3: a hand scratching the head.
Clip doruHeadScratch(const std::string& name)
{
    C c(name);
    c.rotate("arm_L", {{0, -60}, {0.3, -150}});
    c.swingRotate("arm_L", -150, -136, 0.3, 2.4);
    c.rotate("head", {{0, 0}, {0.4, 8}, {2.4, 8}});
    c.mouth(0, "mouth_frown").mouth(2.2, "mouth_rest");
    return c.take();
}

// Track 3: one hand waving as it talks (fast), or swaying slowly.
Clip doruHandSwing(const std::string& name, bool left, double from, double to, double period)
{
    C c(name);
    const double length = period * 4;
    c.swingRotate(left ? "arm_L" : "arm_R", left ? -from : from, left ? -to : to, period, length);
    return c.take();
}

// Track 3: the head shaking "no" or nodding "yes".
Clip doruNod(const std::string& name, bool yes)
{
    C c(name);
    if (yes)
        c.swingTranslate("head", 0, 0, 0, -4, 0.45, 1.8);
    else
        c.swingRotate("head", -9, 9, 0.45, 1.8);
    return c.take();
}

// Track 3: a hand at the chin, eyes up, then a bright idea.
Clip doruThinking(const std::string& name)
{
    C c(name);
    const double length = 3.8;
    c.rotate("arm_R", {{0, 0}, {0.4, 118}, {2.8, 122}, {3.2, 150}, {length, 0}});
    c.rotate("head", {{0, 0}, {0.4, -8}, {2.8, -8}, {3.2, 4}, {length, 0}});
    c.eyes(0.4, "eye_half").eyes(2.9, "eye_open");
    c.attachment("fx_sparkle", {{3.0, "fx_sparkle"}, {3.6, nullptr}});
    return c.take();
}

// Track 3: both arms pumping.
Clip doruExcitedArms(const std::string& name)
{
    C c(name);
    c.swingRotate("arm_L", -140, -100, 0.3, 1.5);
    c.swingRotate("arm_R", 140, 100, 0.3, 1.5, 0.5);
    c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
    return c.take();
}

// Track 3: scratching the belly.
Clip doruBellyScratch(const std::string& name)
{
    C c(name);
    c.rotate("arm_R", {{0, 0}, {0.3, -20}});
    c.swingRotate("arm_R", -20, -34, 0.25, 2.0);
    return c.take();
}

// Whole-figure one-shots of the onboarding: a chatty idle, a look round, a yawn and slump, a
// dance.
Clip doruTalkIdle(const std::string& name)
{
    C c(name);
    const double length = 2.2;
    c.rotate("arm_L", {{0, 0}, {0.4, -50}, {0.9, -30}, {1.4, -60}, {length, 0}});
    c.rotate("arm_R", {{0, 0}, {0.5, 40}, {1.1, 70}, {length, 0}});
    c.rotate("head", {{0, 0}, {0.5, 6}, {1.2, -6}, {length, 0}});
    c.mouth(0.1, "mouth_o").mouth(0.6, "mouth_grin").mouth(1.9, "mouth_rest");
    return c.take();
}

Clip doruLookRound(const std::string& name)
{
    C c(name);
    const double length = 2.6;
    c.rotate("head", {{0, 0}, {0.5, 14}, {1.3, 14}, {1.8, -14}, {2.3, -14}, {length, 0}});
    c.rotate("body", {{0, 0}, {0.5, 3}, {1.8, -3}, {length, 0}});
    c.blink(1.5);
    return c.take();
}

Clip doruTired(const std::string& name)
{
    C c(name);
    const double length = 3.0;
    c.translate("center", {{0, 0, 0}, {0.8, 0, -10}, {2.4, 0, -10}, {length, 0, 0}});
    c.rotate("arm_L", {{0, 0}, {0.8, 18}, {2.4, 18}, {length, 0}});
    c.rotate("arm_R", {{0, 0}, {0.8, -18}, {2.4, -18}, {length, 0}});
    c.rotate("head", {{0, 0}, {0.8, 12}, {2.4, 12}, {length, 0}});
    c.eyes(0, "eye_half").eyes(0.8, "eye_closed").eyes(2.5, "eye_open");
    c.mouth(0.3, "mouth_yawn").mouth(1.4, "mouth_rest");
    return c.take();
}

Clip doruDance(const std::string& name)
{
    C c(name);
    const double length = 3.2;
    c.swingRotate("center", -8, 8, 0.8, length);
    c.swingTranslate("center", 0, 0, 0, 8, 0.4, length);
    c.swingRotate("arm_L", -150, -60, 0.8, length);
    c.swingRotate("arm_R", 60, 150, 0.8, length);
    c.swingRotate("leg_L", -14, 14, 0.8, length);
    c.swingRotate("leg_R", 14, -14, 0.8, length);
    c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
    c.pad(length);
    return c.take();
}

// The glitch: it stutters, flickers, swells and bursts out of sight, staying gone until the end.
Clip doruGlitchExplode(const std::string& name)
{
    C c(name);
    const double length = 8.13;
    c.rotate("head", {{0, 0}, {0.2, 12}, {0.4, -12}, {0.6, 10}, {0.8, -10}, {1.0, 0}});
    c.translate("center",
                {{0, 0, 0},
                 {1.2, 6, 0},
                 {1.3, -6, 0},
                 {1.4, 8, 2},
                 {1.5, -8, 0},
                 {1.6, 0, 0},
                 {3.0, 10, 0},
                 {3.1, -10, 0},
                 {3.2, 0, 0},
                 {length, 0, 0}},
                Curve::linear);
    c.scale("center", {{0, 1, 1}, {3.2, 1, 1}, {4.2, 1.35, 1.35}, {4.5, 0.01, 0.01}, {length, 0.01, 0.01}});
    c.rgba("body", {{1.2, "ffffffff"},
                    {1.3, "ff66ffff"},
                    {1.4, "66ffffff"},
                    {1.5, "ffffffff"},
                    {3.0, "ff66ffff"},
                    {3.2, "ffffffff"}});
    c.eyes(0, "eye_open").eyes(1.2, "eye_angry").eyes(3.2, "eye_closed");
    c.mouth(0.2, "mouth_o").mouth(3.2, "mouth_grin");
    c.attachment("fx_sparkle", {{4.2, "fx_sparkle"}, {5.2, nullptr}});
    c.event(4.4, "land");
    c.pad(length);
    return c.take();
}

// Walking back in with a shimmer round it.
Clip doruAuraWalk(const std::string& name)
{
    C c(name);
    const double period = 0.45;
    const double length = period * 2;
    c.swingRotate("leg_L", 20, -20, length, length);
    c.swingRotate("leg_R", -20, 20, length, length);
    c.swingRotate("arm_L", -16, 16, length, length);
    c.swingRotate("arm_R", 16, -16, length, length);
    c.swingTranslate("center", 0, 0, 0, 3, period, length);
    c.attachment("fx_sparkle", {{0, "fx_sparkle"}});
    c.swingScale("fx", 0.9, 0.9, 1.2, 1.2, period, length);
    c.event(period * 0.5, "footstep").event(period * 1.5, "footstep");
    return c.take();
}

// The closing gag: a squat, a puff and a proud grin.
Clip doruClosingGag(const std::string& name)
{
    C c(name);
    const double length = 1.5;
    c.translate("center", {{0, 0, 0}, {0.4, 0, -8}, {0.6, 0, 2}, {length, 0, 0}});
    c.scale("body", {{0, 1, 1}, {0.4, 1.08, 0.92}, {0.6, 0.96, 1.05}, {length, 1, 1}});
    c.eyes(0.3, "eye_closed").eyes(0.7, "eye_happy").eyes(1.4, "eye_open");
    c.mouth(0.3, "mouth_frown").mouth(0.7, "mouth_grin").mouth(1.4, "mouth_rest");
    c.attachment("fx_sweat", {{0.55, "fx_sweat"}, {1.2, nullptr}});
    c.event(0.55, "hop");
    c.pad(length);
    return c.take();
}

} // namespace

std::vector<Clip> buildDoruOnboardingClips(const PackDescription& d)
{
    std::vector<Clip> clips{
        doruAppear(d.clip("onboarding_appear")),
        doruGlitchExplode(d.clip("onboarding_glitch_explode")),
        doruAuraWalk(d.clip("onboarding_walking_loop_aura")),
        doruClosingGag(d.clip("onboarding_fart")),
        doruLayerIdle(d.clip("0_idle_A")),
        doruLayerWalk(d.clip("0_walking_B_loop")),
        doruBodyLookingUser(d.clip("1_body_looking_user")),
        doruArmsHip(d.clip("2_arms_hip_both"), true, true),
        doruArmsHip(d.clip("2_arms_hip_left"), true, false),
        doruArmsHip(d.clip("2_arms_hip_right"), false, true),
        doruHeadTurn(d.clip("3_look_up"), -14, 3),
        doruHeadTurn(d.clip("3_look_left"), 12, 0),
        doruHeadTurn(d.clip("3_look_user"), 6, 1),
        doruHeadScratch(d.clip("3_head_scratch_left")),
        doruHandSwing(d.clip("3_right_hand_gesticulate"), false, 30, 80, 0.35),
        doruHandSwing(d.clip("3_left_hand_gesticulate"), true, 30, 80, 0.35),
        doruHandSwing(d.clip("3_right_hand_sway_slow"), false, 20, 45, 0.9),
        doruHandSwing(d.clip("3_left_hand_sway_slow"), true, 20, 45, 0.9),
        doruNod(d.clip("3_nod_no"), false),
        doruNod(d.clip("3_nod_yes"), true),
        doruThinking(d.clip("3_thinking_B")),
        doruExcitedArms(d.clip("3_excited_arms")),
        doruBellyScratch(d.clip("3_belly_scratch")),
        doruTalkIdle(d.clip("idle_E")),
        doruLookRound(d.clip("idle_G")),
        doruTired(d.clip("tired_A")),
        doruDance(d.clip("dancing_A")),
    };
    return clips;
}

} // namespace plumora::packgen
