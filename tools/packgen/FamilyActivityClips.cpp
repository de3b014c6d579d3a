#include "packgen/FamilyActivityClips.h"

#include "packgen/ClipBuilder.h"
#include "packgen/PopcornBucket.h"

#include <map>
#include <string>
#include <string_view>

namespace plumora::packgen {

namespace {

// What the figure does with its arms and face while it holds one activity.
struct FamilyActivityPose
{
    const char* word;      // the activity's gerund ("reading")
    double armL, armR;     // arms while held
    double swingL, swingR; // how far each arm moves in a loop
    double head;           // head tilt while held
    const char* eyes;      // nullptr: open, blinking
    const char* mouth;
    std::vector<const char*> loops;      // "loop" or "loopA", "loopB"
    std::vector<const char*> variations; // "flip", "look_up", "look_user", "scratch", "thinking"
    bool holdsPopcornBucket = false;
};

const std::map<std::string, std::vector<FamilyActivityPose>>& familyActivityPoses()
{
    static const std::map<std::string, std::vector<FamilyActivityPose>> families{
        {"zuva",
         {{"relaxing", -30, 30, 0, 0, -4, "eye_half", "mouth_grin", {"loop"}, {}},
          {"reading", -70, 70, -3, 3, 6, "eye_half", nullptr, {"loop"}, {"flip", "look_up", "look_user"}},
          {"popcorn",
           -40,
           80,
           0,
           50,
           3,
           nullptr,
           "mouth_o",
           {"loopA", "loopB"},
           {"look_user", "scratch"},
           true},
          {"napping", -14, 14, 0, 0, 10, "eye_closed", "mouth_rest", {"loop"}, {}},
          {"working", -50, 50, -6, 6, -6, nullptr, "mouth_pp", {"loopA", "loopB"}, {"thinking", "scratch"}}}},
        // The cleaning family alternates floor and wall loops, walks while it cleans and changes
        // over between the two; its looks and changes are variation-shaped clips.
        {"mopwell",
         {{"cleaning",
           -20,
           60,
           -10,
           30,
           4,
           nullptr,
           "mouth_grin",
           {"loop", "wall_loop", "walking_A_loop"},
           {"look_around", "wall_look_user", "loop_to_wall_loop", "wall_loop_to_loop"}}}},
        // The PebblePals members each name these with their own id ("vavad_reading_A_phase1").
        {"pebblepals",
         {{"reading",
           -70,
           70,
           -3,
           3,
           6,
           "eye_half",
           nullptr,
           {"loop"},
           {"flip", "look_up", "look_user", "scratch"}},
          {"writing", -60, 40, -4, 10, 8, nullptr, "mouth_pp", {"loop"}, {"flip", "look_user", "thinking"}},
          {"napping", -14, 14, 0, 0, 10, "eye_closed", "mouth_rest", {"loop"}, {}},
          {"sleeping", -8, 8, 0, 0, 16, "eye_closed", "mouth_o", {"loop"}, {}},
          {"popcorn",
           -40,
           80,
           0,
           50,
           3,
           nullptr,
           "mouth_o",
           {"loopA", "loopB"},
           {"look_up", "look_user", "scratch"},
           true},
          {"snacking",
           -30,
           90,
           0,
           40,
           4,
           nullptr,
           "mouth_grin",
           {"loop"},
           {"long_food", "long_sip", "look_around"}},
          {"scrolling",
           -50,
           50,
           0,
           6,
           10,
           "eye_half",
           nullptr,
           {"loop"},
           {"like", "look_user", "stare", "thinking"}},
          {"fishing", -90, 20, -6, 0, -4, nullptr, "mouth_rest", {"loop"}, {}},
          {"music", -30, 30, -20, 20, -6, "eye_happy", "mouth_grin", {"loopA", "loopB"}, {}}}},
        // The dog family's activities used here are single clips (see familyOneShots).
        {"doge", {}},
        // The meme family's gags are clips of its own (see buildDoruGagClips), and so is its
        // video game; these are the quiet activities its table picks between them.
        {"doru",
         {{"reading", -70, 70, -3, 3, 6, "eye_half", nullptr, {"loop"}, {"flip", "look_around", "look_user"}},
          {"popcorn",
           -40,
           80,
           0,
           50,
           3,
           nullptr,
           "mouth_o",
           {"loopA", "loopB"},
           {"look_up", "look_user", "scratch"},
           true},
          {"napping", -14, 14, 0, 0, 10, "eye_closed", "mouth_rest", {"loop"}, {}},
          {"sleeping", -8, 8, 0, 0, 16, "eye_closed", "mouth_o", {"loop"}, {}}}}};
    return families;
}

// The rest of a family's table, which only a full pack carries: the compact test packs keep to
// the activities their playbacks' tests drive. `bareLoops` are loops of their own, played with no
// entering or leaving clip ("music_A_loop").
struct FamilyTableExtras
{
    std::vector<FamilyActivityPose> activities;
    std::vector<const char*> oneShots;
    std::vector<const char*> bareLoops;
};

const std::map<std::string, FamilyTableExtras>& familyTableExtras()
{
    static const std::map<std::string, FamilyTableExtras> extras{
        {"mopwell",
         {{{"playing",
            -90,
            90,
            -30,
            30,
            -4,
            "eye_happy",
            "mouth_grin",
            {"loop"},
            {"look_around", "look_user"}},
           {"reading",
            -70,
            70,
            -3,
            3,
            6,
            "eye_half",
            nullptr,
            {"loop"},
            {"flip", "look_user", "thinking", "fall_asleep"}}},
          // The hop its room greets it with.
          {"happy_jump_A"},
          {"music_A_loop", "music_B_loop"}}},
        {"doge",
         {{{"digging", -120, 120, -40, 40, 14, nullptr, "mouth_grin", {"loop"}, {"look_user"}},
           {"working", -50, 50, -6, 6, -6, nullptr, "mouth_pp", {"loop"}, {"look_user", "stare"}},
           {"bed", -14, 14, 0, 0, 12, "eye_half", "mouth_rest", {"loop"}, {"look_user", "sniff"}},
           {"playing", -90, 90, -30, 30, -4, "eye_happy", "mouth_grin", {"loop"}, {}},
           {"napping", -14, 14, 0, 0, 10, "eye_closed", "mouth_rest", {"loop"}, {}},
           {"relaxing", -30, 30, 0, 0, -4, "eye_half", "mouth_grin", {"loop"}, {}},
           {"popcorn",
            -40,
            80,
            0,
            50,
            3,
            nullptr,
            "mouth_o",
            {"loopA", "loopB"},
            {"look_user", "look_up", "scratch"},
            true}},
          {},
          {}}}};
    return extras;
}

// Activities played as one clip, without entering or leaving a pose.
const std::map<std::string, std::vector<const char*>>& familyOneShots()
{
    static const std::map<std::string, std::vector<const char*>> oneShots{
        {"doge", {"happy_jump_A", "chef_A", "gives_paw_A"}}};
    return oneShots;
}

// Special events a family lists in its manifest beside the generic ones: clip names (without the
// pack prefix) and weights.
const std::map<std::string, std::vector<FamilySpecialEvent>>& familySpecialEventTable()
{
    static const std::map<std::string, std::vector<FamilySpecialEvent>> events{
        {"mopwell", {{"siren_A", 1}, {"vacuum_suck_A", 1}, {"dance_67_A", 1}}},
        {"doru", {{"siren_A", 1}, {"vacuum_suck_A", 1}}}};
    return events;
}

// Seated on the floor with the legs out, keyed at `t`.
void familySeatedLegs(ClipBuilder& c, double t)
{
    c.translate("center", {{t, 0, -24}});
    c.rotate("leg_L", {{t, -68}});
    c.rotate("leg_R", {{t, 68}});
}

// Standing on straight legs with the body upright from 0 to `end`.
void familyStanding(ClipBuilder& c, double end)
{
    for (const char* bone : {"leg_L", "leg_R", "body"})
        c.rotate(bone, {{0, 0}, {end, 0}});
}

void familyHeldPose(ClipBuilder& c, const FamilyActivityPose& a, double t)
{
    familySeatedLegs(c, t);
    c.rotate("arm_L", {{t, a.armL}});
    c.rotate("arm_R", {{t, a.armR}});
    c.rotate("head", {{t, a.head}});
    c.rotate("body", {{t, 0}});
}

void familyHeldFace(ClipBuilder& c, const FamilyActivityPose& a, double end)
{
    if (a.eyes)
        c.eyes(0, a.eyes).eyes(end, a.eyes);
    else
        c.blink(end * 0.6);
    if (a.mouth)
        c.mouth(0, a.mouth);
}

Clip familyEnter(const std::string& name, const FamilyActivityPose& a)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, 0}, {0.5, 0, -24}}, Curve::easeOut);
    c.rotate("leg_L", {{0, 0}, {0.5, -68}}, Curve::easeOut);
    c.rotate("leg_R", {{0, 0}, {0.5, 68}}, Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {0.7, a.armL}});
    c.rotate("arm_R", {{0, 0}, {0.7, a.armR}});
    c.rotate("head", {{0, 0}, {0.7, a.head}});
    c.rotate("body", {{0, 0}, {0.25, 4}, {0.7, 0}});
    if (a.eyes)
        c.eyes(0.5, a.eyes);
    if (a.mouth)
        c.mouth(0.5, a.mouth);
    return c.take();
}

