#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

namespace {

void carryWalk(ClipSet& s, const std::string& name, double armL, double armR)
{
    auto c = s.clip(name);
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
    s.add(c);
}

} // namespace

void social(ClipSet& s)
{
    {
        auto c = s.clip("emoji_grab");
        c.translate("center", {{0, 0, 0}, {0.25, 0, -8}, {0.6, 0, 2}, {0.8, 0, 0}});
        c.rotate("body", {{0, 0}, {0.25, -10}, {0.6, 0}, {0.8, 0}});
        c.rotate("arm_L", {{0, 0}, {0.25, 20}, {0.6, -150}, {0.8, -140}});
        c.rotate("arm_R", {{0, 0}, {0.25, -20}, {0.6, 150}, {0.8, 140}});
        c.rotate("head", {{0, 0}, {0.25, 6}, {0.8, 0}});
        c.eyes(0.5, "eye_happy").mouth(0.5, "mouth_grin");
        s.add(c);
    }
    carryWalk(s, "emoji_walking_loop", -150, 150);
    carryWalk(s, "gift_walking_loop", -100, 100);
    {
        auto c = s.clip("gift_walking_drop");
        c.translate("center", {{0, 0, 0}, {0.3, 0, -10}, {0.7, 0, 0}});
        c.rotate("arm_L", {{0, -100}, {0.3, -40}, {0.7, 0}});
        c.rotate("arm_R", {{0, 100}, {0.3, 40}, {0.7, 0}});
        c.rotate("body", {{0, 0}, {0.3, -6}, {0.7, 0}});
        c.rotate("head", {{0, 0}, {0.7, 0}});
        c.event(0.3, "land");
        s.add(c);
    }
    {
        auto c = s.clip("gift_receive");
        c.rotate("arm_L", {{0, 0}, {0.3, -60}, {0.9, -60}, {1.2, 0}});
        c.rotate("arm_R", {{0, 0}, {0.3, 60}, {0.9, 60}, {1.2, 0}});
        c.rotate("head", {{0, 0}, {0.3, 8}, {0.9, 8}, {1.2, 0}});
        c.scale("body", {{0, 1, 1}, {0.3, 0.96, 1.05}, {1.2, 1, 1}});
        c.rotate("ear_L", {{0, 0}, {0.3, -16}, {1.2, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, 16}, {1.2, 0}});
        c.eyes(0.1, "eye_happy").mouth(0.1, "mouth_o").mouth(0.6, "mouth_grin");
        s.add(c);
    }
    {
        auto c = s.clip("emoji_present_happy");
        breathe(c, 1.6, 0.6);
        c.rotate("arm_L", {{0, -150}, {1.6, -150}}, Curve::linear);
        c.rotate("arm_R", {{0, 150}, {1.6, 150}}, Curve::linear);
        c.swingRotate("head", -4, 4, 0.8, 1.6);
        c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
        s.add(c);
    }
}

void accessories(ClipSet& s)
{
    {
        auto c = s.clip("accessory_put_A");
        c.rotate("head", {{0, 0}, {0.3, -6}, {1.0, 6}, {1.4, 0}});
        c.rotate("arm_R", {{0, 0}, {0.3, 150}, {0.8, 150}, {1.4, 0}});
        c.rotate("arm_L", {{0, 0}, {1.4, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, -10}, {1.4, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, 10}, {1.4, 0}});
        c.eyes(0.4, "eye_happy").eyes(1.3, "eye_open").mouth(0.4, "mouth_grin").mouth(1.3, "mouth_rest");
        c.attachment("fx_sparkle", {{0.4, "fx_sparkle"}, {1.2, nullptr}});
        s.add(c);
    }
    {
        auto c = s.clip("accessory_remove_A");
        c.rotate("head", {{0, 0}, {0.4, 6}, {1.2, 0}});
        c.rotate("arm_L", {{0, 0}, {0.4, -30}, {1.2, 0}});
        c.rotate("arm_R", {{0, 0}, {0.4, 30}, {1.2, 0}});
        c.rotate("ear_L", {{0, 0}, {0.4, 16}, {1.2, 0}});
        c.rotate("ear_R", {{0, 0}, {0.4, -16}, {1.2, 0}});
        c.mouth(0.3, "mouth_o").mouth(1.1, "mouth_rest");
        s.add(c);
    }
    {
        auto c = s.clip("accessory_full_A");
        hop(c, 0, 16, 0.45);
        c.rotate("arm_L", {{0, 0}, {0.2, -150}, {1.0, -150}, {1.3, 0}});
        c.rotate("arm_R", {{0, 0}, {0.2, 150}, {1.0, 150}, {1.3, 0}});
        c.rotate("head", {{0, 0}, {1.3, 0}});
        c.rotate("ear_L", {{0, 0}, {1.3, 0}});
        c.eyes(0.05, "eye_happy").eyes(1.25, "eye_open").mouth(0.05, "mouth_grin").mouth(1.25, "mouth_rest");
        c.attachment("fx_sparkle", {{0.2, "fx_sparkle"}, {1.2, nullptr}});
        c.event(0.45, "land");
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
