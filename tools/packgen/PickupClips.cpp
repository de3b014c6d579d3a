#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

void pickup(ClipSet& s)
{
    {
        auto c = s.clip("picking_up_A_lift");
        c.translate("center", {{0, 0, 0}, {0.12, 0, 8}, {0.4, 0, 4}});
        c.rotate("leg_L", {{0, 0}, {0.2, 12}, {0.4, 6}});
        c.rotate("leg_R", {{0, 0}, {0.2, -12}, {0.4, -6}});
        c.rotate("arm_L", {{0, 0}, {0.2, -70}, {0.4, -50}});
        c.rotate("arm_R", {{0, 0}, {0.2, 70}, {0.4, 50}});
        c.rotate("head", {{0, 0}, {0.4, 0}});
        c.rotate("ear_L", {{0, 0}, {0.15, -24}, {0.4, -12}});
        c.rotate("ear_R", {{0, 0}, {0.15, 24}, {0.4, 12}});
        c.eyes(0, "eye_open").mouth(0.05, "mouth_o").mouth(0.35, "mouth_rest");
        s.add(c);
    }
    {
        auto c = s.clip("picking_up_A_idle_loop");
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
        s.add(c);
    }
    {
        auto c = s.clip("picking_up_A_fall_loop");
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
        s.add(c);
    }
    for (bool high : {false, true}) {
        auto c = s.clip(high ? "picking_up_A_fall_down_high" : "picking_up_A_fall_down");
        const double squash = high ? 0.72 : 0.84, end = high ? 1.0 : 0.5;
        c.scale(
            "center",
            {{0, 1 + (1 - squash), squash}, {end * 0.35, 0.96, 1.06}, {end * 0.6, 1.02, 0.98}, {end, 1, 1}});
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
        s.add(c);
    }
    {
        // Dragged sideways: the body trails behind the pull.
        for (int side : {-1, 1}) {
            auto c = s.clip(side < 0 ? "held_drag_left_loop" : "held_drag_right_loop");
            c.translate("center", {{0, 0, 4}, {1.2, 0, 4}}, Curve::linear);
            c.swingRotate("body", 10 * side, 14 * side, 0.6, 1.2);
            c.swingRotate("leg_L", 20 * side, 28 * side, 0.6, 1.2, 0.2);
            c.swingRotate("leg_R", 20 * side, 28 * side, 0.6, 1.2, 0.4);
            c.rotate("arm_L", {{0, -60}, {1.2, -60}}, Curve::linear);
            c.rotate("arm_R", {{0, 60}, {1.2, 60}}, Curve::linear);
            c.rotate("head", {{0, -6.0 * side}, {1.2, -6.0 * side}}, Curve::linear);
            c.mouth(0, "mouth_o");
            s.add(c);
        }
        auto c = s.clip("held_swing");
        c.rotate("body", {{0, 0}, {0.15, 18}, {0.35, -14}, {0.55, 6}, {0.7, 0}});
        c.rotate("leg_L", {{0, 0}, {0.2, 30}, {0.4, -20}, {0.7, 0}});
        c.rotate("leg_R", {{0, 0}, {0.2, 30}, {0.4, -20}, {0.7, 0}});
        c.rotate("head", {{0, 0}, {0.7, 0}});
        c.rotate("arm_L", {{0, -50}, {0.7, -50}});
        c.rotate("arm_R", {{0, 50}, {0.7, 50}});
        c.eyes(0, "eye_happy").eyes(0.7, "eye_open").mouth(0, "mouth_grin").mouth(0.7, "mouth_rest");
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
