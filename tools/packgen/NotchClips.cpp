#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"
#include "packgen/PopcornBucket.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

namespace {

// The pose the figure holds on the notch couch, keyed at `t`.
void couchPose(C& c, double t)
{
    c.translate("center", {{t, 0, -24}});
    c.rotate("leg_L", {{t, -68}});
    c.rotate("leg_R", {{t, 68}});
    c.rotate("arm_L", {{t, -18}});
    c.rotate("arm_R", {{t, 18}});
    c.rotate("head", {{t, 0}});
    c.rotate("body", {{t, 0}});
}

// The lower half of the couch pose: seated, legs out.
void couchPoseLegs(C& c, double t)
{
    c.translate("center", {{t, 0, -24}});
    c.rotate("leg_L", {{t, -68}});
    c.rotate("leg_R", {{t, 68}});
}

// Leaning out of the notch to peek or to speak: an entry, a loop held while leaned out, and
// an exit back to the resting pose, named as phases so each finds its siblings.
void leanOuts(ClipSet& s)
{
    struct Lean
    {
        const char* name;
        double head; // head turn while leaned out
        double eyeX, eyeY;
        double lift; // how far the figure rises out
    };
    for (const Lean& lean : {Lean{"notch_peeking_A", 10, 3, -4, 0}, Lean{"notch_speaking_A", -3, 0, 0, 3}}) {
        const std::string base = lean.name;
        {
            auto c = s.clip(base + "_phase1");
            c.rotate("head", {{0, 0}, {0.4, lean.head}});
            c.translate("center", {{0, 0, 0}, {0.4, 0, lean.lift}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 0, 0}, {0.4, lean.eyeX, lean.eyeY}});
            c.rotate("body", {{0, 0}, {0.2, 3}, {0.4, 0}});
            c.rotate("arm_L", {{0, 0}, {0.4, 0}});
            c.rotate("arm_R", {{0, 0}, {0.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.2, -10}, {0.4, 0}});
            c.rotate("ear_R", {{0, 0}, {0.2, 10}, {0.4, 0}});
            s.add(c);
        }
        {
            auto c = s.clip(base + "_phase2_loop");
            const bool speaking = lean.lift > 0;
            breathe(c, speaking ? 1.6 : 3.2, 0.5);
            if (speaking) {
                c.swingRotate("head", lean.head, -lean.head, 0.8, 1.6);
                c.swingTranslate("center", 0, lean.lift, 0, lean.lift + 1.5, 0.8, 1.6);
            } else {
                c.swingRotate("head", lean.head, lean.head + 2, 1.6, 3.2);
                c.translate("center", {{0, 0, 0}, {3.2, 0, 0}}, Curve::linear);
                for (const char* bone : {"eye_L", "eye_R"})
                    c.translate(bone, {{0, lean.eyeX, lean.eyeY}, {3.2, lean.eyeX, lean.eyeY}},
                                Curve::linear);
                c.blink(1.5);
            }
            s.add(c);
        }
        {
            auto c = s.clip(base + "_phase3");
            c.rotate("head", {{0, lean.head}, {0.4, 0}});
            c.translate("center", {{0, 0, lean.lift}, {0.4, 0, 0}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, lean.eyeX, lean.eyeY}, {0.4, 0, 0}});
            c.rotate("body", {{0, 0}, {0.4, 0}});
            c.rotate("arm_L", {{0, 0}, {0.4, 0}});
            c.rotate("arm_R", {{0, 0}, {0.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.2, 8}, {0.4, 0}});
            c.rotate("ear_R", {{0, 0}, {0.2, -8}, {0.4, 0}});
            s.add(c);
        }
    }
}

