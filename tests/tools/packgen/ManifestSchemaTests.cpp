// The generated manifest and accessory catalog use exactly the member names and value forms the
// pack decoder requires: required members present and non-null, numbers where numbers go,
// enumeration texts from their fixed sets.

#include "TestSupport/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

using nlohmann::json;

enum class Kind { text, number, integer, boolean, list, object };

struct Need
{
    const char* key;
    Kind kind;
};

class Schema
{
public:
    void require(const json& object, const std::string& where, std::initializer_list<Need> needs)
    {
        if (!object.is_object()) {
            m_problems.push_back(where + " is not an object");
            return;
        }
        for (const Need& need : needs) {
            auto it = object.find(need.key);
            std::string at = where + "." + need.key;
            if (it == object.end() || it->is_null())
                m_problems.push_back(at + " is missing");
            else if (!matches(*it, need.kind))
                m_problems.push_back(at + " has the wrong JSON type");
        }
    }

    void oneOf(const json& value, const std::string& where, std::set<std::string> allowed)
    {
        if (!value.is_string() || !allowed.count(value.get<std::string>()))
            m_problems.push_back(where + " is not one of the allowed texts");
    }

    void weightedList(const json& list, const std::string& where)
    {
        for (size_t i = 0; i < list.size(); ++i)
            require(list[i], where + "[" + std::to_string(i) + "]",
                    {{"animation", Kind::text}, {"weight", Kind::number}});
    }

    const std::vector<std::string>& problems() const { return m_problems; }

private:
    static bool matches(const json& v, Kind kind)
    {
        switch (kind) {
        case Kind::text:
            return v.is_string();
        case Kind::number:
            return v.is_number();
        case Kind::integer:
            return v.is_number_integer() ||
                   (v.is_number_float() && v.get<double>() == double(v.get<long long>()));
        case Kind::boolean:
            return v.is_boolean();
        case Kind::list:
            return v.is_array();
        case Kind::object:
            return v.is_object();
        }
        return false;
    }

    std::vector<std::string> m_problems;
};

json readJson(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return json::parse(file.readAll().toStdString());
}