Clip familyLoop(const std::string& name, const FamilyActivityPose& a, double period)
{
    ClipBuilder c(name);
    const double length = period * 2;
    familySeatedLegs(c, 0);
    familySeatedLegs(c, length);
    c.swingRotate("arm_L", a.armL, a.armL + a.swingL, period, length);
    c.swingRotate("arm_R", a.armR, a.armR + a.swingR, period, length);
    c.swingRotate("head", a.head, a.head + 2, length, length);
    c.swingScale("body", 1, 1, 1.02, 0.98, length, length);
    familyHeldFace(c, a, length);
    return c.take();
}

Clip familyVariation(const std::string& name, const FamilyActivityPose& a, const std::string& kind)
{
    ClipBuilder c(name);
    const double length = 1.2;
    familyHeldPose(c, a, 0);
    if (kind == "flip") {
        c.rotate("arm_R", {{0.4, a.armR + 40}, {0.8, a.armR}});
    } else if (kind == "look_up") {
        c.rotate("head", {{0.3, a.head - 12}, {0.9, a.head - 12}});
        for (const char* bone : {"eye_L", "eye_R"})
            c.translate(bone, {{0, 0, 0}, {0.3, 0, 4}, {0.9, 0, 4}, {length, 0, 0}});
    } else if (kind == "look_user") {
        c.rotate("head", {{0.3, 0}, {0.9, 0}});
        c.eyes(0.2, "eye_open").blink(0.6);
    } else if (kind == "scratch") {
        c.rotate("arm_R", {{0.3, 160}, {0.5, 150}, {0.7, 160}, {0.9, a.armR}});
    } else if (kind == "thinking") {
        c.rotate("arm_R", {{0.3, 120}, {0.9, 120}});
        c.rotate("head", {{0.3, a.head + 8}, {0.9, a.head + 8}});
    } else if (kind == "long_food" || kind == "long_sip") {
        // The hand comes up to the mouth and stays a moment.
        c.rotate("arm_R", {{0.3, 150}, {0.9, 150}});
        c.mouth(0.3, kind == "long_sip" ? "mouth_u" : "mouth_o").mouth(0.9, a.mouth ? a.mouth : "mouth_rest");
        if (kind == "long_sip")
            c.eyes(0.3, "eye_half").eyes(0.9, "eye_open");
    } else if (kind == "fall_asleep") {
        c.rotate("head", {{0.5, a.head + 14}, {0.9, a.head + 14}});
        c.eyes(0.3, "eye_half").eyes(0.6, "eye_closed").eyes(1.1, "eye_open");
    } else if (kind == "sniff") {
        c.rotate(
            "head",
            {{0.2, a.head + 10}, {0.35, a.head + 6}, {0.5, a.head + 10}, {0.65, a.head + 6}, {0.9, a.head}});
    } else if (kind == "look_around") {
        c.rotate("head", {{0.3, a.head + 14}, {0.6, a.head - 14}, {0.9, a.head}});
    } else if (kind == "like") {
        c.rotate("arm_R", {{0.2, a.armR + 30}, {0.35, a.armR}, {0.5, a.armR + 30}, {0.65, a.armR}});
        c.eyes(0.2, "eye_happy").eyes(0.9, "eye_open");
    } else if (kind == "stare") {
        c.rotate("head", {{0.3, a.head + 4}, {0.9, a.head + 4}});
        c.eyes(0.2, "eye_open").mouth(0.2, "mouth_o").mouth(0.9, "mouth_rest");
    }
    familyHeldPose(c, a, length);
    return c.take();
}

