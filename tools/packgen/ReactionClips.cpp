#include "packgen/ClipFamilies.h"

#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

namespace {

// Stroke petting, in four phases: lean into the hand, settle, a nuzzling loop while the
// stroking lasts, and back to rest.
void patting(ClipSet& s)
{
    {
        auto c = s.clip("patting_A_phase1");
        c.rotate("head", {{0, 0}, {0.4, 7}});
        c.rotate("body", {{0, 0}, {0.4, 2}});
        c.rotate("ear_L", {{0, 0}, {0.2, 18}, {0.4, 18}});
        c.rotate("ear_R", {{0, 0}, {0.2, -18}, {0.4, -18}});
        c.rotate("arm_L", {{0, 0}, {0.3, 24}, {0.4, 24}});
        c.rotate("arm_R", {{0, 0}, {0.3, -24}, {0.4, -24}});
        c.eyes(0.1, "eye_happy").mouth(0.1, "mouth_grin");
        for (const char* slot : {"cheek_L", "cheek_R"})
            c.rgba(slot, {{0, "ffffffb3"}, {0.3, "ffffffff"}});
        s.add(c);
    }
    {
        auto c = s.clip("patting_A_phase2");
        c.rotate("head", {{0, 7}, {0.25, -5}, {0.5, 4}});
        c.rotate("body", {{0, 2}, {0.25, -2}, {0.5, 1}});
        c.rotate("ear_L", {{0, 18}, {0.5, 18}}, Curve::linear);
        c.rotate("ear_R", {{0, -18}, {0.5, -18}}, Curve::linear);
        c.rotate("arm_L", {{0, 24}, {0.5, 24}}, Curve::linear);
        c.rotate("arm_R", {{0, -24}, {0.5, -24}}, Curve::linear);
        c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
        s.add(c);
    }
    {
        auto c = s.clip("patting_A_phase3_loop");
        c.swingRotate("head", 4, -6, 0.8, 1.6);
        c.swingRotate("body", 1, -2, 0.8, 1.6);
        c.swingTranslate("center", 0, 0, 0, 1.5, 0.8, 1.6);
        c.rotate("ear_L", {{0, 18}, {1.6, 18}}, Curve::linear);
        c.rotate("ear_R", {{0, -18}, {1.6, -18}}, Curve::linear);
        c.rotate("arm_L", {{0, 24}, {1.6, 24}}, Curve::linear);
        c.rotate("arm_R", {{0, -24}, {1.6, -24}}, Curve::linear);
        c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
        floatFx(c, "fx_heart", 0.1, 1.5, 30, 1.6);
        s.add(c);
    }
    {
        auto c = s.clip("patting_A_phase4");
        c.rotate("head", {{0, 4}, {0.5, 0}});
        c.rotate("body", {{0, 1}, {0.5, 0}});
        c.rotate("ear_L", {{0, 18}, {0.5, 0}});
        c.rotate("ear_R", {{0, -18}, {0.5, 0}});
        c.rotate("arm_L", {{0, 24}, {0.5, 0}});
        c.rotate("arm_R", {{0, -24}, {0.5, 0}});
        c.eyes(0, "eye_happy").eyes(0.4, "eye_open").mouth(0, "mouth_grin").mouth(0.4, "mouth_rest");
        for (const char* slot : {"cheek_L", "cheek_R"})
            c.rgba(slot, {{0, "ffffffff"}, {0.5, "ffffffb3"}});
        s.add(c);
    }
}

} // namespace