// The notch couch routine: a jump onto the couch that lands in the sitting pose of
// notch_sitting_A_loop, a sitting variant, and nine activities done on the couch, each an
// entry from the sitting pose, a loop, and an exit back to it.
void couch(ClipSet& s)
{
    {
        auto c = s.clip("notch_jumping_couch");
        c.translate("center", {{0, 0, 0}, {0.15, 0, -4}, {0.45, 0, 30}, {0.8, 0, -28}, {1.0, 0, -24}});
        c.scale("center", {{0, 1, 1}, {0.15, 1.1, 0.88}, {0.45, 0.94, 1.08}, {0.8, 1.1, 0.9}, {1.0, 1, 1}});
        c.rotate("leg_L", {{0, 0}, {0.45, 18}, {0.8, -68}});
        c.rotate("leg_R", {{0, 0}, {0.45, -18}, {0.8, 68}});
        c.rotate("arm_L", {{0, 0}, {0.45, -120}, {1.0, -18}});
        c.rotate("arm_R", {{0, 0}, {0.45, 120}, {1.0, 18}});
        c.rotate("head", {{0, 0}, {0.45, 4}, {1.0, 0}});
        c.rotate("body", {{0, 0}, {1.0, 0}});
        c.eyes(0.1, "eye_happy").eyes(0.9, "eye_open");
        c.event(0.12, "hop").event(0.8, "land");
        s.add(c);
    }
    {
        auto c = s.clip("notch_sitting_A_phase2_look_around");
        couchPose(c, 0);
        c.rotate("head", {{0.5, 8}, {1.3, 8}, {1.8, -8}, {2.6, -8}, {3.0, 0}});
        for (const char* bone : {"eye_L", "eye_R"})
            c.translate(bone, {{0, 0, 0}, {0.5, -5, 1}, {1.3, -5, 1}, {1.8, 5, 1}, {2.6, 5, 1}, {3.0, 0, 0}});
        couchPose(c, 3.0);
        c.blink(2.0);
        s.add(c);
    }

    struct Activity
    {
        const char* kind;
        double armL, armR;     // pose of the arms at the start of the loop
        double swingL, swingR; // how far each arm moves in the loop
        double period;         // of the arm motion; divides the loop length
        double head;
        const char* eyes;
        const char* mouth;
        bool holdsPopcornBucket = false;
    };
    const Activity activities[] = {
        {"working", -50, 50, -6, 6, 0.2, -6, nullptr, "mouth_pp"},
        {"reading", -70, 70, -3, 3, 1.6, 6, "eye_half", nullptr},
        {"napping", -14, 14, 0, 0, 1.6, 10, "eye_closed", "mouth_rest"},
        {"drawing", -20, 60, 0, 15, 0.4, -5, nullptr, "mouth_e"},
        {"playing", -100, 100, -25, 25, 0.4, 0, "eye_happy", "mouth_grin"},
        {"popcorn", -40, 80, 0, 50, 0.8, 3, nullptr, "mouth_o", true},
        {"scrolling", -45, 45, 0, 4, 0.8, -8, "eye_half", nullptr},
        {"writing", -30, 55, 0, 8, 0.4, -6, nullptr, nullptr},
        {"videogame", -55, 55, -5, 5, 0.2, -2, nullptr, "mouth_e"},
    };
    for (const Activity& a : activities) {
        const std::string base = std::string("notch_") + a.kind + "_A";
        const double loop = 1.6;
        {
            auto c = s.clip(base + "_phase1");
            couchPose(c, 0);
            c.rotate("arm_L", {{0.5, a.armL}});
            c.rotate("arm_R", {{0.5, a.armR}});
            c.rotate("head", {{0.5, a.head}});
            c.rotate("body", {{0.5, 0}});
            couchPoseLegs(c, 0.5);
            if (a.eyes)
                c.eyes(0.3, a.eyes);
            if (a.mouth)
                c.mouth(0.3, a.mouth);
            s.add(c);
            if (a.holdsPopcornBucket)
                holdPopcornBucket(s.clips.back());
        }
        {
            auto c = s.clip(base + "_phase2_loop");
            couchPoseLegs(c, 0);
            couchPoseLegs(c, loop);
            c.swingRotate("arm_L", a.armL, a.armL + a.swingL, a.period, loop);
            c.swingRotate("arm_R", a.armR, a.armR + a.swingR, a.period, loop);
            c.swingRotate("head", a.head, a.head + 2, loop, loop);
            c.swingScale("body", 1, 1, 1.02, 0.98, loop, loop);
            if (a.eyes)
                c.eyes(0, a.eyes).eyes(loop, a.eyes);
            else
                c.blink(1.1);
            if (a.mouth)
                c.mouth(0, a.mouth);
            if (std::string(a.kind) == "napping")
                floatFx(c, "fx_zzz", 0.1, 1.5, 26, loop);
            s.add(c);
            if (a.holdsPopcornBucket)
                holdPopcornBucket(s.clips.back());
        }
        {
            auto c = s.clip(base + "_phase3");
            c.rotate("arm_L", {{0, a.armL}});
            c.rotate("arm_R", {{0, a.armR}});
            c.rotate("head", {{0, a.head}});
            c.rotate("body", {{0, 0}});
            couchPose(c, 0.5);
            couchPoseLegs(c, 0);
            c.eyes(0.25, "eye_open").mouth(0.25, "mouth_rest");
            s.add(c);
            if (a.holdsPopcornBucket)
                putAwayPopcornBucket(s.clips.back());
        }
        if (std::string(a.kind) == "reading") {
            // A variant between loops: a page turned.
            auto c = s.clip(base + "_phase2_page_turn");
            couchPoseLegs(c, 0);
            couchPoseLegs(c, 0.8);
            c.rotate("arm_L", {{0, a.armL}, {0.8, a.armL}});
            c.rotate("arm_R", {{0, a.armR}, {0.3, a.armR + 40}, {0.8, a.armR}});
            c.rotate("head", {{0, a.head}, {0.3, a.head - 4}, {0.8, a.head}});
            c.rotate("body", {{0, 0}, {0.8, 0}});
            c.eyes(0, a.eyes).eyes(0.8, a.eyes);
            s.add(c);
        }
    }
}

} // namespace