// A standing one-off: a bounce with the arms up and a turn of the head, `length` seconds.
Clip familyOneShot(const std::string& name, double length)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, 0}, {length * 0.3, 0, 18}, {length * 0.6, 0, 0}, {length, 0, 0}},
                Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {length * 0.3, -120}, {length * 0.7, -120}, {length, 0}});
    c.rotate("arm_R", {{0, 0}, {length * 0.3, 120}, {length * 0.7, 120}, {length, 0}});
    c.rotate("head", {{0, 0}, {length * 0.5, 8}, {length, 0}});
    // Standing: the legs straight and the body upright, whatever pose came before.
    familyStanding(c, length);
    c.eyes(0, "eye_happy").eyes(length, "eye_open").mouth(0, "mouth_grin").mouth(length, "mouth_rest");
    return c.take();
}

// A standing groove: the figure bobs to the beat with its arms swaying, `period` a beat.
Clip familyGrooveLoop(const std::string& name, double period)
{
    ClipBuilder c(name);
    const double length = period * 4;
    c.swingTranslate("center", 0, 0, 0, 6, period / 2, period);
    c.swingRotate("arm_L", -40, -90, period, length);
    c.swingRotate("arm_R", 40, 90, period, length);
    c.swingRotate("head", -6, 6, period * 2, length);
    familyStanding(c, length);
    c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
    return c.take();
}