void reactions(ClipSet& s)
{
    patting(s);
    {
        auto c = s.clip("startled_poke");
        c.translate("center", {{0, 0, 0}, {0.1, -6, 10}, {0.35, -4, 0}, {0.8, 0, 0}}, Curve::easeOut);
        c.scale("center", {{0, 1, 1}, {0.1, 0.9, 1.12}, {0.35, 1.08, 0.94}, {0.8, 1, 1}});
        c.rotate("arm_L", {{0, 0}, {0.1, -80}, {0.6, -40}, {0.8, 0}});
        c.rotate("arm_R", {{0, 0}, {0.1, 80}, {0.6, 40}, {0.8, 0}});
        c.rotate("head", {{0, 0}, {0.1, -6}, {0.8, 0}});
        c.rotate("ear_L", {{0, 0}, {0.1, -30}, {0.8, 0}});
        c.rotate("ear_R", {{0, 0}, {0.1, 30}, {0.8, 0}});
        c.mouth(0.05, "mouth_o").mouth(0.7, "mouth_rest");
        c.attachment("fx_sweat", {{0.1, "fx_sweat"}, {0.8, nullptr}});
        s.add(c);
    }
    {
        auto c = s.clip("happy_A");
        hop(c, 0, 18, 0.45);
        hop(c, 0.6, 12, 0.4);
        c.rotate("arm_L", {{0, 0}, {0.2, -140}, {1.1, -140}, {1.4, 0}});
        c.rotate("arm_R", {{0, 0}, {0.2, 140}, {1.1, 140}, {1.4, 0}});
        c.rotate("head", {{0, 0}, {0.45, 5}, {1.0, -5}, {1.4, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, -16}, {0.8, 10}, {1.4, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, 16}, {0.8, -10}, {1.4, 0}});
        c.eyes(0.05, "eye_happy").eyes(1.35, "eye_open").mouth(0.05, "mouth_grin").mouth(1.35, "mouth_rest");
        c.attachment("fx_sparkle", {{0.3, "fx_sparkle"}, {1.2, nullptr}});
        c.event(0.45, "land").event(1.0, "land");
        s.add(c);
    }
    {
        auto c = s.clip("angry_stomp");
        c.rotate("leg_L", {{0, 0}, {0.2, -16}, {0.35, 0}, {0.7, 0}, {0.85, -16}, {1.0, 0}, {1.4, 0}});
        c.translate(
            "center",
            {{0, 0, 0}, {0.2, 0, 4}, {0.35, 0, -2}, {0.5, 0, 0}, {0.85, 0, 4}, {1.0, 0, -2}, {1.4, 0, 0}});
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
        s.add(c);
    }
    {
        auto c = s.clip("sad_sniff");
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
        s.add(c);
    }
    {
        auto c = s.clip("dancing_A_loop");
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
        c.rgba("fx_sparkle",
               {{0, "ffffff00"}, {0.2, "ffffffff"}, {0.6, "ffffff00"}, {1.0, "ffffffff"}, {1.4, "ffffff00"}},
               Curve::stepped);
        s.add(c);
    }
    {
        auto c = s.clip("waving_A");
        c.rotate("arm_R",
                 {{0, 0}, {0.25, 140}, {0.45, 115}, {0.65, 145}, {0.85, 115}, {1.05, 145}, {1.4, 0}});
        c.rotate("arm_L", {{0, 0}, {1.4, 0}});
        c.rotate("body", {{0, 0}, {0.3, -3}, {1.1, -3}, {1.4, 0}});
        c.rotate("head", {{0, 0}, {0.3, -5}, {1.1, -5}, {1.4, 0}});
        c.rotate("ear_L", {{0, 0}, {0.4, 10}, {1.4, 0}});
        c.rotate("ear_R", {{0, 0}, {0.4, -10}, {1.4, 0}});
        c.eyes(0.1, "eye_happy").eyes(1.3, "eye_open").mouth(0.1, "mouth_grin").mouth(1.3, "mouth_rest");
        s.add(c);
    }
    {
        // Reminders to stretch: a long reach up, side to side, 2.5 s (every profile: the
        // stretch reminder's tests play it).
        auto c = s.clip("reminder_stretch_A");
        c.rotate("arm_L", {{0, 0}, {0.5, -160}, {1.0, -150}, {1.5, -165}, {2.0, -150}, {2.5, 0}});
        c.rotate("arm_R", {{0, 0}, {0.5, 160}, {1.0, 170}, {1.5, 150}, {2.0, 165}, {2.5, 0}});
        c.rotate("body", {{0, 0}, {0.5, 0}, {1.0, 8}, {1.5, -8}, {2.0, 4}, {2.5, 0}});
        c.rotate("head", {{0, 0}, {1.0, 6}, {1.5, -6}, {2.5, 0}});
        c.scale("body", {{0, 1, 1}, {0.5, 0.95, 1.07}, {2.0, 0.95, 1.07}, {2.5, 1, 1}});
        c.rotate("ear_L", {{0, 0}, {0.5, -10}, {2.5, 0}});
        c.eyes(0.4, "eye_closed").eyes(2.2, "eye_open").mouth(0.4, "mouth_o").mouth(2.2, "mouth_rest");
        s.add(c);
    }
    if (!s.full)
        return;
    {
        auto c = s.clip("curious_head_tilt");
        c.rotate("head", {{0, 0}, {0.4, 14}, {1.3, 14}, {1.7, 0}});
        c.rotate("body", {{0, 0}, {0.4, 3}, {1.3, 3}, {1.7, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, -20}, {1.3, -14}, {1.7, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, 10}, {1.7, 0}});
        c.rotate("arm_L", {{0, 0}, {1.7, 0}});
        c.rotate("brow_L", {{0, 0}, {0.3, -10}, {1.4, -10}, {1.7, 0}});
        c.translate("brow_L", {{0, 0, 0}, {0.3, 0, 4}, {1.4, 0, 4}, {1.7, 0, 0}});
        c.mouth(0.3, "mouth_o").mouth(1.5, "mouth_rest").blink(0.9);
        s.add(c);
    }
    {
        auto c = s.clip("laugh_A");
        c.swingTranslate("center", 0, 0, 0, 4, 0.25, 1.5);
        c.rotate("head", {{0, 0}, {0.2, -8}, {1.3, -8}, {1.5, 0}});
        c.rotate("body", {{0, 0}, {0.2, -3}, {1.3, -3}, {1.5, 0}});
        c.rotate("arm_L", {{0, 0}, {0.2, 40}, {1.3, 40}, {1.5, 0}});
        c.rotate("arm_R", {{0, 0}, {0.2, -40}, {1.3, -40}, {1.5, 0}});
        c.swingRotate("ear_L", -10, 10, 0.25, 1.5);
        c.swingRotate("ear_R", 10, -10, 0.25, 1.5);
        c.eyes(0.05, "eye_happy").eyes(1.45, "eye_open").mouth(0.05, "mouth_aa").mouth(1.45, "mouth_rest");
        rosyCheeks(c, 0, 0.2, 1.3, 1.5);
        s.add(c);
    }
    {
        auto c = s.clip("shy_blush");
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
        s.add(c);
    }
    {
        auto c = s.clip("bored_sigh");
        c.scale("body", {{0, 1, 1}, {0.6, 0.97, 1.04}, {1.2, 1.04, 0.95}, {2.0, 1, 1}});
        c.rotate("head", {{0, 0}, {0.6, -4}, {1.2, 6}, {2.0, 0}});
        c.translate("head", {{0, 0, 0}, {0.6, 0, 3}, {1.2, 0, -4}, {2.0, 0, 0}});
        c.rotate("arm_L", {{0, 0}, {1.2, 8}, {2.0, 0}});
        c.rotate("arm_R", {{0, 0}, {1.2, -8}, {2.0, 0}});
        c.rotate("ear_L", {{0, 0}, {1.2, 24}, {2.0, 0}});
        c.rotate("ear_R", {{0, 0}, {1.2, -24}, {2.0, 0}});
        c.eyes(0.3, "eye_half").eyes(1.8, "eye_open").mouth(0.6, "mouth_o").mouth(1.3, "mouth_rest");
        s.add(c);
    }
    {
        auto c = s.clip("snuggle_A");
        c.rotate("arm_L", {{0, 0}, {0.3, 40}, {1.6, 40}, {1.9, 0}});
        c.rotate("arm_R", {{0, 0}, {0.3, -40}, {1.6, -40}, {1.9, 0}});
        c.swingRotate("body", -4, 4, 0.8, 1.6);
        c.rotate("head", {{0, 0}, {0.3, 6}, {1.6, -6}, {1.9, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, 16}, {1.9, 0}});
        c.rotate("ear_R", {{0, 0}, {0.3, -16}, {1.9, 0}});
        c.eyes(0.1, "eye_closed").eyes(1.8, "eye_open").mouth(0.1, "mouth_grin").mouth(1.8, "mouth_rest");
        rosyCheeks(c, 0, 0.3, 1.6, 1.9);
        c.pad(1.9);
        s.add(c);
    }
    {
        auto c = s.clip("happy_hop");
        hop(c, 0, 14, 0.4);
        c.rotate("arm_L", {{0, 0}, {0.2, -110}, {0.6, 0}});
        c.rotate("arm_R", {{0, 0}, {0.2, 110}, {0.6, 0}});
        c.rotate("head", {{0, 0}, {0.6, 0}});
        c.rotate("ear_L", {{0, 0}, {0.2, -14}, {0.6, 0}});
        c.rotate("ear_R", {{0, 0}, {0.2, 14}, {0.6, 0}});
        c.eyes(0, "eye_happy").eyes(0.6, "eye_open").mouth(0, "mouth_grin").mouth(0.6, "mouth_rest");
        c.event(0.4, "land");
        s.add(c);
    }
    {
        auto c = s.clip("level_up_A");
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
        s.add(c);
    }
    {
        auto c = s.clip("pointing_A");
        c.rotate("arm_R", {{0, 0}, {0.3, 95}, {1.3, 95}, {1.6, 0}});
        c.rotate("arm_L", {{0, 0}, {1.6, 0}});
        c.rotate("body", {{0, 0}, {0.3, -4}, {1.3, -4}, {1.6, 0}});
        c.rotate("head", {{0, 0}, {0.3, -6}, {1.3, -6}, {1.6, 0}});
        c.rotate("ear_L", {{0, 0}, {0.3, -8}, {1.6, 0}});
        for (const char* bone : {"eye_L", "eye_R"})
            c.translate(bone, {{0, 0, 0}, {0.3, 6, 0}, {1.3, 6, 0}, {1.6, 0, 0}});
        c.mouth(0.3, "mouth_o").mouth(1.4, "mouth_rest");
        s.add(c);
    }
    {
        auto c = s.clip("smiling_look_user");
        breathe(c, 1.6, 0.5);
        c.rotate("head", {{0, 0}, {0.3, 4}, {1.6, 4}});
        c.eyes(0, "eye_happy").eyes(1.6, "eye_happy").mouth(0, "mouth_grin");
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