void checkManifest(const json& m, Schema& s)
{
    using K = Kind;
    s.require(m, "manifest",
              {{"id", K::text},
               {"displayName", K::text},
               {"version", K::text},
               {"placements", K::list},
               {"previewSymbolName", K::text},
               {"accessorySlots", K::list},
               {"personality", K::object},
               {"behaviors", K::object}});
    for (const auto& p : m["placements"])
        s.oneOf(p, "placements[]", {"desktop", "notch"});
    const json& personality = m["personality"];
    s.require(personality, "personality", {{"tone", K::text}, {"greetings", K::list}, {"jokes", K::list}});
    if (personality.contains("speechProfile")) {
        s.require(personality["speechProfile"], "speechProfile",
                  {{"minWords", K::integer},
                   {"maxWords", K::integer},
                   {"style", K::text},
                   {"repeatsWordsWhenExcited", K::boolean}});
        s.oneOf(personality["speechProfile"]["style"], "speechProfile.style",
                {"action-described", "rapid-burst", "precise", "teen-fragment"});
    }
    s.require(m["behaviors"], "behaviors", {{"idle", K::list}, {"petting", K::list}, {"proactive", K::list}});
    s.require(m["authoring"], "authoring", {{"pipeline", K::text}, {"sourceDirectory", K::text}});

    const json& spine = m["rendering"]["spine"];
    s.require(spine, "rendering.spine",
              {{"skeletonFile", K::text},
               {"atlasFile", K::text},
               {"textureFiles", K::list},
               {"availableSkins", K::list},
               {"availableAnimationCount", K::integer}});
    s.require(spine["presentation"]["referencePose"], "referencePose",
              {{"slotName", K::text}, {"attachmentName", K::text}, {"hiddenSlotPrefixes", K::list}});
    s.require(m["display"], "display",
              {{"defaultSkin", K::text},
               {"scale", K::number},
               {"hitboxSize", K::object},
               {"hitboxOffset", K::object}});
    s.require(m["display"]["hitboxSize"], "display.hitboxSize", {{"x", K::number}, {"y", K::number}});
    s.require(m["display"]["hitboxOffset"], "display.hitboxOffset", {{"x", K::number}, {"y", K::number}});

    const json& a = m["animations"];
    s.require(a, "animations",
              {{"idle", K::list},
               {"movement", K::object},
               {"turn", K::list},
               {"sit", K::list},
               {"jump", K::list},
               {"pickup", K::list},
               {"overlays", K::list}});
    for (const auto& v : a["idle"])
        s.require(v, "idle[]", {{"name", K::text}, {"weight", K::number}, {"animation", K::text}});
    s.require(a["movement"], "movement", {{"walk", K::list}, {"run", K::list}, {"trot", K::list}});
    for (const char* pace : {"walk", "run", "trot"})
        for (const auto& v : a["movement"][pace])
            s.require(
                v, std::string("movement.") + pace + "[]",
                {{"name", K::text}, {"weight", K::number}, {"animation", K::text}, {"speed", K::number}});
    for (const auto& v : a["turn"])
        s.require(v, "turn[]", {{"name", K::text}, {"weight", K::number}, {"animation", K::text}});
    for (const auto& v : a["sit"])
        s.require(v, "sit[]",
                  {{"name", K::text},
                   {"weight", K::number},
                   {"phase1", K::text},
                   {"phase2", K::text},
                   {"phase3", K::text}});
    for (const auto& v : a["jump"]) {
        s.require(v, "jump[]",
                  {{"name", K::text},
                   {"weight", K::number},
                   {"phase1", K::text},
                   {"phase2", K::text},
                   {"phase3", K::text},
                   {"distance", K::number},
                   {"speed", K::number},
                   {"height", K::number}});
        if (v.contains("dockHop")) {
            for (const auto& [key, value] : v["dockHop"].items()) {
                EXPECT_TRUE(value.is_number()) << "dockHop." << key;
            }
        }
    }
    for (const auto& v : a["pickup"]) {
        s.require(v, "pickup[]",
                  {{"name", K::text},
                   {"weight", K::number},
                   {"up", K::text},
                   {"idle", K::text},
                   {"fall", K::text},
                   {"fallDown", K::text}});
        if (v.contains("reactions"))
            s.require(v, "pickup[]", {{"reactions", K::list}});
    }
    for (const auto& o : a["overlays"]) {
        s.require(o, "overlays[]",
                  {{"baseAnimationName", K::text},
                   {"track1Body", K::object},
                   {"track2Arms", K::object},
                   {"track3SpecialEvent", K::object},
                   {"track4BodySpin", K::object},
                   {"track5Feet", K::object}});
        for (const char* track : {"track1Body", "track2Arms", "track3SpecialEvent"}) {
            s.require(o[track], track,
                      {{"normal", K::list}, {"happy", K::list}, {"sad", K::list}, {"angry", K::list}});
            for (const char* mood : {"normal", "happy", "sad", "angry"})
                s.weightedList(o[track][mood], std::string(track) + "." + mood);
        }
        for (const char* track : {"track4BodySpin", "track5Feet"}) {
            s.require(o[track], track, {{"animations", K::list}});
            s.weightedList(o[track]["animations"], track);
        }
    }
    if (a.contains("overlayMix")) {
        EXPECT_TRUE(a["overlayMix"].is_number());
    }
    if (a.contains("conversationOverlays")) {
        for (const auto& [state, tables] : a["conversationOverlays"].items()) {
            EXPECT_TRUE((std::set<std::string>{"listening", "thinking", "talkingHappy", "talkingNeutral",
                                               "talkingSad", "talkingAngry"}
                             .count(state)))
                << state;
            for (const char* track : {"track0Base", "track1Body", "track2Arms", "track3SpecialEvent"})
                s.weightedList(tables.value(track, json::array()), state + "." + track);
        }
    }
    if (a.contains("social")) {
        const json& social = a["social"];
        if (social.contains("friendEmojiSend"))
            s.require(social["friendEmojiSend"], "friendEmojiSend",
                      {{"pickup", K::list}, {"departing", K::list}});
        if (social.contains("friendEmojiReceive"))
            s.require(social["friendEmojiReceive"], "friendEmojiReceive", {{"presentation", K::list}});
        for (const char* send : {"pickup", "departing"})
            for (const auto& e : social["friendEmojiSend"][send])
                s.require(e, send, {{"emojiID", K::text}, {"animation", K::text}});
        for (const auto& e : social["friendEmojiReceive"]["presentation"])
            s.require(e, "presentation", {{"emojiID", K::text}, {"animation", K::text}});
        if (social.contains("friendGiftDelivery"))
            s.require(social["friendGiftDelivery"], "friendGiftDelivery", {{"carryingAnimation", K::text}});
    }
    for (const char* list : {"specialEvents", "swarmIntros"})
        if (a.contains(list))
            s.weightedList(a[list], list);
    if (a.contains("accessoryReactions")) {
        const json& r = a["accessoryReactions"];
        s.require(r, "accessoryReactions", {{"put", K::object}, {"remove", K::object}});
        const json overrides = r.value("putByAccessory", json::object());
        for (const auto& [id, entry] : overrides.items())
            s.require(entry, "putByAccessory." + id, {{"clips", K::list}});
    }

    s.require(m["mixing"], "mixing", {{"defaultMix", K::number}, {"entries", K::list}});
    for (const auto& e : m["mixing"]["entries"])
        s.require(e, "mixing.entries[]",
                  {{"fromAnimation", K::text}, {"toAnimation", K::text}, {"mixDuration", K::number}});
    s.require(m["expressions"], "expressions",
              {{"happy", K::text}, {"angry", K::text}, {"sad", K::text}, {"disableMixing", K::boolean}});
    s.require(m["mouth"], "mouth",
              {{"mouthAlpha", K::number},
               {"textSpeed", K::number},
               {"shapes", K::list},
               {"textVisemeMap", K::list}});
    for (const auto& e : m["mouth"]["shapes"])
        s.require(e, "mouth.shapes[]", {{"shape", K::text}, {"animation", K::text}});
    for (const auto& e : m["mouth"]["textVisemeMap"])
        s.require(e, "mouth.textVisemeMap[]", {{"viseme", K::text}, {"shape", K::text}});
    s.require(m["service"], "service", {{"staticAudio", K::list}});
    for (const auto& e : m["service"]["staticAudio"])
        s.require(e, "staticAudio[]", {{"audioType", K::text}, {"url", K::text}});
    if (m["service"].contains("voiceReplyEnabled")) {
        EXPECT_TRUE(m["service"]["voiceReplyEnabled"].is_boolean());
    }
    if (m["framing"]["notch"].contains("motionProfile"))
        s.oneOf(m["framing"]["notch"]["motionProfile"], "framing.notch.motionProfile", {"default"});
    s.require(m["framing"]["notch"]["figureSize"], "framing.notch.figureSize",
              {{"x", K::number}, {"y", K::number}});
    for (const auto& [key, list] : m["notchAnimations"].items()) {
        EXPECT_TRUE((std::set<std::string>{"resting", "crown", "peek", "speaking"}.count(key))) << key;
        EXPECT_TRUE(list.is_array()) << key;
    }
}