Clip familyExit(const std::string& name, const FamilyActivityPose& a)
{
    ClipBuilder c(name);
    familyHeldPose(c, a, 0);
    c.translate("center", {{0.6, 0, 0}}, Curve::easeOut);
    c.rotate("leg_L", {{0.6, 0}}, Curve::easeOut);
    c.rotate("leg_R", {{0.6, 0}}, Curve::easeOut);
    c.rotate("arm_L", {{0.6, 0}});
    c.rotate("arm_R", {{0.6, 0}});
    c.rotate("head", {{0.6, 0}});
    c.rotate("body", {{0.3, -4}, {0.6, 0}});
    c.eyes(0.4, "eye_open").mouth(0.4, "mouth_rest");
    return c.take();
}

// On the phone: one hand held at the ear, the head tilted into it, the mouth chattering.
Clip doruCall(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 4.0;
    c.rotate("arm_L", {{0, 0}, {0.4, -150}, {length - 0.4, -150}, {length, 0}});
    c.rotate("head", {{0, 0}, {0.4, -10}, {length - 0.4, -10}, {length, 0}});
    for (int i = 0; i < 8; ++i)
        c.mouth(0.5 + i * 0.4, i % 2 ? "mouth_rest" : "mouth_o");
    c.mouth(length, "mouth_rest");
    c.blink(length * 0.5);
    return c.take();
}

