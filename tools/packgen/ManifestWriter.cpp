#include "packgen/ManifestWriter.h"

#include "packgen/AccessorySets.h"

#include "packgen/CharacterArt.h"
#include "packgen/CharacterRig.h"
#include "packgen/FamilyActivityClips.h"

#include <set>

namespace plumora::packgen {

namespace {

using ojson = nlohmann::ordered_json;

class Clips
{
public:
    Clips(const PackDescription& d, const Skeleton& s) : m_d(d), m_s(s) {}

    bool has(const std::string& bare) const { return m_s.clip(m_d.clip(bare)) != nullptr; }
    std::string name(const std::string& bare) const { return m_d.clip(bare); }

    // Weighted entries for the clips that exist.
    ojson weighted(std::initializer_list<std::pair<const char*, double>> entries) const
    {
        ojson list = ojson::array();
        for (const auto& [bare, weight] : entries) {
            if (has(bare))
                list.push_back({{"animation", name(bare)}, {"weight", weight}});
        }
        return list;
    }

    ojson names(std::initializer_list<const char*> bares) const
    {
        ojson list = ojson::array();
        for (const char* bare : bares) {
            if (has(bare))
                list.push_back(name(bare));
        }
        return list;
    }

private:
    const PackDescription& m_d;
    const Skeleton& m_s;
};

ojson textList(const std::vector<std::string>& values)
{
    ojson list = ojson::array();
    for (const auto& v : values)
        list.push_back(v);
    return list;
}

ojson personality(const PackDescription& d)
{
    ojson p;
    p["tone"] = d.speech.tone.toStdString();
    p["greetings"] = textList(d.speech.greetings);
    p["jokes"] = textList(d.speech.jokes);
    if (!d.speech.bannedPhrases.empty())
        p["bannedPhrases"] = textList(d.speech.bannedPhrases);
    p["responseFormat"] = {
        {"minWords", d.speech.minWords}, {"maxWords", d.speech.maxWords}, {"allowEmoji", true},
        {"allowEmDash", false},          {"allowBullets", false},         {"lowercaseOnly", false}};
    p["speechProfile"] = {{"minWords", d.speech.minWords},
                          {"maxWords", d.speech.maxWords},
                          {"style", d.speech.style},
                          {"repeatsWordsWhenExcited", d.speech.repeatsWordsWhenExcited}};
    return p;
}

ojson expressionTrack(const ojson& normal, const ojson& happy, const ojson& sad, const ojson& angry)
{
    return {{"normal", normal}, {"happy", happy}, {"sad", sad}, {"angry", angry}};
}

ojson overlaySet(const Clips& c, const std::string& base)
{
    ojson set;
    set["baseAnimationName"] = c.name(base);
    set["track1Body"] = expressionTrack(
        c.weighted({{"1_body_sway_loop", 3}, {"1_body_looking_user_loop", 1}}),
        c.weighted({{"1_body_bounce_happy_loop", 1}}), c.weighted({{"1_body_droop_sad_loop", 1}}),
        c.weighted({{"1_body_tense_angry_loop", 1}}));
    set["track2Arms"] = expressionTrack(
        c.weighted({{"2_arms_swing_loop", 3}, {"2_hand_gesture_loop", 1}, {"2_hand_on_chin_loop", 0.5}}),
        c.weighted({{"2_excited_arms_loop", 1}}), c.weighted({{"2_arms_hug_sad_loop", 1}}),
        c.weighted({{"2_arms_crossed_loop", 1}}));
    set["track3SpecialEvent"] =
        expressionTrack(c.weighted({{"3_blink", 4},
                                    {"3_blink_double", 1},
                                    {"3_head_tilt", 1},
                                    {"3_look_left", 1},
                                    {"3_look_right", 1},
                                    {"3_look_up", 1},
                                    {"3_nod_yes", 0.3}}),
                        c.weighted({{"3_sparkle_joyful", 1}}), c.weighted({{"3_sniff_sad", 1}}),
                        c.weighted({{"3_huff_angry", 1}, {"3_nod_no", 0.5}}));
    set["track4BodySpin"] = {{"animations", c.weighted({{"4_body_spin", 1}})}};
    set["track5Feet"] = {{"animations", c.weighted({{"5_feet_tap_loop", 1}})}};
    return set;
}

ojson conversationState(const Clips& c, const char* base, const ojson& body, const ojson& arms,
                        const ojson& special)
{
    return {{"track0Base", c.weighted({{base, 1}})},
            {"track1Body", body},
            {"track2Arms", arms},
            {"track3SpecialEvent", special}};
}

ojson conversationOverlays(const Clips& c)
{
    ojson o;
    o["listening"] =
        conversationState(c, "listening_A_loop", c.weighted({{"1_body_looking_user_loop", 1}}),
                          ojson::array(), c.weighted({{"3_blink", 3}, {"3_head_tilt", 1}, {"3_nod_yes", 1}}));
    o["thinking"] = conversationState(c, "thinking_A_loop", c.weighted({{"1_body_sway_loop", 1}}),
                                      c.weighted({{"2_hand_on_chin_loop", 1}}),
                                      c.weighted({{"3_blink", 2}, {"3_look_up", 1}}));
    o["talkingHappy"] =
        conversationState(c, "response_happy_loop",
                          c.weighted({{"1_body_bounce_happy_loop", 2}, {"1_body_looking_user_loop", 1}}),
                          c.weighted({{"2_hand_gesture_loop", 2}, {"2_excited_arms_loop", 1}}),
                          c.weighted({{"3_blink", 3}, {"3_sparkle_joyful", 1}, {"3_nod_yes", 1}}));
    o["talkingNeutral"] = conversationState(
        c, "response_neutral_loop", c.weighted({{"1_body_looking_user_loop", 2}, {"1_body_sway_loop", 1}}),
        c.weighted({{"2_hand_gesture_loop", 2}, {"2_arms_swing_loop", 1}}),
        c.weighted({{"3_blink", 3}, {"3_head_tilt", 1}, {"3_nod_yes", 1}, {"3_nod_no", 1}}));
    o["talkingSad"] = conversationState(c, "response_sad_loop", c.weighted({{"1_body_droop_sad_loop", 1}}),
                                        c.weighted({{"2_arms_hug_sad_loop", 1}}),
                                        c.weighted({{"3_blink", 2}, {"3_sniff_sad", 1}}));
    o["talkingAngry"] =
        conversationState(c, "response_angry_loop", c.weighted({{"1_body_tense_angry_loop", 1}}),
                          c.weighted({{"2_arms_crossed_loop", 1}, {"2_hand_gesture_loop", 1}}),
                          c.weighted({{"3_huff_angry", 1}, {"3_nod_no", 1}}));
    return o;
}

ojson animations(const PackDescription& d, const Clips& c)
{
    ojson a;
    ojson idle = ojson::array();
    auto idleVariant = [&](const char* name, const char* bare, double weight, std::optional<bool> loops,
                           double minSeconds, double maxSeconds) {
        if (!c.has(bare))
            return;
        ojson v{{"name", name}, {"weight", weight}, {"animation", c.name(bare)}};
        v["minSeconds"] = minSeconds;
        v["maxSeconds"] = maxSeconds;
        if (loops)
            v["loops"] = *loops;
        idle.push_back(std::move(v));
    };
    // The meme family names its variants by letter: the doomscroll swarm cycles "B", "C" and "D".
    const bool lettered = d.activityFamily == "doru";
    idleVariant(lettered ? "A" : "breathe", "idle_A", 3, true, 6, 14);
    idleVariant(lettered ? "B" : "look around", "idle_B", 2, true, 5, 10);
    idleVariant(lettered ? "C" : "happy sway", "idle_C", 1, true, 4, 8);
    if (lettered)
        idleVariant("D", "idle_D", 1, true, 4, 8);
    idleVariant("stretch", "idle_stretch", 0.6, false, 1.9, 1.9);
    idleVariant("yawn", "idle_yawn", 0.4, false, 2.2, 2.2);
    idleVariant("layered base", "0_idle_A", 0.5, true, 6, 12);
    a["idle"] = std::move(idle);

    auto movement = [&](const char* name, const char* bare, double speed) {
        ojson list = ojson::array();
        if (c.has(bare))
            list.push_back({{"name", name}, {"weight", 1}, {"animation", c.name(bare)}, {"speed", speed}});
        return list;
    };
    a["movement"] = {{"walk", movement("walk", "walking_A_loop", 1.0)},
                     {"run", movement("run", "running_A_loop", 1.0)},
                     {"trot", movement("trot", "trotting_A_loop", 1.0)}};
    a["turn"] = ojson::array({{{"name", "spin around"}, {"weight", 1}, {"animation", c.name("turning_A")}}});
    a["sit"] = ojson::array({{{"name", "plop down"},
                              {"weight", 1},
                              {"phase1", c.name("sitting_A_phase1")},
                              {"phase2", c.name("sitting_A_phase2_loop")},
                              {"phase3", c.name("sitting_A_phase3")}}});

    ojson jump = ojson::array();
    jump.push_back({{"name", "hop"},
                    {"weight", 3},
                    {"phase1", c.name("jumping_A_phase1")},
                    {"phase2", c.name("jumping_A_phase2")},
                    {"phase3", c.name("jumping_A_phase3")},
                    {"distance", 120},
                    {"speed", 1},
                    {"height", 60},
                    {"dockHop",
                     {{"speed", 1.0},
                      {"takeoffHold", 0.18},
                      {"airborneHold", 0.32},
                      {"landingHold", 0.2},
                      {"apexBoost", 18},
                      {"descentDuration", 0.36}}}});
    if (c.has("leaping_A_phase1")) {
        jump.push_back({{"name", "big leap"},
                        {"weight", 1},
                        {"phase1", c.name("leaping_A_phase1")},
                        {"phase2", c.name("leaping_A_phase2")},
                        {"phase3", c.name("leaping_A_phase3")},
                        {"distance", 200},
                        {"speed", 1.2},
                        {"height", 110},
                        {"dockHop", {{"speed", 1.2}, {"apexBoost", 30}}}});
    }
    a["jump"] = std::move(jump);

    ojson pickup{{"name", "scoop"},
                 {"weight", 1},
                 {"up", c.name("picking_up_A_lift")},
                 {"idle", c.name("picking_up_A_idle_loop")},
                 {"fall", c.name("picking_up_A_fall_loop")},
                 {"fallDown", c.name("picking_up_A_fall_down")}};
    if (c.has("held_drag_left_loop") && c.has("held_drag_right_loop")) {
        pickup["left"] = c.name("held_drag_left_loop");
        pickup["right"] = c.name("held_drag_right_loop");
    }
    if (c.has("held_swing"))
        pickup["move"] = c.name("held_swing");
    // What the figure may play on landing, by mood: happy, startled, sad, cross.
    pickup["reactions"] = c.names({"happy_hop", "startled_poke", "sad_sniff", "angry_stomp"});
    a["pickup"] = ojson::array({std::move(pickup)});

    ojson overlays = ojson::array();
    overlays.push_back(overlaySet(c, "overlay_idle_base_loop"));
    if (c.has("overlay_sitting_base_loop"))
        overlays.push_back(overlaySet(c, "overlay_sitting_base_loop"));
    if (c.has("overlay_walking_base_loop"))
        overlays.push_back(overlaySet(c, "overlay_walking_base_loop"));
    // The track-0 idle plays alone too; these are the body and arms it is shown with then.
    overlays.push_back(overlaySet(c, "0_idle_A"));
    a["overlays"] = std::move(overlays);
    a["overlayMix"] = 0.2;
    a["conversationOverlays"] = conversationOverlays(c);

    if (c.has("emoji_grab")) {
        ojson pickups = ojson::array(), departing = ojson::array(), presentation = ojson::array();
        for (const char* emoji : {"heart", "fire", "laughing", "thumbs_up"}) {
            pickups.push_back({{"emojiID", emoji}, {"animation", c.name("emoji_grab")}});
            departing.push_back({{"emojiID", emoji}, {"animation", c.name("emoji_walking_loop")}});
            presentation.push_back(
                {{"emojiID", emoji}, {"animation", c.name("emoji_present_happy")}, {"holdDuration", 2.5}});
        }
        a["social"] = {{"friendEmojiSend", {{"pickup", pickups}, {"departing", departing}}},
                       {"friendEmojiReceive", {{"presentation", presentation}}},
                       {"friendGiftDelivery",
                        {{"carryingAnimation", c.name("gift_walking_loop")},
                         {"dropAnimation", c.name("gift_walking_drop")},
                         {"exitAnimation", c.name("walking_A_loop")},
                         {"receivingAnimation", c.name("gift_receive")},
                         {"celebrationAnimation", c.name("happy_A")}}}};
    }
    a["specialEvents"] = c.weighted({{"dancing_A_loop", 2}, {"happy_A", 1}, {"waving_A", 1}});
    for (const FamilySpecialEvent& event : familySpecialEvents(d))
        if (c.has(event.bare))
            a["specialEvents"].push_back({{"animation", c.name(event.bare)}, {"weight", event.weight}});
    // The meme family's clones backflip in; everyone else's wave.
    a["swarmIntros"] = c.has("backflip_A") ? c.weighted({{"backflip_B", 1}, {"backflip_A", 1}})
                                           : c.weighted({{"waving_A", 1}});

    if (d.accessories && c.has("accessory_put_A")) {
        ojson put = {{"hat", c.names({"accessory_put_A"})}, {"neck", c.names({"accessory_put_A"})}};
        ojson remove = {{"hat", c.names({"accessory_remove_A"})}, {"neck", c.names({"accessory_remove_A"})}};
        a["accessoryReactions"] = {{"put", put},
                                   {"remove", remove},
                                   {"full", c.names({"accessory_full_A"})},
                                   {"putByAccessory",
                                    {{"party_hat",
                                      {{"clips", c.names({"happy_A"})},
                                       {"lines", ojson::array({"Party time!", "Is it my birthday?"})}}}}}};
    }
    return a;
}

ojson mixing(const Clips& c)
{
    ojson entries = ojson::array();
    auto pair = [&](const char* from, const char* to, double seconds) {
        if (c.has(from) && c.has(to))
            entries.push_back(
                {{"fromAnimation", c.name(from)}, {"toAnimation", c.name(to)}, {"mixDuration", seconds}});
    };
    for (const std::string verb : {"jumping", "leaping"}) {
        pair((verb + "_A_phase1").c_str(), (verb + "_A_phase2").c_str(), 0.05);
        pair((verb + "_A_phase2").c_str(), (verb + "_A_phase3").c_str(), 0.04);
    }
    pair("sitting_A_phase1", "sitting_A_phase2_loop", 0.1);
    pair("sitting_A_phase2_loop", "sitting_A_phase3", 0.15);
    pair("sleeping_A_phase1", "sleeping_A_phase2_loop", 0.3);
    pair("picking_up_A_lift", "picking_up_A_idle_loop", 0.1);
    pair("picking_up_A_fall_loop", "picking_up_A_fall_down", 0.05);
    pair("picking_up_A_fall_loop", "picking_up_A_fall_down_high", 0.05);
    pair("idle_A", "walking_A_loop", 0.25);
    pair("walking_A_loop", "idle_A", 0.3);
    pair("walking_A_loop", "running_A_loop", 0.2);
    pair("running_A_loop", "walking_A_loop", 0.2);
    return {{"defaultMix", 0.2}, {"entries", entries}};
}

ojson mouth(const Clips& c)
{
    ojson shapes = ojson::array();
    for (const auto& shape : mouthShapeNames())
        shapes.push_back({{"shape", shape}, {"animation", c.name("mouth_" + shape)}});
    static const std::pair<const char*, const char*> visemes[] = {
        {"PP", "pp"}, {"FF", "ff"}, {"TH", "th"}, {"DD", "dd"}, {"kk", "kk"}, {"CH", "ch"},
        {"SS", "ss"}, {"nn", "nn"}, {"RR", "rr"}, {"aa", "aa"}, {"E", "e"},   {"I", "i"},
        {"O", "o"},   {"U", "u"},   {"EE", "aa"}, {"OO", "u"}};
    ojson map = ojson::array();
    for (const auto& [viseme, shape] : visemes)
        map.push_back({{"viseme", viseme}, {"shape", shape}});
    return {{"mouthAlpha", 1.0}, {"textSpeed", 14}, {"shapes", shapes}, {"textVisemeMap", map}};
}

ojson service(const PackDescription& d, const PackFiles& files)
{
    ojson s;
    if (d.voice.replyEnabled || !d.voice.voiceID.empty()) {
        s["voiceReplyEnabled"] = d.voice.replyEnabled;
        if (!d.voice.provider.empty())
            s["voiceProvider"] = d.voice.provider;
        if (!d.voice.voiceID.empty())
            s["voiceID"] = d.voice.voiceID;
    }
    ojson audio = ojson::array();
    for (const auto& [identifier, path] : files.sounds)
        audio.push_back({{"audioType", "event"}, {"url", path}, {"identifier", identifier}});
    if (!files.musicFile.empty())
        audio.push_back({{"audioType", "music"}, {"url", files.musicFile}, {"identifier", "party_arpeggio"}});
    s["staticAudio"] = std::move(audio);
    return s;
}

} // namespace

nlohmann::ordered_json buildManifest(const PackDescription& d, const Skeleton& skeleton,
                                     const PackFiles& files)
{
    Clips c(d, skeleton);
    ojson m;
    m["id"] = d.id;
    m["displayName"] = d.displayName;
    m["version"] = d.version;
    m["placements"] = textList(d.placements);
    m["previewSymbolName"] = d.previewSymbolName;
    m["accessorySlots"] = d.accessories ? ojson::array({"hat", "neck"}) : ojson::array();

    ojson p = personality(d);
    if (c.has("dancing_A_loop"))
        p["signatureDanceAnimation"] = c.name("dancing_A_loop");
    m["personality"] = std::move(p);
    m["behaviors"] = {{"idle", textList(d.idleHints)},
                      {"petting", textList(d.pettingHints)},
                      {"proactive", textList(d.proactiveHints)}};
    m["authoring"] = {{"pipeline", "canonical-spine"},
                      {"sourceDirectory", "tools/packgen/descriptions"},
                      {"derivation", "procedural"},
                      {"notes", "Generated by packgen; edit the description, not these files."}};

    ojson skins = ojson::array();
    for (const auto& skin : skeleton.skins)
        skins.push_back(skin.name);
    std::set<std::string> distinct;
    for (const auto& clip : skeleton.clips)
        distinct.insert(clip.name);
    ojson spine{{"skeletonFile", files.skeletonFile},
                {"atlasFile", files.atlasFile},
                {"textureFiles", textList(files.textureFiles)},
                {"availableSkins", skins},
                {"availableAnimationCount", distinct.size()},
                {"previewImageFile", files.previewImageFile},
                {"presentation",
                 {{"referencePose",
                   {{"slotName", "mouth"},
                    {"attachmentName", "mouth_rest"},
                    {"hiddenSlotPrefixes", ojson::array({"fx_"})}}}}}};
    m["rendering"] = {{"spine", spine}};
    m["display"] = {{"defaultSkin", "default"},
                    {"scale", 0.25},
                    {"hitboxSize", {{"x", 170}, {"y", 280}}},
                    {"hitboxOffset", {{"x", 0}, {"y", 140}}}};
    m["animations"] = animations(d, c);
    m["mixing"] = mixing(c);
    m["expressions"] = {{"happy", c.name("expression_happy")},
                        {"angry", c.name("expression_angry")},
                        {"sad", c.name("expression_sad")},
                        {"disableMixing", false}};
    m["mouth"] = mouth(c);
    m["service"] = service(d, files);
    m["framing"] = {{"notch",
                     {{"figureSize", {{"x", 168}, {"y", 188}}},
                      {"verticalOffset", 40},
                      {"peekRevealHeightScale", 1.0},
                      {"speakingRevealHeightScale", 1.15},
                      {"maskWidthScale", 1.0},
                      {"hiddenDropScale", 1.0},
                      {"notchAnimationTimeScale", 1.0},
                      {"motionProfile", "default"}}},
                    {"desktopAnchor",
                     {{"actionHeightFactor", 1.0},
                      {"actionYOffset", 0},
                      {"presenceHeightFactor", 1.0},
                      {"presenceYOffset", 0}}}};
    m["notchAnimations"] = {{"resting", c.names({"notch_sleeping_loop"})},
                            {"crown", c.names({"notch_idle_loop", "notch_sitting_A_loop"})},
                            {"peek", c.names({"notch_peeking_A_phase2_loop"})},
                            {"speaking", c.names({"notch_speaking_A_phase2_loop"})}};
    return m;
}

nlohmann::ordered_json buildAccessoryCatalog(const PackDescription& d)
{
    ojson accessories = ojson::array();
    for (const AccessoryDefinition& accessory : accessoryDefinitions(d)) {
        ojson variations = ojson::array();
        for (const AccessoryLook& look : accessory.looks)
            variations.push_back({{"id", look.variationID},
                                  {"displayName", look.displayName},
                                  {"swatchColor", look.swatch},
                                  {"rarity", look.rarity},
                                  {"skinReference", "accessory/" + look.region}});
        accessories.push_back({{"id", accessory.id},
                               {"displayName", accessory.displayName},
                               {"slot", accessory.slot},
                               {"disabledWearableType", ojson::array()},
                               {"disabledSlots", ojson::array()},
                               {"colorVariations", variations}});
    }
    ojson slots = {{{"id", "hat"}, {"displayName", "Hats"}}, {{"id", "neck"}, {"displayName", "Neckwear"}}};
    if (carriesEyewear(d))
        slots.push_back({{"id", "face"}, {"displayName", "Eyewear"}});
    return {{"slots", slots}, {"accessories", accessories}};
}

} // namespace plumora::packgen
