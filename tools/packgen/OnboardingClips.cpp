#include "packgen/OnboardingClips.h"

#include "packgen/ClipBuilder.h"
#include "packgen/ClipMotifs.h"
#include "packgen/PopcornBucket.h"

#include <string>

namespace plumora::packgen {

namespace {

using C = ClipBuilder;

// A resting pose the onboarding holds: how low the figure sits, its lean, how far the legs,
// arms and ears spread, the head's tilt and the body's squash.
struct RestingPose
{
    double drop, lean, legs, arms, head, ears, bodyX, bodyY;
};

void holdPose(C& c, double t, const RestingPose& p)
{
    c.translate("center", {{t, 0, -p.drop}});
    c.rotate("center", {{t, p.lean}});
    c.rotate("leg_L", {{t, -p.legs}});
    c.rotate("leg_R", {{t, p.legs}});
    c.rotate("arm_L", {{t, -p.arms}});
    c.rotate("arm_R", {{t, p.arms}});
    c.rotate("head", {{t, p.head}});
    c.rotate("ear_L", {{t, p.ears}});
    c.rotate("ear_R", {{t, -p.ears}});
    c.scale("body", {{t, p.bodyX, p.bodyY}});
}

// Curled up low on the floor: seated, slumped forward and to one side.
void curledUp(C& c, double t)
{
    holdPose(c, t, {34, -14, 80, 20, 16, 26, 1.04, 0.94});
}

// Seated upright with the head nodding (on the cloud and in the fall).
void seatedDozing(C& c, double t)
{
    holdPose(c, t, {24, 0, 68, 14, 10, 22, 1, 1});
}

void snore(C& c, double duration)
{
    c.eyes(0, "eye_closed").eyes(duration, "eye_closed");
    c.mouth(0, "mouth_rest").mouth(duration * 0.25, "mouth_u").mouth(duration * 0.75, "mouth_rest");
    clips::floatFx(c, "fx_zzz", 0.2, duration - 0.2, 34, duration);
    c.scale("fx", {{0.2, 0.6, 0.6}, {duration - 0.2, 1.2, 1.2}});
    c.scale("fx", {{duration, 0.6, 0.6}}, Curve::linear);
}

// Asleep in a held pose (`pose` keys it at a time): breathing, the head nodding between two
// tilts, snoring.
Clip asleepLoop(const std::string& name, void (*pose)(C&, double), double bodyX, double bodyY,
                double headFrom, double headTo)
{
    C c(name);
    const double length = 3.6;
    pose(c, 0);
    pose(c, length);
    c.swingScale("body", bodyX, bodyY, bodyX + 0.04, bodyY - 0.04, 1.8, length);
    c.swingRotate("head", headFrom, headTo, 1.8, length);
    snore(c, length);
    return c.take();
}

// Still asleep as the cloud gives way: the arms drift up, the ears lift in the wind.
Clip sittingAsleepFalling(const std::string& name)
{
    C c(name);
    const double length = 1.7;
    seatedDozing(c, 0);
    c.rotate("arm_L", {{0.5, -70}, {length, -90}});
    c.rotate("arm_R", {{0.5, 70}, {length, 90}});
    c.rotate("ear_L", {{0.4, -30}, {length, -36}});
    c.rotate("ear_R", {{0.4, 30}, {length, 36}});
    c.rotate("head", {{0.6, 4}, {length, 2}});
    c.eyes(0, "eye_closed").mouth(0, "mouth_u");
    c.pad(length);
    return c.take();
}

// Landed: it slumps from sitting into a curl without waking.
Clip floorSittingToSleeping(const std::string& name)
{
    C c(name);
    const double length = 1.2;
    seatedDozing(c, 0);
    curledUp(c, length);
    c.eyes(0, "eye_closed").mouth(0, "mouth_rest").mouth(0.6, "mouth_u").mouth(length, "mouth_rest");
    return c.take();
}

// The first tap: a grumble, a half-open eye, and straight back to sleep.
Clip sleepingGoOff(const std::string& name)
{
    C c(name);
    const double length = 1.6;
    curledUp(c, 0);
    c.rotate("head", {{0.3, 6}, {0.9, 6}, {length, 16}});
    c.rotate("arm_R", {{0.3, 60}, {0.7, 40}, {length, 20}});
    c.rotate("ear_L", {{0.25, 4}, {0.9, 8}, {length, 26}});
    c.rotate("ear_R", {{0.25, -4}, {0.9, -8}, {length, -26}});
    c.eyes(0, "eye_closed").eyes(0.3, "eye_half").eyes(0.9, "eye_closed");
    c.mouth(0.3, "mouth_grumpy").mouth(1.1, "mouth_rest");
    curledUp(c, length);
    return c.take();
}

// The second tap: it sits up, stretches, yawns and looks round.
Clip floorSleepingWake(const std::string& name)
{
    C c(name);
    const double length = 2.4;
    curledUp(c, 0);
    c.translate("center", {{0.6, 0, -24}}, Curve::easeOut);
    c.rotate("center", {{0.6, 0}}, Curve::easeOut);
    c.rotate("leg_L", {{0.6, -68}});
    c.rotate("leg_R", {{0.6, 68}});
    c.rotate("arm_L", {{0.9, -150}, {1.5, -140}, {length, -18}});
    c.rotate("arm_R", {{0.9, 150}, {1.5, 140}, {length, 18}});
    c.rotate("head", {{0.6, 0}, {1.7, -6}, {2.0, 6}, {length, 0}});
    c.rotate("ear_L", {{0.8, -10}, {length, 0}});
    c.rotate("ear_R", {{0.8, 10}, {length, 0}});
    c.scale("body", {{0.6, 1, 1}, {1.2, 0.95, 1.08}, {length, 1, 1}});
    c.eyes(0, "eye_closed").eyes(0.8, "eye_half").eyes(1.8, "eye_open").blink(2.1);
    c.mouth(0.7, "mouth_yawn").mouth(1.5, "mouth_rest");
    c.pad(length);
    return c.take();
}

// A cloud rider's loop: seated, arms at their task, a small sway.
Clip riderLoop(const std::string& name, double armL, double armR, double swing, double head, const char* eyes,
               const char* mouth)
{
    C c(name);
    const double length = 3.2;
    c.translate("center", {{0, 0, -24}, {length, 0, -24}}, Curve::linear);
    c.rotate("leg_L", {{0, -68}, {length, -68}}, Curve::linear);
    c.rotate("leg_R", {{0, 68}, {length, 68}}, Curve::linear);
    c.swingRotate("arm_L", armL, armL - swing, 0.8, length);
    c.swingRotate("arm_R", armR, armR + swing, 0.8, length, 0.5);
    c.swingRotate("head", head, head + 3, length, length);
    c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, length);
    if (eyes)
        c.eyes(0, eyes).eyes(length, eyes);
    else
        c.blink(length * 0.6);
    if (mouth)
        c.mouth(0, mouth);
    return c.take();
}

// The rider with popcorn holds the bucket all through its loop.
Clip popcornRiderLoop(const std::string& name)
{
    Clip clip = riderLoop(name, -40, 80, 40, 3, nullptr, "mouth_o");
    holdPopcornBucket(clip);
    return clip;
}

// The greeting's layers: the body turned to the person (track 1), the right hand at the chin
// (track 2) and a start of fright (track 3). Each keys only its own part of the figure.
Clip bodyLookingUser(const std::string& name)
{
    C c(name);
    c.swingRotate("body", -1.5, 1.5, 1.6, 3.2);
    c.rotate("head", {{0, 5}, {1.6, 7}, {3.2, 5}});
    c.swingTranslate("head", 0, 0, 0, -1, 0.8, 3.2);
    return c.take();
}

Clip rightHandOnChin(const std::string& name)
{
    C c(name);
    c.swingRotate("arm_R", 112, 118, 1.6, 3.2);
    return c.take();
}

Clip reactionScared(const std::string& name)
{
    C c(name);
    c.translate("center", {{0, 0, 0}, {0.15, 0, 12}, {0.45, 0, 0}, {0.9, 0, 0}}, Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {0.15, -140}, {0.7, -120}, {0.9, 0}});
    c.rotate("arm_R", {{0, 0}, {0.15, 140}, {0.7, 120}, {0.9, 0}});
    c.eyes(0, "eye_open").mouth(0, "mouth_o").mouth(0.9, "mouth_rest");
    c.attachment("fx_sweat", {{0, "fx_sweat"}, {0.9, nullptr}});
    return c.take();
}

} // namespace