// Breaking up: the figure jitters sideways and flickers thinner and wider.
Clip doruGlitch(const std::string& name)
{
    ClipBuilder c(name);
    c.translate("center",
                {{0, 0, 0},
                 {0.1, 10, 0},
                 {0.2, -12, 0},
                 {0.3, 8, 4},
                 {0.4, -10, 0},
                 {0.6, 14, 0},
                 {0.8, -6, 0},
                 {1.0, 0, 0},
                 {1.2, 0, 0}},
                Curve::stepped);
    c.scale("center",
            {{0, 1, 1}, {0.2, 1.3, 0.8}, {0.4, 0.7, 1.2}, {0.6, 1.4, 0.6}, {0.9, 0.3, 1.4}, {1.2, 0.05, 1.6}},
            Curve::stepped);
    c.eyes(0, "eye_closed").mouth(0, "mouth_frown");
    return c.take();
}

// Back from the glitch: a shake of the head and a grin.
Clip doruGlitchComeBack(const std::string& name)
{
    ClipBuilder c(name);
    c.rotate("head", {{0, 0}, {0.2, 12}, {0.4, -12}, {0.6, 8}, {0.8, 0}});
    c.translate("center", {{0, 0, 0}, {0.3, 0, 10}, {0.6, 0, 0}, {1.2, 0, 0}}, Curve::easeOut);
    c.eyes(0, "eye_open").mouth(0.6, "mouth_grin").mouth(1.2, "mouth_rest");
    return c.take();
}

// Startled by the pursuer: a jump back with the arms up.
Clip doruJobScare(const std::string& name)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, 0}, {0.2, 0, 26}, {0.5, 0, 0}, {0.9, 0, 0}}, Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {0.2, -160}, {0.9, -150}});
    c.rotate("arm_R", {{0, 0}, {0.2, 160}, {0.9, 150}});
    c.eyes(0, "eye_open").mouth(0, "mouth_o");
    return c.take();
}

// Fleeing: a fast run cycle with the arms flailing.
Clip doruJobRun(const std::string& name)
{
    ClipBuilder c(name);
    const double period = 0.3;
    c.swingRotate("leg_L", -40, 40, period, period * 2);
    c.swingRotate("leg_R", 40, -40, period, period * 2);
    c.swingRotate("arm_L", -150, -100, period, period * 2);
    c.swingRotate("arm_R", 150, 100, period, period * 2);
    c.swingTranslate("center", 0, 0, 0, 8, period, period * 2);
    c.mouth(0, "mouth_o");
    return c.take();
}

// The giant's lean: a slow, knowing nod, arms folded.
Clip doruSigma(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 2.4;
    c.rotate("arm_L", {{0, -60}, {length, -60}});
    c.rotate("arm_R", {{0, 60}, {length, 60}});
    c.rotate("head", {{0, 0}, {0.8, 8}, {1.6, -4}, {length, 0}});
    c.eyes(0, "eye_half").mouth(0, "mouth_grin");
    return c.take();
}

// The window vacuum: the figure leans in with its mouth wide open and its arms pulling, long
// enough for the window's flight (a lead of 1.5 s, then 2 s into the mouth), and gulps at the end.
Clip doruVacuumSuck(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 3.8;
    c.translate("center", {{0, 0, 0}, {0.4, 0, -6}, {3.4, 0, -6}, {3.6, 0, 8}, {length, 0, 0}},
                Curve::easeOut);
    c.rotate("body", {{0, 0}, {0.4, 10}, {3.4, 12}, {length, 0}});
    c.rotate("head", {{0, 0}, {0.4, 14}, {1.5, 10}, {2.5, 16}, {3.4, 12}, {length, 0}});
    c.swingRotate("arm_L", -110, -70, 0.25, 3.4);
    c.swingRotate("arm_R", 110, 70, 0.25, 3.4);
    c.rotate("arm_L", {{3.6, 0}});
    c.rotate("arm_R", {{3.6, 0}});
    c.eyes(0, "eye_half")
        .mouth(0, "mouth_o")
        .eyes(3.5, "eye_happy")
        .mouth(3.5, "mouth_grin")
        .mouth(length, "mouth_rest");
    return c.take();
}

