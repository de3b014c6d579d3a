#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

void breathe(C& c, double duration, double depth)
{
    c.swingScale("body", 1, 1, 1 + 0.025 * depth, 1 - 0.02 * depth, 1.6, duration);
    c.swingTranslate("head", 0, 0, 0, -1.6 * depth, 1.6, duration);
    c.swingRotate("arm_L", 0, -3 * depth, 1.6, duration, 0.1);
    c.swingRotate("arm_R", 0, 3 * depth, 1.6, duration, 0.1);
    c.swingRotate("ear_L", 0, 5 * depth, 1.6, duration, 0.25);
    c.swingRotate("ear_R", 0, -5 * depth, 1.6, duration, 0.25);
}

void faceForward(C& c, double duration, double amount)
{
    for (const char* bone : {"eye_L", "eye_R", "brow_L", "brow_R"})
        c.translate(bone, {{0, amount, 0}, {duration, amount, 0}}, Curve::linear);
    c.translate("mouth", {{0, amount * 0.9, 0}, {duration, amount * 0.9, 0}}, Curve::linear);
}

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

void floatFx(C& c, const char* slot, double t0, double t1, double rise, double loopEnd)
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

void hop(C& c, double t, double height, double duration)
{
    c.translate("center", {{t, 0, 0}, {t + duration * 0.45, 0, height}, {t + duration, 0, 0}},
                Curve::easeOut);
    c.scale("center", {{t, 1, 1},
                       {t + duration * 0.45, 0.95, 1.06},
                       {t + duration, 1.08, 0.92},
                       {t + duration + 0.12, 1, 1}});
}

void gait(ClipSet& s, const std::string& name, double period, double legSwing, double armSwing, double bob,
          double lean, const char* eyesName, const char* mouthName)
{
    auto c = s.clip(name);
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
    s.add(c);
}

} // namespace plumora::packgen::clips
