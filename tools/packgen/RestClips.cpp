#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

void sitting(ClipSet& s)
{
    {
        auto c = s.clip("sitting_A_phase1");
        seatedPose(c, 0, 0.5);
        c.rotate("body", {{0, 0}, {0.25, -4}, {0.5, 0}});
        c.rotate("arm_L", {{0, 0}, {0.3, -30}, {0.5, -18}});
        c.rotate("arm_R", {{0, 0}, {0.3, 30}, {0.5, 18}});
        c.rotate("head", {{0, 0}, {0.5, 0}});
        c.scale("shadow", {{0, 1, 1}, {0.5, 1.15, 1.1}});
        s.add(c);
    }
    {
        auto c = s.clip("sitting_A_phase2_loop");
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
        s.add(c);
    }
    {
        auto c = s.clip("sitting_A_phase3");
        c.translate("center", {{0, 0, -24}, {0.2, 0, -28}, {0.5, 0, 0}}, Curve::easeOut);
        c.rotate("leg_L", {{0, -68}, {0.45, 0}});
        c.rotate("leg_R", {{0, 68}, {0.45, 0}});
        c.rotate("arm_L", {{0, -18}, {0.5, 0}});
        c.rotate("arm_R", {{0, 18}, {0.5, 0}});
        c.rotate("head", {{0, 0}, {0.5, 0}});
        c.rotate("body", {{0, 0}, {0.2, 5}, {0.5, 0}});
        c.scale("shadow", {{0, 1.15, 1.1}, {0.5, 1, 1}});
        s.add(c);
    }
}

void sleep(ClipSet& s)
{
    {
        auto c = s.clip("sleeping_A_phase1");
        seatedPose(c, 0, 0.8);
        c.rotate("head", {{0, 0}, {1.2, 10}});
        c.translate("head", {{0, 0, 0}, {1.2, 0, -6}});
        c.rotate("arm_L", {{0, 0}, {1.2, -14}});
        c.rotate("arm_R", {{0, 0}, {1.2, 14}});
        c.rotate("ear_L", {{0, 0}, {1.2, 22}});
        c.rotate("ear_R", {{0, 0}, {1.2, -22}});
        c.eyes(0.3, "eye_half").eyes(0.9, "eye_closed");
        c.mouth(0.3, "mouth_yawn").mouth(0.8, "mouth_rest");
        s.add(c);
    }
    auto sleepingLoop = [&](const std::string& name, bool seated) {
        auto c = s.clip(name);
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
        s.add(c);
    };
    sleepingLoop("sleeping_A_phase2_loop", true);
    {
        auto c = s.clip("sleeping_A_phase3");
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
        s.add(c);
    }
    {
        auto c = s.clip("waking_A");
        c.rotate("arm_L", {{0, 0}, {0.4, -160}, {0.9, -150}, {1.3, 0}});
        c.rotate("arm_R", {{0, 0}, {0.4, 160}, {0.9, 150}, {1.3, 0}});
        c.scale("body", {{0, 1, 1}, {0.4, 0.95, 1.08}, {0.9, 0.95, 1.08}, {1.3, 1, 1}});
        c.rotate("head", {{0, 0}, {0.5, -4}, {1.3, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, -14}, {0.6, 10}, {1.3, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, 14}, {0.6, -10}, {1.3, 0}});
        c.rotate("leg_L", {{0, 0}, {1.3, 0}});
        c.eyes(0, "eye_closed").eyes(0.9, "eye_half").eyes(1.05, "eye_open").blink(1.2);
        c.mouth(0.2, "mouth_yawn").mouth(0.9, "mouth_rest");
        s.add(c);
    }
    if (s.full)
        sleepingLoop("fall_asleep_A_loop", false);
}

} // namespace plumora::packgen::clips
