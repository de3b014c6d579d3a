#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

namespace {

void jumpSet(ClipSet& s, const std::string& verb, double power)
{
    {
        auto c = s.clip(verb + "_A_phase1");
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
        s.add(c);
    }
    {
        auto c = s.clip(verb + "_A_phase2");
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
        s.add(c);
    }
    {
        auto c = s.clip(verb + "_A_phase3");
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
        s.add(c);
    }
}

} // namespace

void locomotion(ClipSet& s)
{
    gait(s, "walking_A_loop", 0.42, 20, 16, 3.5, -4, nullptr, nullptr);
    gait(s, "trotting_A_loop", 0.32, 26, 22, 5.5, -7, nullptr, "mouth_e");
    gait(s, "running_A_loop", 0.24, 34, 34, 7.5, -11, "eye_happy", "mouth_grin");
    {
        auto c = s.clip("turning_A");
        c.scale("center", {{0, 1, 1}, {0.16, 0.82, 1.04}, {0.34, 1.06, 0.97}, {0.5, 1, 1}});
        c.translate("center", {{0, 0, 0}, {0.16, 0, 4}, {0.5, 0, 0}});
        c.rotate("head", {{0, 0}, {0.16, 4}, {0.5, 0}});
        c.rotate("body", {{0, 0}, {0.5, 0}});
        c.rotate("arm_L", {{0, 0}, {0.2, -20}, {0.5, 0}});
        c.rotate("arm_R", {{0, 0}, {0.2, 20}, {0.5, 0}});
        for (const char* bone : {"eye_L", "eye_R", "brow_L", "brow_R", "mouth"})
            c.translate(bone, {{0, 8, 0}, {0.25, 0, 0}, {0.5, -8, 0}});
        c.blink(0.18);
        s.add(c);
    }
}

void jumps(ClipSet& s)
{
    jumpSet(s, "jumping", 1.0);
    if (s.full)
        jumpSet(s, "leaping", 1.5);
}

} // namespace plumora::packgen::clips
