#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

// Overlay layers animate only their own part of the figure, so they combine over a base.
void overlays(ClipSet& s)
{
    {
        // A complete calm idle: the layers above replace whatever they key.
        auto c = s.clip("overlay_idle_base_loop");
        breathe(c, 3.2, 0.8);
        c.blink(2.6);
        c.rotate("leg_L", {{0, 0}, {3.2, 0}}, Curve::linear);
        c.rotate("leg_R", {{0, 0}, {3.2, 0}}, Curve::linear);
        c.translate("center", {{0, 0, 0}, {3.2, 0, 0}}, Curve::linear);
        s.add(c);
    }
    if (s.full) {
        // Conversations while walking layer their gestures over a walking base.
        gait(s, "overlay_walking_base_loop", 0.42, 20, 16, 3.5, -4, nullptr, nullptr);
    }
    if (s.full) {
        auto c = s.clip("overlay_sitting_base_loop");
        c.translate("center", {{0, 0, -24}, {3.2, 0, -24}}, Curve::linear);
        c.rotate("leg_L", {{0, -68}, {3.2, -68}}, Curve::linear);
        c.rotate("leg_R", {{0, 68}, {3.2, 68}}, Curve::linear);
        c.swingScale("body", 1, 1, 1.02, 0.98, 1.6, 3.2);
        c.scale("shadow", {{0, 1.15, 1.1}, {3.2, 1.15, 1.1}}, Curve::linear);
        s.add(c);
    }
    // Track 1: body.
    auto body = [&](const std::string& name, double tilt, double lean, double bob, double period) {
        auto c = s.clip(name);
        c.swingRotate("body", lean - tilt, lean + tilt, period * 2, period * 4);
        c.swingRotate("head", -tilt * 0.8, tilt * 0.8, period * 2, period * 4, 0.15);
        c.swingTranslate("head", 0, 0, 0, bob, period, period * 4);
        return c;
    };
    {
        auto c = body("1_body_sway_loop", 2.5, 0, -1.2, 0.8);
        s.add(c);
    }
    {
        auto c = body("1_body_looking_user_loop", 1.5, 0, -1, 0.8);
        c.rotate("head", {{0, 5}, {1.6, 7}, {3.2, 5}});
        s.add(c);
    }
    {
        auto c = body("1_body_bounce_happy_loop", 4, 0, 3, 0.4);
        c.swingRotate("ear_L", -8, 8, 0.4, 1.6);
        c.swingRotate("ear_R", 8, -8, 0.4, 1.6);
        s.add(c);
    }
    if (s.full) {
        {
            auto c = body("1_body_droop_sad_loop", 1.5, 0, -3, 1.0);
            c.rotate("ear_L", {{0, 30}, {4, 30}}, Curve::linear);
            c.rotate("ear_R", {{0, -30}, {4, -30}}, Curve::linear);
            s.add(c);
        }
        {
            auto c = body("1_body_tense_angry_loop", 1.0, -2, 1, 0.3);
            c.swingScale("body", 1, 1, 1.03, 0.97, 0.3, 1.2);
            s.add(c);
        }
    }
    // Track 2: arms.
    auto arms = [&](const std::string& name, double l0, double l1, double r0, double r1, double period,
                    double duration) {
        auto c = s.clip(name);
        c.swingRotate("arm_L", l0, l1, period, duration);
        c.swingRotate("arm_R", r0, r1, period, duration, 0.5);
        s.add(c);
    };
    arms("2_arms_swing_loop", -4, 6, 4, -6, 1.6, 3.2);
    arms("2_hand_gesture_loop", 0, 8, 40, 70, 0.8, 1.6);
    if (s.full) {
        arms("2_excited_arms_loop", -150, -110, 110, 150, 0.4, 1.6);
        arms("2_arms_hug_sad_loop", 30, 36, -36, -30, 1.6, 3.2);
        arms("2_arms_crossed_loop", 52, 56, -56, -52, 1.6, 3.2);
        arms("2_hand_on_chin_loop", 0, 4, 112, 118, 1.6, 3.2);
    }
    // Track 3: one-shot specials.
    {
        auto c = s.clip("3_blink");
        c.blink(0.02);
        s.add(c);
    }
    {
        auto c = s.clip("3_head_tilt");
        c.rotate("head", {{0, 0}, {0.3, 12}, {0.9, 12}, {1.2, 0}});
        s.add(c);
    }
    {
        auto c = s.clip("3_nod_yes");
        c.rotate("head", {{0, 0}, {0.15, -6}, {0.3, 3}, {0.45, -6}, {0.6, 3}, {0.8, 0}});
        c.translate("head", {{0, 0, 0}, {0.15, 0, -3}, {0.3, 0, 0}, {0.45, 0, -3}, {0.6, 0, 0}, {0.8, 0, 0}});
        s.add(c);
    }
    if (s.full) {
        {
            auto c = s.clip("3_blink_double");
            c.blink(0.02).blink(0.3);
            s.add(c);
        }
        for (auto [name, x, y] : {std::tuple{"3_look_left", -6.0, 0.0}, std::tuple{"3_look_right", 6.0, 0.0},
                                  std::tuple{"3_look_up", 0.0, 5.0}}) {
            auto c = s.clip(name);
            for (const char* bone : {"eye_L", "eye_R"})
                c.translate(bone, {{0, 0, 0}, {0.2, x, y}, {1.0, x, y}, {1.2, 0, 0}});
            c.rotate("head", {{0, 0}, {0.25, -x * 0.8}, {1.0, -x * 0.8}, {1.2, 0}});
            s.add(c);
        }
        {
            auto c = s.clip("3_nod_no");
            c.translate("head",
                        {{0, 0, 0}, {0.12, -4, 0}, {0.28, 4, 0}, {0.44, -4, 0}, {0.6, 4, 0}, {0.75, 0, 0}});
            s.add(c);
        }
        {
            auto c = s.clip("3_sparkle_joyful");
            c.attachment("fx_sparkle", {{0, "fx_sparkle"}, {1.0, nullptr}});
            c.rgba("fx_sparkle", {{0, "ffffff00"}, {0.2, "ffffffff"}, {0.7, "ffffffff"}, {1.0, "ffffff00"}});
            c.scale("fx", {{0, 0.6, 0.6}, {0.3, 1.2, 1.2}, {1.0, 1, 1}});
            s.add(c);
        }
        {
            auto c = s.clip("3_sniff_sad");
            c.attachment("fx_sweat", {{0, "fx_sweat"}, {1.2, nullptr}});
            c.translate("head",
                        {{0, 0, 0}, {0.2, 0, -3}, {0.4, 0, 0}, {0.6, 0, -3}, {0.8, 0, 0}, {1.2, 0, 0}});
            s.add(c);
        }
        {
            auto c = s.clip("3_huff_angry");
            c.attachment("fx_anger", {{0, "fx_anger"}, {1.0, nullptr}});
            c.scale("fx",
                    {{0, 0.8, 0.8}, {0.15, 1.2, 1.2}, {0.3, 0.9, 0.9}, {0.45, 1.15, 1.15}, {1.0, 1, 1}});
            s.add(c);
        }
        // Track 4: a quick spin, the body turned edge-on and back through the other side.
        {
            auto c = s.clip("4_body_spin");
            c.scale("center", {{0, 1, 1}, {0.15, 0.1, 1}, {0.3, -1, 1}, {0.45, 0.1, 1}, {0.6, 1, 1}});
            s.add(c);
        }
        // Track 5: feet.
        {
            auto c = s.clip("5_feet_tap_loop");
            c.rotate("leg_R", {{0, 0}, {0.2, 10}, {0.4, 0}, {0.8, 0}}, Curve::stepped);
            c.rotate("leg_L", {{0, 0}, {0.8, 0}}, Curve::linear);
            s.add(c);
        }
    }
}

} // namespace plumora::packgen::clips