// A doomscroll clone's entrance: a jump with a full turn of the body, landing in a crouch. The
// second flips the other way with the arms out.
Clip doruBackflip(const std::string& name, double direction)
{
    ClipBuilder c(name);
    const double length = 0.9;
    c.translate("center",
                {{0, 0, 0}, {0.15, 0, -8}, {0.45, 0, 60}, {0.75, 0, 0}, {0.82, 0, -10}, {length, 0, 0}},
                Curve::easeOut);
    c.rotate("center", {{0, 0},
                        {0.15, 0},
                        {0.3, direction * 120},
                        {0.45, direction * 240},
                        {0.6, direction * 360},
                        {length, direction * 360}});
    c.rotate("arm_L", {{0, 0}, {0.15, -160}, {0.6, -60}, {length, 0}});
    c.rotate("arm_R", {{0, 0}, {0.15, 160}, {0.6, 60}, {length, 0}});
    c.rotate("leg_L", {{0, 0}, {0.3, -50}, {0.6, 0}});
    c.rotate("leg_R", {{0, 0}, {0.3, 50}, {0.6, 0}});
    c.eyes(0, "eye_happy").mouth(0, "mouth_grin").eyes(length, "eye_open");
    return c.take();
}

// An idle of the swarm's cycle: a bob with a look over the shoulder.
Clip doruIdleLook(const std::string& name, double period, double lean)
{
    ClipBuilder c(name);
    c.swingTranslate("center", 0, 0, 0, 3, period / 2, period);
    c.rotate("head", {{0, 0}, {period * 0.3, lean}, {period * 0.7, lean}, {period, 0}});
    c.swingRotate("arm_L", -8, 8, period / 2, period);
    c.swingRotate("arm_R", 8, -8, period / 2, period);
    c.blink(period * 0.5);
    return c.take();
}

// Glad to be put down: a little hop with the arms thrown up.
Clip doruHappyHop(const std::string& name)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, 0}, {0.2, 0, 14}, {0.4, 0, 0}, {0.6, 0, 0}}, Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {0.2, -110}, {0.6, 0}});
    c.rotate("arm_R", {{0, 0}, {0.2, 110}, {0.6, 0}});
    c.eyes(0, "eye_happy").eyes(0.6, "eye_open").mouth(0, "mouth_grin").mouth(0.6, "mouth_rest");
    return c.take();
}

// Seated with a controller: settling in, then thumbs working.
Clip doruVideogameSitDown(const std::string& name)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, 0}, {0.5, 0, -24}}, Curve::easeOut);
    c.rotate("leg_L", {{0, 0}, {0.5, -68}}, Curve::easeOut);
    c.rotate("leg_R", {{0, 0}, {0.5, 68}}, Curve::easeOut);
    c.rotate("arm_L", {{0, 0}, {0.6, -60}});
    c.rotate("arm_R", {{0, 0}, {0.6, 60}});
    c.rotate("head", {{0, 0}, {0.6, 8}});
    return c.take();
}

Clip doruVideogameLoop(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 1.2;
    c.translate("center", {{0, 0, -24}, {length, 0, -24}});
    c.rotate("leg_L", {{0, -68}, {length, -68}});
    c.rotate("leg_R", {{0, 68}, {length, 68}});
    c.swingRotate("arm_L", -60, -52, 0.15, length);
    c.swingRotate("arm_R", 60, 52, 0.15, length);
    c.rotate("head", {{0, 8}, {0.6, 12}, {length, 8}});
    c.eyes(0, "eye_half").mouth(0, "mouth_o");
    return c.take();
}

// The second loop: quicker thumbs, the head bobbing with them.
Clip doruVideogameLoopB(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 0.9;
    c.translate("center", {{0, 0, -24}, {length, 0, -24}});
    c.rotate("leg_L", {{0, -68}, {length, -68}});
    c.rotate("leg_R", {{0, 68}, {length, 68}});
    c.swingRotate("arm_L", -60, -48, 0.1, length);
    c.swingRotate("arm_R", 60, 48, 0.1, length);
    c.rotate("head", {{0, 8}, {0.45, 3}, {length, 8}});
    c.eyes(0, "eye_open").mouth(0, "mouth_pp");
    return c.take();
}

