#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

void idles(ClipSet& s)
{
    {
        auto c = s.clip("idle_A");
        breathe(c, 3.2);
        c.swingRotate("head", -1.5, 1.5, 3.2, 3.2);
        c.blink(2.3);
        s.add(c);
    }
    {
        auto c = s.clip("idle_B");
        breathe(c, 4.8);
        c.rotate("head", {{0, 0}, {0.5, 6}, {1.6, 6}, {2.2, -6}, {3.4, -6}, {4.0, 0}, {4.8, 0}});
        for (const char* bone : {"eye_L", "eye_R"})
            c.translate(
                bone,
                {{0, 0, 0}, {0.5, -5, 1}, {1.6, -5, 1}, {2.2, 5, 1}, {3.4, 5, 1}, {4.0, 0, 0}, {4.8, 0, 0}});
        c.blink(0.2).blink(2.0).blink(4.3);
        s.add(c);
    }
    if (s.full) {
        auto c = s.clip("idle_C");
        c.swingRotate("body", -3, 3, 1.6, 3.2);
        c.swingRotate("head", 4, -4, 1.6, 3.2, 0.1);
        c.swingRotate("arm_L", -6, 6, 1.6, 3.2);
        c.swingRotate("arm_R", -6, 6, 1.6, 3.2);
        c.swingRotate("ear_L", -8, 8, 0.8, 3.2);
        c.swingRotate("ear_R", 8, -8, 0.8, 3.2);
        c.swingTranslate("center", 0, 0, 0, 2.5, 0.8, 3.2);
        c.eyes(0, "eye_happy").eyes(3.2, "eye_happy").mouth(0, "mouth_grin");
        s.add(c);
    }
    {
        // A calm base of its own for the layered track 0; as an idle it stands alone too.
        auto c = s.clip("0_idle_A");
        breathe(c, 3.2, 0.9);
        c.swingRotate("head", -1, 1, 3.2, 3.2);
        c.blink(1.4);
        s.add(c);
    }
    {
        auto c = s.clip("idle_stretch");
        c.rotate("arm_L", {{0, 0}, {0.5, -150}, {1.4, -158}, {1.9, 0}});
        c.rotate("arm_R", {{0, 0}, {0.5, 150}, {1.4, 158}, {1.9, 0}});
        c.scale("body", {{0, 1, 1}, {0.5, 0.94, 1.08}, {1.4, 0.94, 1.1}, {1.9, 1, 1}});
        c.translate("head", {{0, 0, 0}, {0.5, 0, 6}, {1.4, 0, 7}, {1.9, 0, 0}});
        c.rotate("head", {{0, 0}, {0.5, 0}, {1.9, 0}});
        c.rotate("ear_L", {{0, 0}, {0.5, -12}, {1.4, -14}, {1.9, 0}});
        c.rotate("ear_R", {{0, 0}, {0.5, 12}, {1.4, 14}, {1.9, 0}});
        c.eyes(0.3, "eye_closed").eyes(1.5, "eye_open").mouth(0.4, "mouth_o").mouth(1.5, "mouth_rest");
        s.add(c);
    }
    if (s.full) {
        auto c = s.clip("idle_yawn");
        c.rotate("head", {{0, 0}, {0.6, 8}, {1.6, 8}, {2.2, 0}});
        c.translate("head", {{0, 0, 0}, {0.6, 0, 4}, {1.6, 0, 4}, {2.2, 0, 0}});
        c.rotate("arm_R", {{0, 0}, {0.5, 120}, {1.6, 120}, {2.2, 0}});
        c.rotate("arm_L", {{0, 0}, {2.2, 0}});
        c.rotate("ear_L", {{0, 0}, {0.6, 14}, {1.6, 14}, {2.2, 0}});
        c.rotate("ear_R", {{0, 0}, {0.6, -14}, {1.6, -14}, {2.2, 0}});
        c.scale("body", {{0, 1, 1}, {0.6, 0.97, 1.05}, {1.6, 0.97, 1.05}, {2.2, 1, 1}});
        c.eyes(0.3, "eye_closed").eyes(1.9, "eye_half").eyes(2.2, "eye_open");
        c.mouth(0.4, "mouth_yawn").mouth(1.8, "mouth_rest");
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