struct PackPath
{
    const char* label;
    const char* path;
};

class ManifestSchema : public ::testing::TestWithParam<PackPath>
{
protected:
    QString folder() const { return plumora::testing::buildPath(GetParam().path); }
};

TEST_P(ManifestSchema, ManifestUsesTheDecoderNamesAndForms)
{
    Schema schema;
    checkManifest(readJson(folder() + "/manifest.json"), schema);
    std::string all;
    for (const auto& p : schema.problems())
        all += "\n  " + p;
    EXPECT_TRUE(schema.problems().empty()) << all;
}

TEST_P(ManifestSchema, AccessoryCatalogUsesTheDecoderNamesAndForms)
{
    if (!QFile::exists(folder() + "/accessories.json"))
        GTEST_SKIP() << "this pack has no accessories";
    json catalog = readJson(folder() + "/accessories.json");
    json manifest = readJson(folder() + "/manifest.json");
    Schema s;
    s.require(catalog, "catalog", {{"slots", Kind::list}, {"accessories", Kind::list}});
    std::set<std::string> slotIds;
    for (const auto& slot : catalog["slots"]) {
        s.require(slot, "slots[]", {{"id", Kind::text}, {"displayName", Kind::text}});
        slotIds.insert(slot["id"].get<std::string>());
    }
    std::set<std::string> declared;
    for (const auto& id : manifest["accessorySlots"])
        declared.insert(id.get<std::string>());
    EXPECT_EQ(slotIds, declared);
    for (const auto& a : catalog["accessories"]) {
        s.require(a, "accessories[]",
                  {{"id", Kind::text},
                   {"displayName", Kind::text},
                   {"slot", Kind::text},
                   {"disabledWearableType", Kind::list},
                   {"disabledSlots", Kind::list},
                   {"colorVariations", Kind::list}});
        EXPECT_TRUE(slotIds.count(a["slot"].get<std::string>())) << a["slot"];
        EXPECT_FALSE(a["colorVariations"].empty());
        for (const auto& v : a["colorVariations"]) {
            s.require(v, "colorVariations[]",
                      {{"id", Kind::text},
                       {"displayName", Kind::text},
                       {"swatchColor", Kind::text},
                       {"rarity", Kind::text},
                       {"skinReference", Kind::text}});
            s.oneOf(v["rarity"], "rarity", {"common", "uncommon", "rare", "epic", "legendary", "mythic"});
        }
    }
    EXPECT_TRUE(s.problems().empty()) << (s.problems().empty() ? "" : s.problems().front());
}

INSTANTIATE_TEST_SUITE_P(Packs, ManifestSchema,
                         ::testing::Values(PackPath{"default", "resources/CompanionPacks/Mochi"},
                                           PackPath{"second", "resources/CompanionPacks/Tansy"},
                                           PackPath{"test", "test-resources/CompanionPacks/Pebble"},
                                           PackPath{"family", "test-resources/CompanionPacks/Zuva"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