// A level won: the controller thrown up in both hands, then back to playing.
Clip doruVideogameComplete(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 1.4;
    c.translate("center", {{0, 0, -24}, {0.3, 0, -14}, {0.7, 0, -24}, {length, 0, -24}}, Curve::easeOut);
    c.rotate("leg_L", {{0, -68}, {length, -68}});
    c.rotate("leg_R", {{0, 68}, {length, 68}});
    c.rotate("arm_L", {{0, -60}, {0.3, -150}, {1.0, -150}, {length, -60}});
    c.rotate("arm_R", {{0, 60}, {0.3, 150}, {1.0, 150}, {length, 60}});
    c.rotate("head", {{0, 8}, {0.3, -6}, {1.0, -6}, {length, 8}});
    c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
    c.eyes(1.1, "eye_half").mouth(1.1, "mouth_o");
    return c.take();
}

// A level lost: the head drops and the arms slump before the next try.
Clip doruVideogameFail(const std::string& name)
{
    ClipBuilder c(name);
    const double length = 1.4;
    c.translate("center", {{0, 0, -24}, {0.4, 0, -28}, {1.0, 0, -28}, {length, 0, -24}});
    c.rotate("leg_L", {{0, -68}, {length, -68}});
    c.rotate("leg_R", {{0, 68}, {length, 68}});
    c.rotate("arm_L", {{0, -60}, {0.4, -20}, {1.0, -20}, {length, -60}});
    c.rotate("arm_R", {{0, 60}, {0.4, 20}, {1.0, 20}, {length, 60}});
    c.rotate("head", {{0, 8}, {0.4, 22}, {1.0, 22}, {length, 8}});
    c.eyes(0, "eye_sad").mouth(0, "mouth_rest");
    c.eyes(1.1, "eye_half").mouth(1.1, "mouth_o");
    return c.take();
}

// The controller put down and back on its feet: the sitting down played backwards.
Clip doruVideogameStandUp(const std::string& name)
{
    ClipBuilder c(name);
    c.translate("center", {{0, 0, -24}, {0.5, 0, 0}}, Curve::easeOut);
    c.rotate("leg_L", {{0, -68}, {0.5, 0}}, Curve::easeOut);
    c.rotate("leg_R", {{0, 68}, {0.5, 0}}, Curve::easeOut);
    c.rotate("arm_L", {{0, -60}, {0.6, 0}});
    c.rotate("arm_R", {{0, 60}, {0.6, 0}});
    c.rotate("head", {{0, 8}, {0.6, 0}});
    return c.take();
}

// Under water: a slow float with the arms paddling.
Clip doruScuba(const std::string& name, double period)
{
    ClipBuilder c(name);
    c.swingTranslate("center", 0, 0, 0, 10, period / 2, period);
    c.swingRotate("arm_L", -120, -60, period / 2, period);
    c.swingRotate("arm_R", 120, 60, period / 2, period);
    c.swingRotate("body", -6, 6, period / 2, period);
    c.eyes(0, "eye_half").mouth(0, "mouth_o");
    return c.take();
}

