#include "packgen/AnimationLibrary.h"

#include "packgen/CharacterArt.h"
#include "packgen/CharacterRig.h"
#include "packgen/ClipBuilder.h"

namespace plumora::packgen {

namespace {

using C = ClipBuilder;

// Shared motifs -----------------------------------------------------------------------------

// Calm breathing over `duration` (a whole number of 1.6 s breaths keeps loops seamless).
void breathe(C& c, double duration, double depth = 1.0)
{
    c.swingScale("body", 1, 1, 1 + 0.025 * depth, 1 - 0.02 * depth, 1.6, duration);
    c.swingTranslate("head", 0, 0, 0, -1.6 * depth, 1.6, duration);
    c.swingRotate("arm_L", 0, -3 * depth, 1.6, duration, 0.1);
    c.swingRotate("arm_R", 0, 3 * depth, 1.6, duration, 0.1);
    c.swingRotate("ear_L", 0, 5 * depth, 1.6, duration, 0.25);
    c.swingRotate("ear_R", 0, -5 * depth, 1.6, duration, 0.25);
}

// Eyes and mouth slid toward the way the figure faces, so it reads as turned in profile.
void faceForward(C& c, double duration, double amount = 8)
{
    for (const char* bone : {"eye_L", "eye_R", "brow_L", "brow_R"})
        c.translate(bone, {{0, amount, 0}, {duration, amount, 0}}, Curve::linear);
    c.translate("mouth", {{0, amount * 0.9, 0}, {duration, amount * 0.9, 0}}, Curve::linear);
}

// Sitting down: the figure drops and its legs splay out to the sides.
void seatedPose(C& c, double t0, double t1)
{
    c.translate("center", {{t0, 0, 0}, {t1, 0, -24}}, Curve::easeOut);
    c.rotate("leg_L", {{t0, 0}, {t1, -68}}, Curve::easeOut);
    c.rotate("leg_R", {{t0, 0}, {t1, 68}}, Curve::easeOut);
}

void rosyCheeks(C& c, double t0, double t1, double out, double end)
{
    for (const char* slot : {"cheek_L", "cheek_R"})
        c.rgba(slot, {{t0, "ffffffb3"}, {t1, "ffffffff"}, {out, "ffffffff"}, {end, "ffffffb3"}});
}

// A small effect that rises from above the head and fades. With `loopEnd`, the effect bone
// settles back (unseen) by then, so a looping clip starts over cleanly.
void floatFx(C& c, const char* slot, double t0, double t1, double rise = 30, double loopEnd = 0)
{
    c.attachment(slot, {{t0, slot}, {t1, nullptr}});
    c.rgba(slot, {{t0, "ffffff00"},
                  {t0 + (t1 - t0) * 0.2, "ffffffff"},
                  {t0 + (t1 - t0) * 0.7, "ffffffff"},
                  {t1, "ffffff00"}});
    c.translate("fx", {{t0, 0, 0}, {t1, 0, rise}}, Curve::easeOut);
    if (loopEnd > t1)
        c.translate("fx", {{loopEnd, 0, 0}}, Curve::linear);
}

// Clips -----------------------------------------------------------------------------------

class Library
{
public:
    explicit Library(const PackDescription& d) : m_d(d), m_full(d.profile == AnimationProfile::full) {}

    std::vector<Clip> build()
    {
        idles();
        locomotion();
        sitting();
        jumps();
        pickup();
        sleep();
        conversation();
        mouths();
        expressions();
        reactions();
        overlays();
        notch();
        if (m_full) {
            social();
            if (m_d.accessories)
                accessories();
        }
        return std::move(m_clips);
    }

private:
    C clip(const std::string& bare) { return C(m_d.clip(bare)); }
    void add(C& c) { m_clips.push_back(c.take()); }

    void idles()
    {
        {
            auto c = clip("idle_A");
            breathe(c, 3.2);
            c.swingRotate("head", -1.5, 1.5, 3.2, 3.2);
            c.blink(2.3);
            add(c);
        }
        {
            auto c = clip("idle_B");
            breathe(c, 4.8);
            c.rotate("head", {{0, 0}, {0.5, 6}, {1.6, 6}, {2.2, -6}, {3.4, -6}, {4.0, 0}, {4.8, 0}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 0, 0},
                                   {0.5, -5, 1},
                                   {1.6, -5, 1},
                                   {2.2, 5, 1},
                                   {3.4, 5, 1},
                                   {4.0, 0, 0},
                                   {4.8, 0, 0}});
            c.blink(0.2).blink(2.0).blink(4.3);
            add(c);
        }
        if (m_full) {
            auto c = clip("idle_C");
            c.swingRotate("body", -3, 3, 1.6, 3.2);
            c.swingRotate("head", 4, -4, 1.6, 3.2, 0.1);
            c.swingRotate("arm_L", -6, 6, 1.6, 3.2);
            c.swingRotate("arm_R", -6, 6, 1.6, 3.2);
            c.swingRotate("ear_L", -8, 8, 0.8, 3.2);
            c.swingRotate("ear_R", 8, -8, 0.8, 3.2);
            c.swingTranslate("center", 0, 0, 0, 2.5, 0.8, 3.2);
            c.eyes(0, "eye_happy").eyes(3.2, "eye_happy").mouth(0, "mouth_grin");
            add(c);
        }
        {
            // A calm base of its own for the layered track 0; as an idle it stands alone too.
            auto c = clip("0_idle_A");
            breathe(c, 3.2, 0.9);
            c.swingRotate("head", -1, 1, 3.2, 3.2);
            c.blink(1.4);
            add(c);
        }
        {
            auto c = clip("idle_stretch");
            c.rotate("arm_L", {{0, 0}, {0.5, -150}, {1.4, -158}, {1.9, 0}});
            c.rotate("arm_R", {{0, 0}, {0.5, 150}, {1.4, 158}, {1.9, 0}});
            c.scale("body", {{0, 1, 1}, {0.5, 0.94, 1.08}, {1.4, 0.94, 1.1}, {1.9, 1, 1}});
            c.translate("head", {{0, 0, 0}, {0.5, 0, 6}, {1.4, 0, 7}, {1.9, 0, 0}});
            c.rotate("head", {{0, 0}, {0.5, 0}, {1.9, 0}});
            c.rotate("ear_L", {{0, 0}, {0.5, -12}, {1.4, -14}, {1.9, 0}});
            c.rotate("ear_R", {{0, 0}, {0.5, 12}, {1.4, 14}, {1.9, 0}});
            c.eyes(0.3, "eye_closed").eyes(1.5, "eye_open").mouth(0.4, "mouth_o").mouth(1.5, "mouth_rest");
            add(c);
        }
        if (m_full) {
            auto c = clip("idle_yawn");
            c.rotate("head", {{0, 0}, {0.6, 8}, {1.6, 8}, {2.2, 0}});
            c.translate("head", {{0, 0, 0}, {0.6, 0, 4}, {1.6, 0, 4}, {2.2, 0, 0}});
            c.rotate("arm_R", {{0, 0}, {0.5, 120}, {1.6, 120}, {2.2, 0}});
            c.rotate("arm_L", {{0, 0}, {2.2, 0}});
            c.rotate("ear_L", {{0, 0}, {0.6, 14}, {1.6, 14}, {2.2, 0}});
            c.rotate("ear_R", {{0, 0}, {0.6, -14}, {1.6, -14}, {2.2, 0}});
            c.scale("body", {{0, 1, 1}, {0.6, 0.97, 1.05}, {1.6, 0.97, 1.05}, {2.2, 1, 1}});
            c.eyes(0.3, "eye_closed").eyes(1.9, "eye_half").eyes(2.2, "eye_open");
            c.mouth(0.4, "mouth_yawn").mouth(1.8, "mouth_rest");
            add(c);
        }
    }

    void gait(const std::string& name, double period, double legSwing, double armSwing, double bob,
              double lean, const char* eyesName, const char* mouthName)
    {
        auto c = clip(name);
        const double d = period * 2;
        c.swingRotate("leg_L", legSwing, -legSwing, period * 2, d);
        c.swingRotate("leg_R", -legSwing, legSwing, period * 2, d);
        c.swingRotate("arm_L", -armSwing, armSwing, period * 2, d);
        c.swingRotate("arm_R", armSwing, -armSwing, period * 2, d);
        c.swingTranslate("center", 0, 0, 0, bob, period, d);
        c.rotate("body", {{0, lean}, {d, lean}}, Curve::linear);
        c.swingRotate("head", -lean * 0.4, -lean * 0.4 + 2, period, d, 0.25);
        c.swingRotate("ear_L", 6, -6, period, d, 0.3);
        c.swingRotate("ear_R", 6, -6, period, d, 0.3);
        c.swingScale("shadow", 1, 1, 0.92, 0.92, period, d);
        faceForward(c, d);
        if (eyesName)
            c.eyes(0, eyesName).eyes(d, eyesName);
        if (mouthName)
            c.mouth(0, mouthName);
        c.event(period * 0.5, "footstep").event(period * 1.5, "footstep");
        add(c);
    }

