#include "packgen/ClipFamilies.h"

#include "packgen/CharacterArt.h"
#include "packgen/ClipMotifs.h"

namespace plumora::packgen::clips {

using C = ClipBuilder;

void conversation(ClipSet& s)
{
    {
        auto c = s.clip("listening_A_loop");
        breathe(c, 3.2, 0.6);
        c.rotate("head", {{0, 6}, {1.6, 8}, {3.2, 6}});
        c.rotate("ear_L", {{0, -10}, {1.6, -14}, {3.2, -10}});
        c.rotate("ear_R", {{0, 10}, {1.6, 14}, {3.2, 10}});
        c.blink(1.3);
        s.add(c);
    }
    {
        auto c = s.clip("thinking_A_loop");
        breathe(c, 3.2, 0.6);
        c.rotate("head", {{0, -5}, {1.6, -8}, {3.2, -5}});
        for (const char* bone : {"eye_L", "eye_R"})
            c.translate(bone, {{0, 3, 5}, {3.2, 3, 5}}, Curve::linear);
        c.rotate("brow_L", {{0, -10}, {3.2, -10}}, Curve::linear);
        c.translate("brow_L", {{0, 0, 3}, {3.2, 0, 3}}, Curve::linear);
        c.mouth(0, "mouth_pp");
        s.add(c);
    }
    struct Talk
    {
        const char* name;
        const char* eyes;
        double bounce;
        double headTilt;
    };
    std::vector<Talk> talks = {{"response_neutral_loop", nullptr, 1.0, 3}};
    if (s.full) {
        talks.push_back({"response_happy_loop", "eye_happy", 1.8, 5});
        talks.push_back({"response_sad_loop", "eye_sad", 0.4, -6});
        talks.push_back({"response_angry_loop", "eye_angry", 0.8, 0});
    }
    for (const Talk& t : talks) {
        auto c = s.clip(t.name);
        breathe(c, 1.6, 0.5);
        c.swingTranslate("center", 0, 0, 0, 2.0 * t.bounce, 0.8, 1.6);
        c.swingRotate("head", t.headTilt - 2, t.headTilt + 2, 0.8, 1.6, 0.25);
        if (t.eyes)
            c.eyes(0, t.eyes).eyes(1.6, t.eyes);
        else
            c.blink(1.1);
        s.add(c);
    }
}

void mouths(ClipSet& s)
{
    for (const auto& shape : mouthShapeNames()) {
        auto c = s.clip("mouth_" + shape);
        std::string attachmentName = "mouth_" + shape;
        c.mouth(0, attachmentName.c_str()).mouth(0.1, attachmentName.c_str());
        s.add(c);
    }
}

void expressions(ClipSet& s)
{
    {
        auto c = s.clip("expression_happy");
        c.eyes(0, "eye_happy").mouth(0, "mouth_grin");
        c.translate("brow_L", {{0, 0, 3}, {1, 0, 3}}, Curve::linear);
        c.translate("brow_R", {{0, 0, 3}, {1, 0, 3}}, Curve::linear);
        for (const char* slot : {"cheek_L", "cheek_R"})
            c.rgba(slot, {{0, "ffffffff"}, {1, "ffffffff"}}, Curve::linear);
        s.add(c);
    }
    {
        auto c = s.clip("expression_sad");
        c.eyes(0, "eye_sad").mouth(0, "mouth_frown");
        c.rotate("brow_L", {{0, 16}, {1, 16}}, Curve::linear);
        c.rotate("brow_R", {{0, -16}, {1, -16}}, Curve::linear);
        c.translate("brow_L", {{0, 0, 2}, {1, 0, 2}}, Curve::linear);
        c.translate("brow_R", {{0, 0, 2}, {1, 0, 2}}, Curve::linear);
        s.add(c);
    }
    {
        auto c = s.clip("expression_angry");
        c.eyes(0, "eye_angry").mouth(0, "mouth_grumpy");
        c.rotate("brow_L", {{0, -22}, {1, -22}}, Curve::linear);
        c.rotate("brow_R", {{0, 22}, {1, 22}}, Curve::linear);
        c.translate("brow_L", {{0, 2, -4}, {1, 2, -4}}, Curve::linear);
        c.translate("brow_R", {{0, -2, -4}, {1, -2, -4}}, Curve::linear);
        c.attachment("fx_anger", {{0, "fx_anger"}});
        s.add(c);
    }
}

} // namespace plumora::packgen::clips