std::vector<Clip> buildDoruGagClips(const PackDescription& d)
{
    std::vector<Clip> clips{doruCall(d.clip("call_A")),
                            doruGlitch(d.clip("glitch_A")),
                            doruGlitchComeBack(d.clip("glitch_come_back_A")),
                            doruJobScare(d.clip("job_scare")),
                            doruJobRun(d.clip("job_run")),
                            doruSigma(d.clip("sigma_A")),
                            doruVacuumSuck(d.clip("vacuum_suck_A")),
                            doruBackflip(d.clip("backflip_A"), -1),
                            doruBackflip(d.clip("backflip_B"), 1),
                            doruIdleLook(d.clip("idle_D"), 2.0, -8),
                            doruVideogameSitDown(d.clip("videogame_A_phase1")),
                            doruVideogameLoop(d.clip("videogame_A_phase2_loopA")),
                            doruVideogameLoopB(d.clip("videogame_A_phase2_loopB")),
                            doruVideogameComplete(d.clip("videogame_A_phase2_complete")),
                            doruVideogameFail(d.clip("videogame_A_phase2_fail")),
                            doruVideogameStandUp(d.clip("videogame_A_phase3"))};
    // The swarm's idle cycle and landing reaction, which only the full profile has already.
    if (d.profile == AnimationProfile::compact) {
        clips.push_back(doruIdleLook(d.clip("idle_C"), 1.6, 8));
        clips.push_back(doruHappyHop(d.clip("happy_hop")));
    }
    if (d.swarmScuba) {
        clips.push_back(doruScuba(d.clip("scuba_A_loop"), 2.4));
        clips.push_back(doruScuba(d.clip("scuba_B_loop"), 3.0));
    }
    return clips;
}

} // namespace

bool isKnownActivityFamily(const std::string& family)
{
    return familyActivityPoses().count(family) > 0;
}

std::vector<Clip> buildFamilyActivityClips(const PackDescription& d)
{
    std::vector<Clip> clips;
    const auto found = familyActivityPoses().find(d.activityFamily);
    if (found == familyActivityPoses().end())
        return clips;
    std::vector<FamilyActivityPose> activities = found->second;
    std::vector<const char*> oneShots;
    if (const auto listed = familyOneShots().find(d.activityFamily); listed != familyOneShots().end())
        oneShots = listed->second;
    const auto extras = familyTableExtras().find(d.activityFamily);
    const bool withExtras = d.profile == AnimationProfile::full && extras != familyTableExtras().end();
    if (withExtras) {
        activities.insert(activities.end(), extras->second.activities.begin(),
                          extras->second.activities.end());
        oneShots.insert(oneShots.end(), extras->second.oneShots.begin(), extras->second.oneShots.end());
    }
    for (const FamilyActivityPose& a : activities) {
        const std::string stem = d.familyClip(std::string(a.word) + "_A");
        const std::size_t first = clips.size();
        clips.push_back(familyEnter(stem + "_phase1", a));
        double period = 0.8;
        for (const char* loop : a.loops) {
            clips.push_back(familyLoop(stem + "_phase2_" + loop, a, period));
            period += 0.4;
        }
        for (const char* variation : a.variations)
            clips.push_back(familyVariation(stem + "_phase2_" + variation, a, variation));
        clips.push_back(familyExit(stem + "_phase3", a));
        if (a.holdsPopcornBucket) {
            for (std::size_t i = first; i + 1 < clips.size(); ++i)
                holdPopcornBucket(clips[i]);
            putAwayPopcornBucket(clips.back());
        }
    }
    if (withExtras) {
        double period = 0.5;
        for (const char* bare : extras->second.bareLoops) {
            clips.push_back(familyGrooveLoop(d.familyClip(bare), period));
            period += 0.1;
        }
    }
    double length = 1.6;
    for (const char* bare : oneShots) {
        clips.push_back(familyOneShot(d.clip(bare), length));
        length += 0.2;
    }
    for (const FamilySpecialEvent& event : familySpecialEvents(d))
        if (!(d.activityFamily == "doru" && std::string_view(event.bare) == "vacuum_suck_A"))
            clips.push_back(
                familyOneShot(d.clip(event.bare), 2.4)); // the meme family's vacuum is its own gag clip
    if (d.activityFamily == "doru")
        for (Clip& clip : buildDoruGagClips(d))
            clips.push_back(std::move(clip));
    return clips;
}

std::vector<FamilySpecialEvent> familySpecialEvents(const PackDescription& description)
{
    const auto found = familySpecialEventTable().find(description.activityFamily);
    return found == familySpecialEventTable().end() ? std::vector<FamilySpecialEvent>{} : found->second;
}

} // namespace plumora::packgen