    void locomotion()
    {
        gait("walking_A_loop", 0.42, 20, 16, 3.5, -4, nullptr, nullptr);
        gait("trotting_A_loop", 0.32, 26, 22, 5.5, -7, nullptr, "mouth_e");
        gait("running_A_loop", 0.24, 34, 34, 7.5, -11, "eye_happy", "mouth_grin");
        {
            auto c = clip("turning_A");
            c.scale("center", {{0, 1, 1}, {0.16, 0.82, 1.04}, {0.34, 1.06, 0.97}, {0.5, 1, 1}});
            c.translate("center", {{0, 0, 0}, {0.16, 0, 4}, {0.5, 0, 0}});
            c.rotate("head", {{0, 0}, {0.16, 4}, {0.5, 0}});
            c.rotate("body", {{0, 0}, {0.5, 0}});
            c.rotate("arm_L", {{0, 0}, {0.2, -20}, {0.5, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, 20}, {0.5, 0}});
            for (const char* bone : {"eye_L", "eye_R", "brow_L", "brow_R", "mouth"})
                c.translate(bone, {{0, 8, 0}, {0.25, 0, 0}, {0.5, -8, 0}});
            c.blink(0.18);
            add(c);
        }
    }

    void sitting()
    {
        {
            auto c = clip("sitting_A_phase1");
            seatedPose(c, 0, 0.5);
            c.rotate("body", {{0, 0}, {0.25, -4}, {0.5, 0}});
            c.rotate("arm_L", {{0, 0}, {0.3, -30}, {0.5, -18}});
            c.rotate("arm_R", {{0, 0}, {0.3, 30}, {0.5, 18}});
            c.rotate("head", {{0, 0}, {0.5, 0}});
            c.scale("shadow", {{0, 1, 1}, {0.5, 1.15, 1.1}});
            add(c);
        }
        {
            auto c = clip("sitting_A_phase2_loop");
            c.translate("center", {{0, 0, -24}, {3.2, 0, -24}}, Curve::linear);
            c.swingRotate("leg_L", -68, -60, 0.8, 3.2);
            c.swingRotate("leg_R", 60, 68, 0.8, 3.2);
            c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, 3.2);
            c.swingRotate("head", -3, 3, 3.2, 3.2);
            c.rotate("arm_L", {{0, -18}, {3.2, -18}}, Curve::linear);
            c.rotate("arm_R", {{0, 18}, {3.2, 18}}, Curve::linear);
            c.swingRotate("ear_L", 0, 4, 1.6, 3.2, 0.25);
            c.swingRotate("ear_R", 0, -4, 1.6, 3.2, 0.25);
            c.scale("shadow", {{0, 1.15, 1.1}, {3.2, 1.15, 1.1}}, Curve::linear);
            c.blink(1.9);
            add(c);
        }
        {
            auto c = clip("sitting_A_phase3");
            c.translate("center", {{0, 0, -24}, {0.2, 0, -28}, {0.5, 0, 0}}, Curve::easeOut);
            c.rotate("leg_L", {{0, -68}, {0.45, 0}});
            c.rotate("leg_R", {{0, 68}, {0.45, 0}});
            c.rotate("arm_L", {{0, -18}, {0.5, 0}});
            c.rotate("arm_R", {{0, 18}, {0.5, 0}});
            c.rotate("head", {{0, 0}, {0.5, 0}});
            c.rotate("body", {{0, 0}, {0.2, 5}, {0.5, 0}});
            c.scale("shadow", {{0, 1.15, 1.1}, {0.5, 1, 1}});
            add(c);
        }
    }

    void jumpSet(const std::string& verb, double power)
    {
        {
            auto c = clip(verb + "_A_phase1");
            double t = 0.28 / power + 0.08;
            c.scale("center", {{0, 1, 1}, {t * 0.7, 1.12, 0.84}, {t, 0.92, 1.12}});
            c.translate("center", {{0, 0, 0}, {t * 0.7, 0, -4}, {t, 0, 6}});
            c.rotate("arm_L", {{0, 0}, {t * 0.7, 20}, {t, -120}});
            c.rotate("arm_R", {{0, 0}, {t * 0.7, -20}, {t, 120}});
            c.rotate("leg_L", {{0, 0}, {t, 0}});
            c.rotate("head", {{0, 0}, {t * 0.7, 3}, {t, 0}});
            c.rotate("ear_L", {{0, 0}, {t, -20}});
            c.rotate("ear_R", {{0, 0}, {t, 20}});
            c.eyes(t * 0.7, "eye_happy");
            c.event(t * 0.9, "hop");
            add(c);
        }
        {
            auto c = clip(verb + "_A_phase2");
            c.scale("center", {{0, 0.94, 1.08}, {0.25, 1.0, 1.0}, {0.5, 0.94, 1.08}});
            c.rotate("arm_L", {{0, -120}, {0.25, -100 - 20 * power}, {0.5, -120}});
            c.rotate("arm_R", {{0, 120}, {0.25, 100 + 20 * power}, {0.5, 120}});
            c.rotate("leg_L", {{0, 18}, {0.25, 24}, {0.5, 18}});
            c.rotate("leg_R", {{0, -18}, {0.25, -24}, {0.5, -18}});
            c.rotate("head", {{0, 0}, {0.5, 0}});
            c.rotate("ear_L", {{0, -20}, {0.25, -28}, {0.5, -20}});
            c.rotate("ear_R", {{0, 20}, {0.25, 28}, {0.5, 20}});
            c.scale("shadow", {{0, 0.7, 0.7}, {0.5, 0.7, 0.7}}, Curve::linear);
            c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
            add(c);
        }
        {
            auto c = clip(verb + "_A_phase3");
            c.scale("center", {{0, 1.16, 0.8}, {0.14, 0.96, 1.06}, {0.3, 1, 1}});
            c.rotate("arm_L", {{0, -40}, {0.3, 0}});
            c.rotate("arm_R", {{0, 40}, {0.3, 0}});
            c.rotate("leg_L", {{0, 0}, {0.3, 0}});
            c.rotate("head", {{0, -3}, {0.3, 0}});
            c.rotate("ear_L", {{0, 14}, {0.14, -10}, {0.3, 0}});
            c.rotate("ear_R", {{0, -14}, {0.14, 10}, {0.3, 0}});
            c.scale("shadow", {{0, 1.2, 1.1}, {0.3, 1, 1}});
            c.eyes(0, "eye_closed").eyes(0.16, "eye_open");
            c.event(0.01, "land");
            add(c);
        }
    }

    void jumps()
    {
        jumpSet("jumping", 1.0);
        if (m_full)
            jumpSet("leaping", 1.5);
    }

