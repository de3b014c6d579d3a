#include "packgen/CharacterRig.h"

#include "packgen/AccessorySets.h"
#include "packgen/RiderSkins.h"

#include <algorithm>
#include <stdexcept>

namespace plumora::packgen {

namespace {

const ArtPart& part(const std::vector<ArtPart>& parts, const std::string& name)
{
    for (const auto& p : parts) {
        if (p.name == name)
            return p;
    }
    throw std::logic_error("no art part named " + name);
}

RegionAttachment region(const std::vector<ArtPart>& parts, const std::string& name, double x, double y,
                        double scaleX = 1, double rotation = 0)
{
    const ArtPart& p = part(parts, name);
    RegionAttachment a;
    a.region = name;
    a.x = x;
    a.y = y;
    a.scaleX = scaleX;
    a.rotation = rotation;
    a.width = p.width;
    a.height = p.height;
    return a;
}

} // namespace

std::vector<AccessorySkin> accessorySkins(const PackDescription& d)
{
    std::vector<AccessorySkin> skins;
    for (const AccessoryDefinition& accessory : accessoryDefinitions(d))
        for (const AccessoryLook& look : accessory.looks)
            skins.push_back({"accessory/" + look.region, look.region, accessoryDrawingSlot(accessory.slot)});
    return skins;
}

Skeleton buildCharacterRig(const PackDescription& d, const std::vector<ArtPart>& parts)
{
    using namespace rig;
    Skeleton s;
    const double earHeight = part(parts, "ear").height;
    const bool riders = !riderLooks(d).empty();
    // A lettered ear slot's attachment is named like it, which is what lets a scene suppress it.
    const std::string earL = riders ? letteredEarSlotL : "ear_L";
    const std::string earR = riders ? letteredEarSlotR : "ear_R";
    const std::string earAttachmentL = riders ? earL : "ear";
    const std::string earAttachmentR = riders ? earR : "ear";
    // The riders' props sit in the hat slot, so it shows whatever a worn skin puts there.
    const std::string hatSetup = d.accessories || riders ? "hat" : "";

    s.bones = {
        {"root"},
        {"shadow", "root"},
        {"center", "root"},
        {"leg_L", "center", -legX, hipY, 0, 1, 1, 48},
        {"leg_R", "center", legX, hipY, 0, 1, 1, 48},
        {"body", "center", 0, hipY, 0, 1, 1, 90},
        {"arm_L", "body", -shoulderX, shoulderY, -armRest, 1, 1, 50},
        {"arm_R", "body", shoulderX, shoulderY, armRest, 1, 1, 50},
        {"head", "body", 0, neckY, 0, 1, 1, 130},
        {"ear_L", "head", -earX, earY, 16, 1, 1, earHeight},
        {"ear_R", "head", earX, earY, -16, 1, 1, earHeight},
        {"eye_L", "head", -eyeX, eyeY},
        {"eye_R", "head", eyeX, eyeY},
        {"brow_L", "head", -eyeX, browY},
        {"brow_R", "head", eyeX, browY},
        {"mouth", "head", 0, mouthY},
        {"fx", "head", 0, 150},
    };

    // Back to front.
    s.slots = {
        {"shadow", "shadow", "shadow", "ffffffcc", ""},
        {earL, "ear_L", earAttachmentL, "", ""},
        {earR, "ear_R", earAttachmentR, "", ""},
        {"leg_L", "leg_L", "leg", "", ""},
        {"leg_R", "leg_R", "leg", "", ""},
        {"body", "body", "body", "", ""},
        {"head", "head", "head", "", ""},
        {"scarf", "head", d.accessories ? "scarf" : "", "", ""},
        {"cheek_L", "head", "cheek", "ffffffb3", ""},
        {"cheek_R", "head", "cheek", "ffffffb3", ""},
        {"eye_L", "eye_L", "eye_open", "", ""},
        {"eye_R", "eye_R", "eye_open", "", ""},
        {"brow_L", "brow_L", "brow", "", ""},
        {"brow_R", "brow_R", "brow", "", ""},
        {"mouth", "mouth", "mouth_rest", "", ""},
        {"glasses", "head", "glasses", "", ""},
        {"arm_L", "arm_L", "arm", "", ""},
        {"arm_R", "arm_R", "arm", "", ""},
        {"hat", "head", hatSetup, "", ""},
        {"fx_heart", "fx", "", "", ""},
        {"fx_zzz", "fx", "", "", ""},
        {"fx_sweat", "fx", "", "", ""},
        {"fx_anger", "fx", "", "", ""},
        {"fx_sparkle", "fx", "", "", ""},
    };

    // Only a pack with eyewear has somewhere to draw it.
    if (!carriesEyewear(d))
        s.slots.erase(std::find_if(s.slots.begin(), s.slots.end(),
                                   [](const SlotDef& slot) { return slot.name == "glasses"; }));

    SkinDef base{"default", {}};
    auto& a = base.attachments;
    a["shadow"]["shadow"] = region(parts, "shadow", 0, 0);
    a[earL][earAttachmentL] = region(parts, "ear", 0, earHeight * 0.3);
    a[earR][earAttachmentR] = region(parts, "ear", 0, earHeight * 0.3, -1);
    a["leg_L"]["leg"] = region(parts, "leg", 0, -hipY + 28);
    a["leg_R"]["leg"] = region(parts, "leg", 0, -hipY + 28, -1);
    a["body"]["body"] = region(parts, "body", 0, 44);
    a["head"]["head"] = region(parts, "head", 0, 58);
    a["cheek_L"]["cheek"] = region(parts, "cheek", -54, 38);
    a["cheek_R"]["cheek"] = region(parts, "cheek", 54, 38);
    for (const char* eye : {"eye_open", "eye_half", "eye_sad", "eye_angry", "eye_closed", "eye_happy"}) {
        a["eye_L"][eye] = region(parts, eye, 0, 0);
        a["eye_R"][eye] = region(parts, eye, 0, 0, -1);
    }
    a["brow_L"]["brow"] = region(parts, "brow", 0, 0);
    a["brow_R"]["brow"] = region(parts, "brow", 0, 0, -1);
    for (const auto& p : parts) {
        if (p.name.rfind("mouth_", 0) == 0)
            a["mouth"][p.name] = region(parts, p.name, 0, 0);
    }
    a["arm_L"]["arm"] = region(parts, "arm", 0, -23);
    a["arm_R"]["arm"] = region(parts, "arm", 0, -23, -1);
    a["fx_heart"]["fx_heart"] = region(parts, "fx_heart", 34, 0);
    a["fx_zzz"]["fx_zzz"] = region(parts, "fx_zzz", 58, -12);
    a["fx_sweat"]["fx_sweat"] = region(parts, "fx_sweat", 70, -50);
    a["fx_anger"]["fx_anger"] = region(parts, "fx_anger", 58, -26);
    a["fx_sparkle"]["fx_sparkle"] = region(parts, "fx_sparkle", -60, -20);
    s.skins.push_back(std::move(base));

    if (d.accessories) {
        for (const auto& accessory : accessorySkins(d)) {
            SkinDef skin{accessory.skin, {}};
            // Each accessory skin fills the slot's setup attachment name, so wearing the skin is
            // all it takes to show it; the base skin leaves these slots empty.
            if (accessory.slot == "hat")
                skin.attachments["hat"]["hat"] = region(parts, accessory.region, 18, 146, 1, -14);
            else if (accessory.slot == "glasses")
                skin.attachments["glasses"]["glasses"] = region(parts, accessory.region, 0, eyeY);
            else
                skin.attachments["scarf"]["scarf"] = region(parts, accessory.region, 6, -6);
            s.skins.push_back(std::move(skin));
        }
    }

    // The riders: each look wears its own colours over the figure's face; each prop is a skin.
    for (const RiderLook& look : riderLooks(d)) {
        SkinDef skin{look.skin, {}};
        auto& r = skin.attachments;
        const auto own = [&](const std::string& name) { return riderPartRegion(look, name); };
        r[earL][earAttachmentL] = region(parts, own("ear"), 0, earHeight * 0.3);
        r[earR][earAttachmentR] = region(parts, own("ear"), 0, earHeight * 0.3, -1);
        r["leg_L"]["leg"] = region(parts, own("leg"), 0, -hipY + 28);
        r["leg_R"]["leg"] = region(parts, own("leg"), 0, -hipY + 28, -1);
        r["body"]["body"] = region(parts, own("body"), 0, 44);
        r["head"]["head"] = region(parts, own("head"), 0, 58);
        r["arm_L"]["arm"] = region(parts, own("arm"), 0, -23);
        r["arm_R"]["arm"] = region(parts, own("arm"), 0, -23, -1);
        s.skins.push_back(std::move(skin));
    }
    for (const RiderProp& prop : riderProps(d)) {
        SkinDef skin{prop.skin, {}};
        skin.attachments["hat"]["hat"] = prop.shape == RiderPropShape::sunglasses
                                             ? region(parts, riderPropRegion(prop), 0, eyeY)
                                             : region(parts, riderPropRegion(prop), 18, 146, 1, -14);
        s.skins.push_back(std::move(skin));
    }

    return s;
}

} // namespace plumora::packgen