void notch(ClipSet& s)
{
    {
        auto c = s.clip("notch_idle_loop");
        breathe(c, 3.2, 0.7);
        c.swingRotate("head", -3, 3, 3.2, 3.2);
        c.blink(1.7);
        s.add(c);
    }
    {
        auto c = s.clip("notch_sitting_A_loop");
        c.translate("center", {{0, 0, -24}, {3.2, 0, -24}}, Curve::linear);
        c.swingRotate("leg_L", -68, -58, 0.8, 3.2);
        c.swingRotate("leg_R", 58, 68, 0.8, 3.2, 0.5);
        c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, 3.2);
        c.swingRotate("head", -2, 2, 3.2, 3.2);
        c.rotate("arm_L", {{0, -18}, {3.2, -18}}, Curve::linear);
        c.rotate("arm_R", {{0, 18}, {3.2, 18}}, Curve::linear);
        c.blink(2.2);
        s.add(c);
    }
    leanOuts(s);
    couch(s);
    {
        auto c = s.clip("notch_sleeping_loop");
        c.swingScale("body", 1, 1, 1.04, 0.96, 1.8, 3.6);
        c.swingRotate("head", 8, 11, 1.8, 3.6);
        c.rotate("arm_L", {{0, -14}, {3.6, -14}}, Curve::linear);
        c.rotate("arm_R", {{0, 14}, {3.6, 14}}, Curve::linear);
        c.rotate("ear_L", {{0, 22}, {3.6, 22}}, Curve::linear);
        c.rotate("ear_R", {{0, -22}, {3.6, -22}}, Curve::linear);
        c.eyes(0, "eye_closed").eyes(3.6, "eye_closed");
        floatFx(c, "fx_zzz", 0.2, 3.4, 30, 3.6);
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