    void pickup()
    {
        {
            auto c = clip("picking_up_A_lift");
            c.translate("center", {{0, 0, 0}, {0.12, 0, 8}, {0.4, 0, 4}});
            c.rotate("leg_L", {{0, 0}, {0.2, 12}, {0.4, 6}});
            c.rotate("leg_R", {{0, 0}, {0.2, -12}, {0.4, -6}});
            c.rotate("arm_L", {{0, 0}, {0.2, -70}, {0.4, -50}});
            c.rotate("arm_R", {{0, 0}, {0.2, 70}, {0.4, 50}});
            c.rotate("head", {{0, 0}, {0.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.15, -24}, {0.4, -12}});
            c.rotate("ear_R", {{0, 0}, {0.15, 24}, {0.4, 12}});
            c.eyes(0, "eye_open").mouth(0.05, "mouth_o").mouth(0.35, "mouth_rest");
            add(c);
        }
        {
            auto c = clip("picking_up_A_idle_loop");
            c.translate("center", {{0, 0, 4}, {1.6, 0, 4}}, Curve::linear);
            c.swingRotate("leg_L", 12, -2, 0.8, 1.6);
            c.swingRotate("leg_R", 2, -12, 0.8, 1.6);
            c.swingRotate("body", -3, 3, 1.6, 1.6);
            c.swingRotate("head", 2, -2, 1.6, 1.6, 0.1);
            c.rotate("arm_L", {{0, -50}, {1.6, -50}}, Curve::linear);
            c.rotate("arm_R", {{0, 50}, {1.6, 50}}, Curve::linear);
            c.rotate("ear_L", {{0, -12}, {1.6, -12}}, Curve::linear);
            c.rotate("ear_R", {{0, 12}, {1.6, 12}}, Curve::linear);
            c.blink(1.1);
            add(c);
        }
        {
            auto c = clip("picking_up_A_fall_loop");
            c.swingRotate("arm_L", -150, -90, 0.3, 0.6);
            c.swingRotate("arm_R", 90, 150, 0.3, 0.6, 0.5);
            c.swingRotate("leg_L", 20, -10, 0.3, 0.6);
            c.swingRotate("leg_R", 10, -20, 0.3, 0.6, 0.5);
            c.swingRotate("ear_L", -30, -10, 0.2, 0.6);
            c.swingRotate("ear_R", 30, 10, 0.2, 0.6);
            c.rotate("head", {{0, 0}, {0.6, 0}});
            c.scale("shadow", {{0, 0.6, 0.6}, {0.6, 0.6, 0.6}}, Curve::linear);
            c.eyes(0, "eye_closed").eyes(0.6, "eye_closed").mouth(0, "mouth_o");
            c.attachment("fx_sweat", {{0, "fx_sweat"}});
            add(c);
        }
        for (bool high : {false, true}) {
            auto c = clip(high ? "picking_up_A_fall_down_high" : "picking_up_A_fall_down");
            const double squash = high ? 0.72 : 0.84, end = high ? 1.0 : 0.5;
            c.scale("center", {{0, 1 + (1 - squash), squash},
                               {end * 0.35, 0.96, 1.06},
                               {end * 0.6, 1.02, 0.98},
                               {end, 1, 1}});
            c.rotate("arm_L", {{0, -60}, {end, 0}});
            c.rotate("arm_R", {{0, 60}, {end, 0}});
            c.rotate("leg_L", {{0, -10}, {end * 0.4, 0}});
            c.rotate("leg_R", {{0, 10}, {end * 0.4, 0}});
            c.rotate("head", {{0, 0}, {end * 0.5, high ? 6.0 : 0.0}, {end, 0}});
            c.rotate("ear_L", {{0, 20}, {end * 0.4, -8}, {end, 0}});
            c.rotate("ear_R", {{0, -20}, {end * 0.4, 8}, {end, 0}});
            c.eyes(0, "eye_closed").eyes(end * 0.7, "eye_open");
            if (high) {
                c.attachment("fx_sweat", {{0, "fx_sweat"}, {end, nullptr}});
                c.mouth(0, "mouth_grumpy").mouth(end, "mouth_rest");
            }
            c.event(0.01, "land");
            add(c);
        }
        {
            // Dragged sideways: the body trails behind the pull.
            for (int side : {-1, 1}) {
                auto c = clip(side < 0 ? "held_drag_left_loop" : "held_drag_right_loop");
                c.translate("center", {{0, 0, 4}, {1.2, 0, 4}}, Curve::linear);
                c.swingRotate("body", 10 * side, 14 * side, 0.6, 1.2);
                c.swingRotate("leg_L", 20 * side, 28 * side, 0.6, 1.2, 0.2);
                c.swingRotate("leg_R", 20 * side, 28 * side, 0.6, 1.2, 0.4);
                c.rotate("arm_L", {{0, -60}, {1.2, -60}}, Curve::linear);
                c.rotate("arm_R", {{0, 60}, {1.2, 60}}, Curve::linear);
                c.rotate("head", {{0, -6.0 * side}, {1.2, -6.0 * side}}, Curve::linear);
                c.mouth(0, "mouth_o");
                add(c);
            }
            auto c = clip("held_swing");
            c.rotate("body", {{0, 0}, {0.15, 18}, {0.35, -14}, {0.55, 6}, {0.7, 0}});
            c.rotate("leg_L", {{0, 0}, {0.2, 30}, {0.4, -20}, {0.7, 0}});
            c.rotate("leg_R", {{0, 0}, {0.2, 30}, {0.4, -20}, {0.7, 0}});
            c.rotate("head", {{0, 0}, {0.7, 0}});
            c.rotate("arm_L", {{0, -50}, {0.7, -50}});
            c.rotate("arm_R", {{0, 50}, {0.7, 50}});
            c.eyes(0, "eye_happy").eyes(0.7, "eye_open").mouth(0, "mouth_grin").mouth(0.7, "mouth_rest");
            add(c);
        }
    }

    void sleep()
    {
        {
            auto c = clip("sleeping_A_phase1");
            seatedPose(c, 0, 0.8);
            c.rotate("head", {{0, 0}, {1.2, 10}});
            c.translate("head", {{0, 0, 0}, {1.2, 0, -6}});
            c.rotate("arm_L", {{0, 0}, {1.2, -14}});
            c.rotate("arm_R", {{0, 0}, {1.2, 14}});
            c.rotate("ear_L", {{0, 0}, {1.2, 22}});
            c.rotate("ear_R", {{0, 0}, {1.2, -22}});
            c.eyes(0.3, "eye_half").eyes(0.9, "eye_closed");
            c.mouth(0.3, "mouth_yawn").mouth(0.8, "mouth_rest");
            add(c);
        }
        auto sleepingLoop = [&](const std::string& name, bool seated) {
            auto c = clip(name);
            if (seated) {
                c.translate("center", {{0, 0, -24}, {3.6, 0, -24}}, Curve::linear);
                c.rotate("leg_L", {{0, -68}, {3.6, -68}}, Curve::linear);
                c.rotate("leg_R", {{0, 68}, {3.6, 68}}, Curve::linear);
            }
            c.swingScale("body", 1, 1, 1.04, 0.96, 1.8, 3.6);
            c.swingRotate("head", 10, 13, 1.8, 3.6);
            c.swingTranslate("head", 0, -6, 0, -8, 1.8, 3.6);
            c.rotate("arm_L", {{0, -14}, {3.6, -14}}, Curve::linear);
            c.rotate("arm_R", {{0, 14}, {3.6, 14}}, Curve::linear);
            c.rotate("ear_L", {{0, 22}, {3.6, 22}}, Curve::linear);
            c.rotate("ear_R", {{0, -22}, {3.6, -22}}, Curve::linear);
            c.eyes(0, "eye_closed").eyes(3.6, "eye_closed");
            c.mouth(0, "mouth_rest").mouth(0.9, "mouth_u").mouth(2.7, "mouth_rest");
            floatFx(c, "fx_zzz", 0.2, 3.4, 34, 3.6);
            c.scale("fx", {{0.2, 0.6, 0.6}, {3.4, 1.2, 1.2}});
            c.scale("fx", {{3.6, 0.6, 0.6}}, Curve::linear);
            add(c);
        };
        sleepingLoop("sleeping_A_phase2_loop", true);
        {
            auto c = clip("sleeping_A_phase3");
            c.translate("center", {{0, 0, -24}, {0.5, 0, -24}, {0.8, 0, 0}}, Curve::easeOut);
            c.rotate("leg_L", {{0, -68}, {0.5, -68}, {0.8, 0}});
            c.rotate("leg_R", {{0, 68}, {0.5, 68}, {0.8, 0}});
            c.rotate("head", {{0, 10}, {0.6, 0}});
            c.translate("head", {{0, 0, -6}, {0.6, 0, 0}});
            c.rotate("arm_L", {{0, -14}, {0.8, 0}});
            c.rotate("arm_R", {{0, 14}, {0.8, 0}});
            c.rotate("ear_L", {{0, 22}, {0.6, 0}});
            c.rotate("ear_R", {{0, -22}, {0.6, 0}});
            c.eyes(0, "eye_closed").eyes(0.3, "eye_half").eyes(0.5, "eye_open");
            add(c);
        }
        {
            auto c = clip("waking_A");
            c.rotate("arm_L", {{0, 0}, {0.4, -160}, {0.9, -150}, {1.3, 0}});
            c.rotate("arm_R", {{0, 0}, {0.4, 160}, {0.9, 150}, {1.3, 0}});
            c.scale("body", {{0, 1, 1}, {0.4, 0.95, 1.08}, {0.9, 0.95, 1.08}, {1.3, 1, 1}});
            c.rotate("head", {{0, 0}, {0.5, -4}, {1.3, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, -14}, {0.6, 10}, {1.3, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, 14}, {0.6, -10}, {1.3, 0}});
            c.rotate("leg_L", {{0, 0}, {1.3, 0}});
            c.eyes(0, "eye_closed").eyes(0.9, "eye_half").eyes(1.05, "eye_open").blink(1.2);
            c.mouth(0.2, "mouth_yawn").mouth(0.9, "mouth_rest");
            add(c);
        }
        if (m_full)
            sleepingLoop("fall_asleep_A_loop", false);
    }