std::vector<Clip> buildOnboardingClips(const PackDescription& d)
{
    if (d.activityFamily == "doru")
        return buildDoruOnboardingClips(d);
    if (d.activityFamily != "zuva")
        return {};
    return {
        asleepLoop(d.familyClip("onboarding_sitting_asleep"), seatedDozing, 1, 1, 8, 13),
        sittingAsleepFalling(d.familyClip("onboarding_sitting_asleep_falling")),
        floorSittingToSleeping(d.familyClip("onboarding_floor_sitting_to_sleeping")),
        asleepLoop(d.familyClip("onboarding_floor_sleeping_loop"), curledUp, 1.04, 0.94, 15, 18),
        sleepingGoOff(d.familyClip("onboarding_sleeping_go_off")),
        floorSleepingWake(d.familyClip("onboarding_floor_sleeping_wake")),
        riderLoop(d.familyClip("onboarding_cloud_reading"), -70, 70, 3, 6, "eye_half", nullptr),
        riderLoop(d.familyClip("onboarding_cloud_ukelele"), -40, 90, 24, -4, "eye_happy", "mouth_grin"),
        riderLoop(d.familyClip("onboarding_cloud_working"), -50, 50, 6, -6, nullptr, "mouth_pp"),
        riderLoop(d.familyClip("onboarding_cloud_napping"), -14, 14, 0, 10, "eye_closed", "mouth_rest"),
        popcornRiderLoop(d.familyClip("onboarding_cloud_popcorn")),
        bodyLookingUser(d.familyClip("1_body_looking_user")),
        rightHandOnChin(d.familyClip("2_right_hand_on_chin")),
        reactionScared(d.familyClip("3_reaction_scared")),
    };
}

std::vector<Clip> familyNamedCopies(const PackDescription& d, const std::vector<Clip>& clips)
{
    std::vector<Clip> copies;
    if (d.activityFamily != "zuva" || d.familyClip("") == d.clip(""))
        return copies;
    // The base idle the greeting's layers sit on and the happy hop the wake ends with.
    for (const char* bare : {"0_idle_A", "happy_A"})
        for (const Clip& clip : clips)
            if (clip.name == d.clip(bare)) {
                Clip copy = clip;
                copy.name = d.familyClip(bare);
                copies.push_back(std::move(copy));
            }
    return copies;
}

} // namespace plumora::packgen