    void conversation()
    {
        {
            auto c = clip("listening_A_loop");
            breathe(c, 3.2, 0.6);
            c.rotate("head", {{0, 6}, {1.6, 8}, {3.2, 6}});
            c.rotate("ear_L", {{0, -10}, {1.6, -14}, {3.2, -10}});
            c.rotate("ear_R", {{0, 10}, {1.6, 14}, {3.2, 10}});
            c.blink(1.3);
            add(c);
        }
        {
            auto c = clip("thinking_A_loop");
            breathe(c, 3.2, 0.6);
            c.rotate("head", {{0, -5}, {1.6, -8}, {3.2, -5}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 3, 5}, {3.2, 3, 5}}, Curve::linear);
            c.rotate("brow_L", {{0, -10}, {3.2, -10}}, Curve::linear);
            c.translate("brow_L", {{0, 0, 3}, {3.2, 0, 3}}, Curve::linear);
            c.mouth(0, "mouth_pp");
            add(c);
        }
        struct Talk
        {
            const char* name;
            const char* eyes;
            double bounce;
            double headTilt;
        };
        std::vector<Talk> talks = {{"response_neutral_loop", nullptr, 1.0, 3}};
        if (m_full) {
            talks.push_back({"response_happy_loop", "eye_happy", 1.8, 5});
            talks.push_back({"response_sad_loop", "eye_sad", 0.4, -6});
            talks.push_back({"response_angry_loop", "eye_angry", 0.8, 0});
        }
        for (const Talk& t : talks) {
            auto c = clip(t.name);
            breathe(c, 1.6, 0.5);
            c.swingTranslate("center", 0, 0, 0, 2.0 * t.bounce, 0.8, 1.6);
            c.swingRotate("head", t.headTilt - 2, t.headTilt + 2, 0.8, 1.6, 0.25);
            if (t.eyes)
                c.eyes(0, t.eyes).eyes(1.6, t.eyes);
            else
                c.blink(1.1);
            add(c);
        }
    }

    void mouths()
    {
        for (const auto& shape : mouthShapeNames()) {
            auto c = clip("mouth_" + shape);
            std::string attachmentName = "mouth_" + shape;
            c.mouth(0, attachmentName.c_str()).mouth(0.1, attachmentName.c_str());
            add(c);
        }
    }

    void expressions()
    {
        {
            auto c = clip("expression_happy");
            c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
            c.translate("brow_L", {{0, 0, 3}, {1, 0, 3}}, Curve::linear);
            c.translate("brow_R", {{0, 0, 3}, {1, 0, 3}}, Curve::linear);
            for (const char* slot : {"cheek_L", "cheek_R"})
                c.rgba(slot, {{0, "ffffffff"}, {1, "ffffffff"}}, Curve::linear);
            add(c);
        }
        {
            auto c = clip("expression_sad");
            c.eyes(0, "eye_sad").mouth(0, "mouth_frown");
            c.rotate("brow_L", {{0, 16}, {1, 16}}, Curve::linear);
            c.rotate("brow_R", {{0, -16}, {1, -16}}, Curve::linear);
            c.translate("brow_L", {{0, 0, 2}, {1, 0, 2}}, Curve::linear);
            c.translate("brow_R", {{0, 0, 2}, {1, 0, 2}}, Curve::linear);
            add(c);
        }
        {
            auto c = clip("expression_angry");
            c.eyes(0, "eye_angry").mouth(0, "mouth_grumpy");
            c.rotate("brow_L", {{0, -22}, {1, -22}}, Curve::linear);
            c.rotate("brow_R", {{0, 22}, {1, 22}}, Curve::linear);
            c.translate("brow_L", {{0, 2, -4}, {1, 2, -4}}, Curve::linear);
            c.translate("brow_R", {{0, -2, -4}, {1, -2, -4}}, Curve::linear);
            c.attachment("fx_anger", {{0, "fx_anger"}});
            add(c);
        }
    }

    void hop(C& c, double t, double height, double duration)
    {
        c.translate("center", {{t, 0, 0}, {t + duration * 0.45, 0, height}, {t + duration, 0, 0}},
                    Curve::easeOut);
        c.scale("center", {{t, 1, 1},
                           {t + duration * 0.45, 0.95, 1.06},
                           {t + duration, 1.08, 0.92},
                           {t + duration + 0.12, 1, 1}});
    }

    // Stroke petting, in four phases: lean into the hand, settle, a nuzzling loop while the
    // stroking lasts, and back to rest.
    void patting()
    {
        {
            auto c = clip("patting_A_phase1");
            c.rotate("head", {{0, 0}, {0.4, 7}});
            c.rotate("body", {{0, 0}, {0.4, 2}});
            c.rotate("ear_L", {{0, 0}, {0.2, 18}, {0.4, 18}});
            c.rotate("ear_R", {{0, 0}, {0.2, -18}, {0.4, -18}});
            c.rotate("arm_L", {{0, 0}, {0.3, 24}, {0.4, 24}});
            c.rotate("arm_R", {{0, 0}, {0.3, -24}, {0.4, -24}});
            c.eyes(0.1, "eye_happy").mouth(0.1, "mouth_grin");
            for (const char* slot : {"cheek_L", "cheek_R"})
                c.rgba(slot, {{0, "ffffffb3"}, {0.3, "ffffffff"}});
            add(c);
        }
        {
            auto c = clip("patting_A_phase2");
            c.rotate("head", {{0, 7}, {0.25, -5}, {0.5, 4}});
            c.rotate("body", {{0, 2}, {0.25, -2}, {0.5, 1}});
            c.rotate("ear_L", {{0, 18}, {0.5, 18}}, Curve::linear);
            c.rotate("ear_R", {{0, -18}, {0.5, -18}}, Curve::linear);
            c.rotate("arm_L", {{0, 24}, {0.5, 24}}, Curve::linear);
            c.rotate("arm_R", {{0, -24}, {0.5, -24}}, Curve::linear);
            c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
            add(c);
        }
        {
            auto c = clip("patting_A_phase3_loop");
            c.swingRotate("head", 4, -6, 0.8, 1.6);
            c.swingRotate("body", 1, -2, 0.8, 1.6);
            c.swingTranslate("center", 0, 0, 0, 1.5, 0.8, 1.6);
            c.rotate("ear_L", {{0, 18}, {1.6, 18}}, Curve::linear);
            c.rotate("ear_R", {{0, -18}, {1.6, -18}}, Curve::linear);
            c.rotate("arm_L", {{0, 24}, {1.6, 24}}, Curve::linear);
            c.rotate("arm_R", {{0, -24}, {1.6, -24}}, Curve::linear);
            c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
            floatFx(c, "fx_heart", 0.1, 1.5, 30, 1.6);
            add(c);
        }
        {
            auto c = clip("patting_A_phase4");
            c.rotate("head", {{0, 4}, {0.5, 0}});
            c.rotate("body", {{0, 1}, {0.5, 0}});
            c.rotate("ear_L", {{0, 18}, {0.5, 0}});
            c.rotate("ear_R", {{0, -18}, {0.5, 0}});
            c.rotate("arm_L", {{0, 24}, {0.5, 0}});
            c.rotate("arm_R", {{0, -24}, {0.5, 0}});
            c.eyes(0, "eye_happy").eyes(0.4, "eye_open").mouth(0, "mouth_grin").mouth(0.4, "mouth_rest");
            for (const char* slot : {"cheek_L", "cheek_R"})
                c.rgba(slot, {{0, "ffffffff"}, {0.5, "ffffffb3"}});
            add(c);
        }
    }

    void reactions()
    {
        patting();
        {
            auto c = clip("startled_poke");
            c.translate("center", {{0, 0, 0}, {0.1, -6, 10}, {0.35, -4, 0}, {0.8, 0, 0}}, Curve::easeOut);
            c.scale("center", {{0, 1, 1}, {0.1, 0.9, 1.12}, {0.35, 1.08, 0.94}, {0.8, 1, 1}});
            c.rotate("arm_L", {{0, 0}, {0.1, -80}, {0.6, -40}, {0.8, 0}});
            c.rotate("arm_R", {{0, 0}, {0.1, 80}, {0.6, 40}, {0.8, 0}});
            c.rotate("head", {{0, 0}, {0.1, -6}, {0.8, 0}});
            c.rotate("ear_L", {{0, 0}, {0.1, -30}, {0.8, 0}});
            c.rotate("ear_R", {{0, 0}, {0.1, 30}, {0.8, 0}});
            c.mouth(0.05, "mouth_o").mouth(0.7, "mouth_rest");
            c.attachment("fx_sweat", {{0.1, "fx_sweat"}, {0.8, nullptr}});
            add(c);
        }
        {
            auto c = clip("happy_A");
            hop(c, 0, 18, 0.45);
            hop(c, 0.6, 12, 0.4);
            c.rotate("arm_L", {{0, 0}, {0.2, -140}, {1.1, -140}, {1.4, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, 140}, {1.1, 140}, {1.4, 0}});
            c.rotate("head", {{0, 0}, {0.45, 5}, {1.0, -5}, {1.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, -16}, {0.8, 10}, {1.4, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, 16}, {0.8, -10}, {1.4, 0}});
            c.eyes(0.05, "eye_happy")
                .eyes(1.35, "eye_open")
                .mouth(0.05, "mouth_grin")
                .mouth(1.35, "mouth_rest");
            c.attachment("fx_sparkle", {{0.3, "fx_sparkle"}, {1.2, nullptr}});
            c.event(0.45, "land").event(1.0, "land");
            add(c);
        }
        {
            auto c = clip("angry_stomp");
            c.rotate("leg_L", {{0, 0}, {0.2, -16}, {0.35, 0}, {0.7, 0}, {0.85, -16}, {1.0, 0}, {1.4, 0}});
            c.translate("center", {{0, 0, 0},
                                   {0.2, 0, 4},
                                   {0.35, 0, -2},
                                   {0.5, 0, 0},
                                   {0.85, 0, 4},
                                   {1.0, 0, -2},
                                   {1.4, 0, 0}});
            c.rotate("arm_L", {{0, 0}, {0.2, 30}, {1.2, 30}, {1.4, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, -30}, {1.2, -30}, {1.4, 0}});
            c.rotate("head", {{0, 0}, {0.3, -4}, {0.6, 4}, {0.9, -4}, {1.4, 0}});
            c.rotate("body", {{0, 0}, {1.4, 0}});
            c.rotate("brow_L", {{0, 0}, {0.1, -22}, {1.3, -22}, {1.4, 0}});
            c.rotate("brow_R", {{0, 0}, {0.1, 22}, {1.3, 22}, {1.4, 0}});
            c.eyes(0.05, "eye_angry")
                .eyes(1.35, "eye_open")
                .mouth(0.05, "mouth_grumpy")
                .mouth(1.35, "mouth_rest");
            c.attachment("fx_anger", {{0.1, "fx_anger"}, {1.3, nullptr}});
            c.event(0.35, "footstep").event(1.0, "footstep");
            add(c);
        }
        {
            auto c = clip("sad_sniff");
            c.rotate("head", {{0, 0}, {0.5, 8}, {1.6, 8}, {2.0, 0}});
            c.translate("head", {{0, 0, 0}, {0.5, 0, -5}, {1.6, 0, -5}, {2.0, 0, 0}});
            c.scale("body", {{0, 1, 1}, {0.5, 1.03, 0.95}, {1.6, 1.03, 0.95}, {2.0, 1, 1}});
            c.rotate("arm_L", {{0, 0}, {0.5, 20}, {1.6, 20}, {2.0, 0}});
            c.rotate("arm_R", {{0, 0}, {0.5, -20}, {1.6, -20}, {2.0, 0}});
            c.rotate("ear_L", {{0, 0}, {0.5, 35}, {1.6, 35}, {2.0, 0}});
            c.rotate("ear_R", {{0, 0}, {0.5, -35}, {1.6, -35}, {2.0, 0}});
            c.rotate("brow_L", {{0, 0}, {0.4, 16}, {1.6, 16}, {2.0, 0}});
            c.rotate("brow_R", {{0, 0}, {0.4, -16}, {1.6, -16}, {2.0, 0}});
            c.eyes(0.2, "eye_sad").eyes(1.9, "eye_open").mouth(0.2, "mouth_frown").mouth(1.9, "mouth_rest");
            c.attachment("fx_sweat", {{0.6, "fx_sweat"}, {1.6, nullptr}});
            add(c);
        }
        {
            auto c = clip("dancing_A_loop");
            c.swingRotate("body", -8, 8, 0.8, 1.6);
            c.swingRotate("head", 8, -8, 0.8, 1.6);
            c.swingTranslate("center", -6, 0, 6, 0, 0.8, 1.6);
            c.swingScale("center", 1, 1, 1.04, 0.94, 0.4, 1.6);
            c.swingRotate("arm_L", -150, -100, 0.4, 1.6);
            c.swingRotate("arm_R", 100, 150, 0.4, 1.6);
            c.swingRotate("leg_L", -12, 8, 0.8, 1.6);
            c.swingRotate("leg_R", -8, 12, 0.8, 1.6);
            c.swingRotate("ear_L", -12, 12, 0.4, 1.6);
            c.swingRotate("ear_R", 12, -12, 0.4, 1.6);
            c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
            c.attachment(
                "fx_sparkle",
                {{0, nullptr}, {0.2, "fx_sparkle"}, {0.6, nullptr}, {1.0, "fx_sparkle"}, {1.4, nullptr}});
            c.rgba(
                "fx_sparkle",
                {{0, "ffffff00"}, {0.2, "ffffffff"}, {0.6, "ffffff00"}, {1.0, "ffffffff"}, {1.4, "ffffff00"}},
                Curve::stepped);
            add(c);
        }
        {
            auto c = clip("waving_A");
            c.rotate("arm_R",
                     {{0, 0}, {0.25, 140}, {0.45, 115}, {0.65, 145}, {0.85, 115}, {1.05, 145}, {1.4, 0}});
            c.rotate("arm_L", {{0, 0}, {1.4, 0}});
            c.rotate("body", {{0, 0}, {0.3, -3}, {1.1, -3}, {1.4, 0}});
            c.rotate("head", {{0, 0}, {0.3, -5}, {1.1, -5}, {1.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.4, 10}, {1.4, 0}});
            c.rotate("ear_R", {{0, 0}, {0.4, -10}, {1.4, 0}});
            c.eyes(0.1, "eye_happy").eyes(1.3, "eye_open").mouth(0.1, "mouth_grin").mouth(1.3, "mouth_rest");
            add(c);
        }
        {
            // Reminders to stretch: a long reach up, side to side, 2.5 s (every profile: the
            // stretch reminder's tests play it).
            auto c = clip("reminder_stretch_A");
            c.rotate("arm_L", {{0, 0}, {0.5, -160}, {1.0, -150}, {1.5, -165}, {2.0, -150}, {2.5, 0}});
            c.rotate("arm_R", {{0, 0}, {0.5, 160}, {1.0, 170}, {1.5, 150}, {2.0, 165}, {2.5, 0}});
            c.rotate("body", {{0, 0}, {0.5, 0}, {1.0, 8}, {1.5, -8}, {2.0, 4}, {2.5, 0}});
            c.rotate("head", {{0, 0}, {1.0, 6}, {1.5, -6}, {2.5, 0}});
            c.scale("body", {{0, 1, 1}, {0.5, 0.95, 1.07}, {2.0, 0.95, 1.07}, {2.5, 1, 1}});
            c.rotate("ear_L", {{0, 0}, {0.5, -10}, {2.5, 0}});
            c.eyes(0.4, "eye_closed").eyes(2.2, "eye_open").mouth(0.4, "mouth_o").mouth(2.2, "mouth_rest");
            add(c);
        }
        if (!m_full)
            return;
        {
            auto c = clip("curious_head_tilt");
            c.rotate("head", {{0, 0}, {0.4, 14}, {1.3, 14}, {1.7, 0}});
            c.rotate("body", {{0, 0}, {0.4, 3}, {1.3, 3}, {1.7, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, -20}, {1.3, -14}, {1.7, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, 10}, {1.7, 0}});
            c.rotate("arm_L", {{0, 0}, {1.7, 0}});
            c.rotate("brow_L", {{0, 0}, {0.3, -10}, {1.4, -10}, {1.7, 0}});
            c.translate("brow_L", {{0, 0, 0}, {0.3, 0, 4}, {1.4, 0, 4}, {1.7, 0, 0}});
            c.mouth(0.3, "mouth_o").mouth(1.5, "mouth_rest").blink(0.9);
            add(c);
        }
        {
            auto c = clip("laugh_A");
            c.swingTranslate("center", 0, 0, 0, 4, 0.25, 1.5);
            c.rotate("head", {{0, 0}, {0.2, -8}, {1.3, -8}, {1.5, 0}});
            c.rotate("body", {{0, 0}, {0.2, -3}, {1.3, -3}, {1.5, 0}});
            c.rotate("arm_L", {{0, 0}, {0.2, 40}, {1.3, 40}, {1.5, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, -40}, {1.3, -40}, {1.5, 0}});
            c.swingRotate("ear_L", -10, 10, 0.25, 1.5);
            c.swingRotate("ear_R", 10, -10, 0.25, 1.5);
            c.eyes(0.05, "eye_happy")
                .eyes(1.45, "eye_open")
                .mouth(0.05, "mouth_aa")
                .mouth(1.45, "mouth_rest");
            rosyCheeks(c, 0, 0.2, 1.3, 1.5);
            add(c);
        }
        {
            auto c = clip("shy_blush");
            c.rotate("head", {{0, 0}, {0.4, 10}, {1.4, 10}, {1.8, 0}});
            c.translate("head", {{0, 0, 0}, {0.4, 0, -3}, {1.4, 0, -3}, {1.8, 0, 0}});
            c.rotate("arm_L", {{0, 0}, {0.4, 30}, {1.4, 30}, {1.8, 0}});
            c.rotate("arm_R", {{0, 0}, {0.4, -30}, {1.4, -30}, {1.8, 0}});
            c.rotate("body", {{0, 0}, {0.4, -2}, {0.9, 2}, {1.4, -2}, {1.8, 0}});
            c.rotate("ear_L", {{0, 0}, {0.4, 24}, {1.4, 24}, {1.8, 0}});
            c.rotate("ear_R", {{0, 0}, {0.4, -24}, {1.4, -24}, {1.8, 0}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 0, 0}, {0.4, 0, -4}, {1.4, 0, -4}, {1.8, 0, 0}});
            rosyCheeks(c, 0, 0.4, 1.4, 1.8);
            c.mouth(0.3, "mouth_u").mouth(1.6, "mouth_rest");
            add(c);
        }
        {
            auto c = clip("bored_sigh");
            c.scale("body", {{0, 1, 1}, {0.6, 0.97, 1.04}, {1.2, 1.04, 0.95}, {2.0, 1, 1}});
            c.rotate("head", {{0, 0}, {0.6, -4}, {1.2, 6}, {2.0, 0}});
            c.translate("head", {{0, 0, 0}, {0.6, 0, 3}, {1.2, 0, -4}, {2.0, 0, 0}});
            c.rotate("arm_L", {{0, 0}, {1.2, 8}, {2.0, 0}});
            c.rotate("arm_R", {{0, 0}, {1.2, -8}, {2.0, 0}});
            c.rotate("ear_L", {{0, 0}, {1.2, 24}, {2.0, 0}});
            c.rotate("ear_R", {{0, 0}, {1.2, -24}, {2.0, 0}});
            c.eyes(0.3, "eye_half").eyes(1.8, "eye_open").mouth(0.6, "mouth_o").mouth(1.3, "mouth_rest");
            add(c);
        }
        {
            auto c = clip("snuggle_A");
            c.rotate("arm_L", {{0, 0}, {0.3, 40}, {1.6, 40}, {1.9, 0}});
            c.rotate("arm_R", {{0, 0}, {0.3, -40}, {1.6, -40}, {1.9, 0}});
            c.swingRotate("body", -4, 4, 0.8, 1.6);
            c.rotate("head", {{0, 0}, {0.3, 6}, {1.6, -6}, {1.9, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, 16}, {1.9, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, -16}, {1.9, 0}});
            c.eyes(0.1, "eye_closed").eyes(1.8, "eye_open").mouth(0.1, "mouth_grin").mouth(1.8, "mouth_rest");
            rosyCheeks(c, 0, 0.3, 1.6, 1.9);
            c.pad(1.9);
            add(c);
        }
        {
            auto c = clip("happy_hop");
            hop(c, 0, 14, 0.4);
            c.rotate("arm_L", {{0, 0}, {0.2, -110}, {0.6, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, 110}, {0.6, 0}});
            c.rotate("head", {{0, 0}, {0.6, 0}});
            c.rotate("ear_L", {{0, 0}, {0.2, -14}, {0.6, 0}});
            c.rotate("ear_R", {{0, 0}, {0.2, 14}, {0.6, 0}});
            c.eyes(0, "eye_happy").eyes(0.6, "eye_open").mouth(0, "mouth_grin").mouth(0.6, "mouth_rest");
            c.event(0.4, "land");
            add(c);
        }
        {
            auto c = clip("level_up_A");
            hop(c, 0.2, 24, 0.5);
            c.rotate("arm_L", {{0, 0}, {0.25, -150}, {1.3, -150}, {1.6, 0}});
            c.rotate("arm_R", {{0, 0}, {0.25, 150}, {1.3, 150}, {1.6, 0}});
            c.rotate("head", {{0, 0}, {0.5, -5}, {1.6, 0}});
            c.rotate("ear_L", {{0, 0}, {0.4, -20}, {1.0, 10}, {1.6, 0}});
            c.rotate("ear_R", {{0, 0}, {0.4, 20}, {1.0, -10}, {1.6, 0}});
            c.eyes(0.1, "eye_happy").eyes(1.5, "eye_open").mouth(0.1, "mouth_aa").mouth(1.5, "mouth_rest");
            floatFx(c, "fx_sparkle", 0.2, 1.5, 24);
            c.scale("fx", {{0.2, 0.8, 0.8}, {0.8, 1.5, 1.5}, {1.5, 1, 1}});
            c.event(0.7, "land");
            add(c);
        }
        {
            auto c = clip("pointing_A");
            c.rotate("arm_R", {{0, 0}, {0.3, 95}, {1.3, 95}, {1.6, 0}});
            c.rotate("arm_L", {{0, 0}, {1.6, 0}});
            c.rotate("body", {{0, 0}, {0.3, -4}, {1.3, -4}, {1.6, 0}});
            c.rotate("head", {{0, 0}, {0.3, -6}, {1.3, -6}, {1.6, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, -8}, {1.6, 0}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 0, 0}, {0.3, 6, 0}, {1.3, 6, 0}, {1.6, 0, 0}});
            c.mouth(0.3, "mouth_o").mouth(1.4, "mouth_rest");
            add(c);
        }
        {
            auto c = clip("smiling_look_user");
            breathe(c, 1.6, 0.5);
            c.rotate("head", {{0, 0}, {0.3, 4}, {1.6, 4}});
            c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
            add(c);
        }
    }

    // Overlay layers animate only their own part of the figure, so they combine over a base.
    void overlays()
    {
        {
            // A complete calm idle: the layers above replace whatever they key.
            auto c = clip("overlay_idle_base_loop");
            breathe(c, 3.2, 0.8);
            c.blink(2.6);
            c.rotate("leg_L", {{0, 0}, {3.2, 0}}, Curve::linear);
            c.rotate("leg_R", {{0, 0}, {3.2, 0}}, Curve::linear);
            c.translate("center", {{0, 0, 0}, {3.2, 0, 0}}, Curve::linear);
            add(c);
        }
        if (m_full) {
            // Conversations while walking layer their gestures over a walking base.
            gait("overlay_walking_base_loop", 0.42, 20, 16, 3.5, -4, nullptr, nullptr);
        }
        if (m_full) {
            auto c = clip("overlay_sitting_base_loop");
            c.translate("center", {{0, 0, -24}, {3.2, 0, -24}}, Curve::linear);
            c.rotate("leg_L", {{0, -68}, {3.2, -68}}, Curve::linear);
            c.rotate("leg_R", {{0, 68}, {3.2, 68}}, Curve::linear);
            c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, 3.2);
            c.scale("shadow", {{0, 1.15, 1.1}, {3.2, 1.15, 1.1}}, Curve::linear);
            add(c);
        }
        // Track 1: body.
        auto body = [&](const std::string& name, double tilt, double lean, double bob, double period) {
            auto c = clip(name);
            c.swingRotate("body", lean - tilt, lean + tilt, period * 2, period * 4);
            c.swingRotate("head", -tilt * 0.8, tilt * 0.8, period * 2, period * 4, 0.15);
            c.swingTranslate("head", 0, 0, 0, bob, period, period * 4);
            return c;
        };
        {
            auto c = body("1_body_sway_loop", 2.5, 0, -1.2, 0.8);
            add(c);
        }
        {
            auto c = body("1_body_looking_user_loop", 1.5, 0, -1, 0.8);
            c.rotate("head", {{0, 5}, {1.6, 7}, {3.2, 5}});
            add(c);
        }
        {
            auto c = body("1_body_bounce_happy_loop", 4, 0, 3, 0.4);
            c.swingRotate("ear_L", -8, 8, 0.4, 1.6);
            c.swingRotate("ear_R", 8, -8, 0.4, 1.6);
            add(c);
        }
        if (m_full) {
            {
                auto c = body("1_body_droop_sad_loop", 1.5, 0, -3, 1.0);
                c.rotate("ear_L", {{0, 30}, {4, 30}}, Curve::linear);
                c.rotate("ear_R", {{0, -30}, {4, -30}}, Curve::linear);
                add(c);
            }
            {
                auto c = body("1_body_tense_angry_loop", 1.0, -2, 1, 0.3);
                c.swingScale("body", 1, 1, 1.03, 0.97, 0.3, 1.2);
                add(c);
            }
        }
        // Track 2: arms.
        auto arms = [&](const std::string& name, double l0, double l1, double r0, double r1, double period,
                        double duration) {
            auto c = clip(name);
            c.swingRotate("arm_L", l0, l1, period, duration);
            c.swingRotate("arm_R", r0, r1, period, duration, 0.5);
            add(c);
        };
        arms("2_arms_swing_loop", -4, 6, 4, -6, 1.6, 3.2);
        arms("2_hand_gesture_loop", 0, 8, 40, 70, 0.8, 1.6);
        if (m_full) {
            arms("2_excited_arms_loop", -150, -110, 110, 150, 0.4, 1.6);
            arms("2_arms_hug_sad_loop", 30, 36, -36, -30, 1.6, 3.2);
            arms("2_arms_crossed_loop", 52, 56, -56, -52, 1.6, 3.2);
            arms("2_hand_on_chin_loop", 0, 4, 112, 118, 1.6, 3.2);
        }
        // Track 3: one-shot specials.
        {
            auto c = clip("3_blink");
            c.blink(0.02);
            add(c);
        }
        {
            auto c = clip("3_head_tilt");
            c.rotate("head", {{0, 0}, {0.3, 12}, {0.9, 12}, {1.2, 0}});
            add(c);
        }
        {
            auto c = clip("3_nod_yes");
            c.rotate("head", {{0, 0}, {0.15, -6}, {0.3, 3}, {0.45, -6}, {0.6, 3}, {0.8, 0}});
            c.translate("head",
                        {{0, 0, 0}, {0.15, 0, -3}, {0.3, 0, 0}, {0.45, 0, -3}, {0.6, 0, 0}, {0.8, 0, 0}});
            add(c);
        }
        if (m_full) {
            {
                auto c = clip("3_blink_double");
                c.blink(0.02).blink(0.3);
                add(c);
            }
            for (auto [name, x, y] :
                 {std::tuple{"3_look_left", -6.0, 0.0}, std::tuple{"3_look_right", 6.0, 0.0},
                  std::tuple{"3_look_up", 0.0, 5.0}}) {
                auto c = clip(name);
                for (const char* bone : {"eye_L", "eye_R"})
                    c.translate(bone, {{0, 0, 0}, {0.2, x, y}, {1.0, x, y}, {1.2, 0, 0}});
                c.rotate("head", {{0, 0}, {0.25, -x * 0.8}, {1.0, -x * 0.8}, {1.2, 0}});
                add(c);
            }
            {
                auto c = clip("3_nod_no");
                c.translate(
                    "head",
                    {{0, 0, 0}, {0.12, -4, 0}, {0.28, 4, 0}, {0.44, -4, 0}, {0.6, 4, 0}, {0.75, 0, 0}});
                add(c);
            }
            {
                auto c = clip("3_sparkle_joyful");
                c.attachment("fx_sparkle", {{0, "fx_sparkle"}, {1.0, nullptr}});
                c.rgba("fx_sparkle",
                       {{0, "ffffff00"}, {0.2, "ffffffff"}, {0.7, "ffffffff"}, {1.0, "ffffff00"}});
                c.scale("fx", {{0, 0.6, 0.6}, {0.3, 1.2, 1.2}, {1.0, 1, 1}});
                add(c);
            }
            {
                auto c = clip("3_sniff_sad");
                c.attachment("fx_sweat", {{0, "fx_sweat"}, {1.2, nullptr}});
                c.translate("head",
                            {{0, 0, 0}, {0.2, 0, -3}, {0.4, 0, 0}, {0.6, 0, -3}, {0.8, 0, 0}, {1.2, 0, 0}});
                add(c);
            }
            {
                auto c = clip("3_huff_angry");
                c.attachment("fx_anger", {{0, "fx_anger"}, {1.0, nullptr}});
                c.scale("fx",
                        {{0, 0.8, 0.8}, {0.15, 1.2, 1.2}, {0.3, 0.9, 0.9}, {0.45, 1.15, 1.15}, {1.0, 1, 1}});
                add(c);
            }
            // Track 4: a quick spin, the body turned edge-on and back through the other side.
            {
                auto c = clip("4_body_spin");
                c.scale("center", {{0, 1, 1}, {0.15, 0.1, 1}, {0.3, -1, 1}, {0.45, 0.1, 1}, {0.6, 1, 1}});
                add(c);
            }
            // Track 5: feet.
            {
                auto c = clip("5_feet_tap_loop");
                c.rotate("leg_R", {{0, 0}, {0.2, 10}, {0.4, 0}, {0.8, 0}}, Curve::stepped);
                c.rotate("leg_L", {{0, 0}, {0.8, 0}}, Curve::linear);
                add(c);
            }
        }
    }

    void notch()
    {
        {
            auto c = clip("notch_idle_loop");
            breathe(c, 3.2, 0.7);
            c.swingRotate("head", -3, 3, 3.2, 3.2);
            c.blink(1.7);
            add(c);
        }
        {
            auto c = clip("notch_sitting_A_loop");
            c.translate("center", {{0, 0, -24}, {3.2, 0, -24}}, Curve::linear);
            c.swingRotate("leg_L", -68, -58, 0.8, 3.2);
            c.swingRotate("leg_R", 58, 68, 0.8, 3.2, 0.5);
            c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, 3.2);
            c.swingRotate("head", -2, 2, 3.2, 3.2);
            c.rotate("arm_L", {{0, -18}, {3.2, -18}}, Curve::linear);
            c.rotate("arm_R", {{0, 18}, {3.2, 18}}, Curve::linear);
            c.blink(2.2);
            add(c);
        }
        leanOuts();
        couch();
        {
            auto c = clip("notch_sleeping_loop");
            c.swingScale("body", 1, 1, 1.04, 0.96, 1.8, 3.6);
            c.swingRotate("head", 8, 11, 1.8, 3.6);
            c.rotate("arm_L", {{0, -14}, {3.6, -14}}, Curve::linear);
            c.rotate("arm_R", {{0, 14}, {3.6, 14}}, Curve::linear);
            c.rotate("ear_L", {{0, 22}, {3.6, 22}}, Curve::linear);
            c.rotate("ear_R", {{0, -22}, {3.6, -22}}, Curve::linear);
            c.eyes(0, "eye_closed").eyes(3.6, "eye_closed");
            floatFx(c, "fx_zzz", 0.2, 3.4, 30, 3.6);
            add(c);
        }
    }

    // The pose the figure holds on the notch couch, keyed at `t`.
    static void couchPose(C& c, double t)
    {
        c.translate("center", {{t, 0, -24}});
        c.rotate("leg_L", {{t, -68}});
        c.rotate("leg_R", {{t, 68}});
        c.rotate("arm_L", {{t, -18}});
        c.rotate("arm_R", {{t, 18}});
        c.rotate("head", {{t, 0}});
        c.rotate("body", {{t, 0}});
    }

    // Leaning out of the notch to peek or to speak: an entry, a loop held while leaned out, and
    // an exit back to the resting pose, named as phases so each finds its siblings.
    void leanOuts()
    {
        struct Lean
        {
            const char* name;
            double head; // head turn while leaned out
            double eyeX, eyeY;
            double lift; // how far the figure rises out
        };
        for (const Lean& lean :
             {Lean{"notch_peeking_A", 10, 3, -4, 0}, Lean{"notch_speaking_A", -3, 0, 0, 3}}) {
            const std::string base = lean.name;
            {
                auto c = clip(base + "_phase1");
                c.rotate("head", {{0, 0}, {0.4, lean.head}});
                c.translate("center", {{0, 0, 0}, {0.4, 0, lean.lift}});
                for (const char* bone : {"eye_L", "eye_R"})
                    c.translate(bone, {{0, 0, 0}, {0.4, lean.eyeX, lean.eyeY}});
                c.rotate("body", {{0, 0}, {0.2, 3}, {0.4, 0}});
                c.rotate("arm_L", {{0, 0}, {0.4, 0}});
                c.rotate("arm_R", {{0, 0}, {0.4, 0}});
                c.rotate("ear_L", {{0, 0}, {0.2, -10}, {0.4, 0}});
                c.rotate("ear_R", {{0, 0}, {0.2, 10}, {0.4, 0}});
                add(c);
            }
            {
                auto c = clip(base + "_phase2_loop");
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
                add(c);
            }
            {
                auto c = clip(base + "_phase3");
                c.rotate("head", {{0, lean.head}, {0.4, 0}});
                c.translate("center", {{0, 0, lean.lift}, {0.4, 0, 0}});
                for (const char* bone : {"eye_L", "eye_R"})
                    c.translate(bone, {{0, lean.eyeX, lean.eyeY}, {0.4, 0, 0}});
                c.rotate("body", {{0, 0}, {0.4, 0}});
                c.rotate("arm_L", {{0, 0}, {0.4, 0}});
                c.rotate("arm_R", {{0, 0}, {0.4, 0}});
                c.rotate("ear_L", {{0, 0}, {0.2, 8}, {0.4, 0}});
                c.rotate("ear_R", {{0, 0}, {0.2, -8}, {0.4, 0}});
                add(c);
            }
        }
    }

    // The notch couch routine: a jump onto the couch that lands in the sitting pose of
    // notch_sitting_A_loop, a sitting variant, and nine activities done on the couch, each an
    // entry from the sitting pose, a loop, and an exit back to it.
    void couch()
    {
        {
            auto c = clip("notch_jumping_couch");
            c.translate("center", {{0, 0, 0}, {0.15, 0, -4}, {0.45, 0, 30}, {0.8, 0, -28}, {1.0, 0, -24}});
            c.scale("center",
                    {{0, 1, 1}, {0.15, 1.1, 0.88}, {0.45, 0.94, 1.08}, {0.8, 1.1, 0.9}, {1.0, 1, 1}});
            c.rotate("leg_L", {{0, 0}, {0.45, 18}, {0.8, -68}});
            c.rotate("leg_R", {{0, 0}, {0.45, -18}, {0.8, 68}});
            c.rotate("arm_L", {{0, 0}, {0.45, -120}, {1.0, -18}});
            c.rotate("arm_R", {{0, 0}, {0.45, 120}, {1.0, 18}});
            c.rotate("head", {{0, 0}, {0.45, 4}, {1.0, 0}});
            c.rotate("body", {{0, 0}, {1.0, 0}});
            c.eyes(0.1, "eye_happy").eyes(0.9, "eye_open");
            c.event(0.12, "hop").event(0.8, "land");
            add(c);
        }
        {
            auto c = clip("notch_sitting_A_phase2_look_around");
            couchPose(c, 0);
            c.rotate("head", {{0.5, 8}, {1.3, 8}, {1.8, -8}, {2.6, -8}, {3.0, 0}});
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone,
                            {{0, 0, 0}, {0.5, -5, 1}, {1.3, -5, 1}, {1.8, 5, 1}, {2.6, 5, 1}, {3.0, 0, 0}});
            couchPose(c, 3.0);
            c.blink(2.0);
            add(c);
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
        };
        const Activity activities[] = {
            {"working", -50, 50, -6, 6, 0.2, -6, nullptr, "mouth_pp"},
            {"reading", -70, 70, -3, 3, 1.6, 6, "eye_half", nullptr},
            {"napping", -14, 14, 0, 0, 1.6, 10, "eye_closed", "mouth_rest"},
            {"drawing", -20, 60, 0, 15, 0.4, -5, nullptr, "mouth_e"},
            {"playing", -100, 100, -25, 25, 0.4, 0, "eye_happy", "mouth_grin"},
            {"popcorn", -40, 80, 0, 50, 0.8, 3, nullptr, "mouth_o"},
            {"scrolling", -45, 45, 0, 4, 0.8, -8, "eye_half", nullptr},
            {"writing", -30, 55, 0, 8, 0.4, -6, nullptr, nullptr},
            {"videogame", -55, 55, -5, 5, 0.2, -2, nullptr, "mouth_e"},
        };
        for (const Activity& a : activities) {
            const std::string base = std::string("notch_") + a.kind + "_A";
            const double loop = 1.6;
            {
                auto c = clip(base + "_phase1");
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
                add(c);
            }
            {
                auto c = clip(base + "_phase2_loop");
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
                add(c);
            }
            {
                auto c = clip(base + "_phase3");
                c.rotate("arm_L", {{0, a.armL}});
                c.rotate("arm_R", {{0, a.armR}});
                c.rotate("head", {{0, a.head}});
                c.rotate("body", {{0, 0}});
                couchPose(c, 0.5);
                couchPoseLegs(c, 0);
                c.eyes(0.25, "eye_open").mouth(0.25, "mouth_rest");
                add(c);
            }
            if (std::string(a.kind) == "reading") {
                // A variant between loops: a page turned.
                auto c = clip(base + "_phase2_page_turn");
                couchPoseLegs(c, 0);
                couchPoseLegs(c, 0.8);
                c.rotate("arm_L", {{0, a.armL}, {0.8, a.armL}});
                c.rotate("arm_R", {{0, a.armR}, {0.3, a.armR + 40}, {0.8, a.armR}});
                c.rotate("head", {{0, a.head}, {0.3, a.head - 4}, {0.8, a.head}});
                c.rotate("body", {{0, 0}, {0.8, 0}});
                c.eyes(0, a.eyes).eyes(0.8, a.eyes);
                add(c);
            }
        }
    }

    // The lower half of the couch pose: seated, legs out.
    static void couchPoseLegs(C& c, double t)
    {
        c.translate("center", {{t, 0, -24}});
        c.rotate("leg_L", {{t, -68}});
        c.rotate("leg_R", {{t, 68}});
    }

    void carryWalk(const std::string& name, double armL, double armR)
    {
        auto c = clip(name);
        const double period = 0.42, d = period * 2;
        c.swingRotate("leg_L", 18, -18, d, d);
        c.swingRotate("leg_R", -18, 18, d, d);
        c.rotate("arm_L", {{0, armL}, {d, armL}}, Curve::linear);
        c.rotate("arm_R", {{0, armR}, {d, armR}}, Curve::linear);
        c.swingTranslate("center", 0, 0, 0, 3, period, d);
        c.swingRotate("head", -1, 2, period, d, 0.25);
        c.rotate("body", {{0, -3}, {d, -3}}, Curve::linear);
        faceForward(c, d);
        c.eyes(0, "eye_happy").eyes(d, "eye_happy").mouth(0, "mouth_grin");
        c.event(period * 0.5, "footstep").event(period * 1.5, "footstep");
        add(c);
    }

    void social()
    {
        {
            auto c = clip("emoji_grab");
            c.translate("center", {{0, 0, 0}, {0.25, 0, -8}, {0.6, 0, 2}, {0.8, 0, 0}});
            c.rotate("body", {{0, 0}, {0.25, -10}, {0.6, 0}, {0.8, 0}});
            c.rotate("arm_L", {{0, 0}, {0.25, 20}, {0.6, -150}, {0.8, -140}});
            c.rotate("arm_R", {{0, 0}, {0.25, -20}, {0.6, 150}, {0.8, 140}});
            c.rotate("head", {{0, 0}, {0.25, 6}, {0.8, 0}});
            c.eyes(0.5, "eye_happy").mouth(0.5, "mouth_grin");
            add(c);
        }
        carryWalk("emoji_walking_loop", -150, 150);
        carryWalk("gift_walking_loop", -100, 100);
        {
            auto c = clip("gift_walking_drop");
            c.translate("center", {{0, 0, 0}, {0.3, 0, -10}, {0.7, 0, 0}});
            c.rotate("arm_L", {{0, -100}, {0.3, -40}, {0.7, 0}});
            c.rotate("arm_R", {{0, 100}, {0.3, 40}, {0.7, 0}});
            c.rotate("body", {{0, 0}, {0.3, -6}, {0.7, 0}});
            c.rotate("head", {{0, 0}, {0.7, 0}});
            c.event(0.3, "land");
            add(c);
        }
        {
            auto c = clip("gift_receive");
            c.rotate("arm_L", {{0, 0}, {0.3, -60}, {0.9, -60}, {1.2, 0}});
            c.rotate("arm_R", {{0, 0}, {0.3, 60}, {0.9, 60}, {1.2, 0}});
            c.rotate("head", {{0, 0}, {0.3, 8}, {0.9, 8}, {1.2, 0}});
            c.scale("body", {{0, 1, 1}, {0.3, 0.96, 1.05}, {1.2, 1, 1}});
            c.rotate("ear_L", {{0, 0}, {0.3, -16}, {1.2, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, 16}, {1.2, 0}});
            c.eyes(0.1, "eye_happy").mouth(0.1, "mouth_o").mouth(0.6, "mouth_grin");
            add(c);
        }
        {
            auto c = clip("emoji_present_happy");
            breathe(c, 1.6, 0.6);
            c.rotate("arm_L", {{0, -150}, {1.6, -150}}, Curve::linear);
            c.rotate("arm_R", {{0, 150}, {1.6, 150}}, Curve::linear);
            c.swingRotate("head", -4, 4, 0.8, 1.6);
            c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
            add(c);
        }
    }

    void accessories()
    {
        {
            auto c = clip("accessory_put_A");
            c.rotate("head", {{0, 0}, {0.3, -6}, {1.0, 6}, {1.4, 0}});
            c.rotate("arm_R", {{0, 0}, {0.3, 150}, {0.8, 150}, {1.4, 0}});
            c.rotate("arm_L", {{0, 0}, {1.4, 0}});
            c.rotate("ear_L", {{0, 0}, {0.3, -10}, {1.4, 0}});
            c.rotate("ear_R", {{0, 0}, {0.3, 10}, {1.4, 0}});
            c.eyes(0.4, "eye_happy").eyes(1.3, "eye_open").mouth(0.4, "mouth_grin").mouth(1.3, "mouth_rest");
            c.attachment("fx_sparkle", {{0.4, "fx_sparkle"}, {1.2, nullptr}});
            add(c);
        }
        {
            auto c = clip("accessory_remove_A");
            c.rotate("head", {{0, 0}, {0.4, 6}, {1.2, 0}});
            c.rotate("arm_L", {{0, 0}, {0.4, -30}, {1.2, 0}});
            c.rotate("arm_R", {{0, 0}, {0.4, 30}, {1.2, 0}});
            c.rotate("ear_L", {{0, 0}, {0.4, 16}, {1.2, 0}});
            c.rotate("ear_R", {{0, 0}, {0.4, -16}, {1.2, 0}});
            c.mouth(0.3, "mouth_o").mouth(1.1, "mouth_rest");
            add(c);
        }
        {
            auto c = clip("accessory_full_A");
            hop(c, 0, 16, 0.45);
            c.rotate("arm_L", {{0, 0}, {0.2, -150}, {1.0, -150}, {1.3, 0}});
            c.rotate("arm_R", {{0, 0}, {0.2, 150}, {1.0, 150}, {1.3, 0}});
            c.rotate("head", {{0, 0}, {1.3, 0}});
            c.rotate("ear_L", {{0, 0}, {1.3, 0}});
            c.eyes(0.05, "eye_happy")
                .eyes(1.25, "eye_open")
                .mouth(0.05, "mouth_grin")
                .mouth(1.25, "mouth_rest");
            c.attachment("fx_sparkle", {{0.2, "fx_sparkle"}, {1.2, nullptr}});
            c.event(0.45, "land");
            add(c);
        }
    }

    const PackDescription& m_d;
    const bool m_full;
    std::vector<Clip> m_clips;
};

} // namespace

std::vector<Clip> buildAnimations(const PackDescription& description)
{
    return Library(description).build();
}

std::vector<EventDef> animationEvents()
{
    return {{"footstep", "footstep.wav", 0.5}, {"hop", "hop.wav", 0.7}, {"land", "land.wav", 0.7}};
}

} // namespace plumora::packgen
