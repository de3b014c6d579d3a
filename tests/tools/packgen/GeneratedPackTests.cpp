// The packs the build generates: complete, internally consistent, and holding every clip the
// manifest and the application's animation lookups rely on.

#include "PackChecks.h"
#include "TestSupport/Fixtures.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace {

using nlohmann::json;

QString buildDir()
{
    return plumora::testing::buildPath();
}

struct BuiltPack
{
    const char* label;
    const char* path; // below the build folder
    const char* prefix;
};

class BuiltPackTest : public ::testing::TestWithParam<BuiltPack>
{
protected:
    QString folder() const { return buildDir() + "/" + GetParam().path; }

    json read(const QString& name) const
    {
        QFile file(folder() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return json::parse(file.readAll().toStdString());
    }

    std::set<std::string> animationNames() const
    {
        json manifest = read("manifest.json");
        json skeleton =
            read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
        std::set<std::string> names;
        for (const auto& [name, value] : skeleton["animations"].items())
            names.insert(name);
        return names;
    }
};

TEST_P(BuiltPackTest, IsCompleteAndConsistent)
{
    ASSERT_FALSE(buildDir().isEmpty()) << "PLUMORA_BUILD_DIR is not set";
    std::vector<std::string> problems = packgen_test::checkPack(folder());
    std::string all;
    for (const auto& p : problems)
        all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

// Clip names the application finds by name or by name tokens rather than through the manifest.
TEST_P(BuiltPackTest, HasTheClipsTheApplicationLooksUpByName)
{
    const std::string prefix = GetParam().prefix;
    std::set<std::string> names = animationNames();
    for (const char* bare : {"idle_A",
                             "walking_A_loop",
                             "running_A_loop",
                             "turning_A",
                             "sitting_A_phase1",
                             "sitting_A_phase2_loop",
                             "sitting_A_phase3",
                             "jumping_A_phase1",
                             "jumping_A_phase2",
                             "jumping_A_phase3",
                             "picking_up_A_lift",
                             "picking_up_A_idle_loop",
                             "picking_up_A_fall_loop",
                             "picking_up_A_fall_down",
                             "sleeping_A_phase1",
                             "sleeping_A_phase2_loop",
                             "sleeping_A_phase3",
                             "waking_A",
                             "startled_poke",
                             "happy_A",
                             "angry_stomp",
                             "sad_sniff",
                             "dancing_A_loop",
                             "waving_A",
                             "listening_A_loop",
                             "thinking_A_loop",
                             "response_neutral_loop",
                             "3_blink",
                             "3_nod_yes",
                             "notch_sitting_A_loop",
                             "notch_sleeping_loop",
                             "expression_happy",
                             "expression_angry",
                             "expression_sad"})
        EXPECT_TRUE(names.count(prefix + bare)) << prefix + bare;
}

// Stroke petting plays its clips by these names, in this order.
TEST_P(BuiltPackTest, HasTheFourStrokePettingPhases)
{
    const std::string prefix = GetParam().prefix;
    std::set<std::string> names = animationNames();
    for (const char* phase :
         {"patting_A_phase1", "patting_A_phase2", "patting_A_phase3_loop", "patting_A_phase4"})
        EXPECT_TRUE(names.count(prefix + phase)) << prefix + phase;
}

// The notch couch routine is found by name tokens alone: a jump naming "notch_jumping" and
// "couch", a sitting loop naming "notch_sitting" and "loop", and for each activity a loop ending
// in "phase2_loop" with an entry ("phase1") and an exit ("phase3").
TEST_P(BuiltPackTest, HasTheNotchCouchRoutineWithItsNineActivities)
{
    const std::string prefix = GetParam().prefix;
    std::set<std::string> names = animationNames();
    auto contains = [](const std::string& name, const char* token) {
        return name.find(token) != std::string::npos;
    };
    auto any = [&](auto&& predicate) { return std::any_of(names.begin(), names.end(), predicate); };
    EXPECT_TRUE(
        any([&](const std::string& n) { return contains(n, "notch_jumping") && contains(n, "couch"); }));
    EXPECT_TRUE(
        any([&](const std::string& n) { return contains(n, "notch_sitting") && contains(n, "loop"); }));
    for (const char* kind : {"working", "reading", "napping", "drawing", "playing", "popcorn", "scrolling",
                             "writing", "videogame"}) {
        const std::string base = prefix + "notch_" + kind + "_A_";
        for (const char* phase : {"phase1", "phase2_loop", "phase3"})
            EXPECT_TRUE(names.count(base + phase)) << base + phase;
    }
}

// Leaning out of the notch plays the entry sibling of the lean-out clip first, and leaving it
// the exit sibling: the name up to its phase marker, then "_phase1" or "_phase3".
TEST_P(BuiltPackTest, NotchLeanOutsHaveEntryAndExitSiblings)
{
    json manifest = read("manifest.json");
    std::set<std::string> names = animationNames();
    for (const char* state : {"peek", "speaking"}) {
        ASSERT_FALSE(manifest["notchAnimations"][state].empty()) << state;
        for (const auto& entry : manifest["notchAnimations"][state]) {
            const std::string name = entry.get<std::string>();
            std::size_t marker = std::string::npos;
            for (const char* token : {"_phase2_", "_phase2", "_phase1", "_phase3"}) {
                marker = name.find(token);
                if (marker != std::string::npos)
                    break;
            }
            ASSERT_NE(marker, std::string::npos) << name << " has no phase marker";
            EXPECT_TRUE(names.count(name.substr(0, marker) + "_phase1")) << name;
            EXPECT_TRUE(names.count(name.substr(0, marker) + "_phase3")) << name;
        }
    }
}

// An idle that is a base of the layered track 0 ("_0_" in its name) and plays on its own.
TEST_P(BuiltPackTest, HasAStandaloneTrackZeroBaseAmongTheIdles)
{
    json manifest = read("manifest.json");
    const std::string base = std::string(GetParam().prefix) + "0_idle_A";
    EXPECT_TRUE(animationNames().count(base));
    bool listed = false, others = false;
    for (const auto& idle : manifest["animations"]["idle"]) {
        const bool trackZero = idle["animation"].get<std::string>().find("_0_") != std::string::npos;
        listed = listed || idle["animation"] == base;
        others = others || !trackZero;
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(others) << "idles that are not track-0 bases remain for the post-wake choice";
}

// The application takes a clip for a whole-figure pose only when it keys the head and at least
// four more bones; every clip that is not an overlay layer or base, a mouth shape or an
// expression is meant to be one.
TEST_P(BuiltPackTest, WholeFigureClipsKeyTheHeadAndEnoughBones)
{
    json manifest = read("manifest.json");
    json skeleton =
        read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
    std::set<std::string> partial;
    for (const auto& overlay : manifest["animations"]["overlays"]) {
        partial.insert(overlay["baseAnimationName"].get<std::string>());
        for (const char* track : {"track1Body", "track2Arms", "track3SpecialEvent"})
            for (const auto& [mood, list] : overlay[track].items())
                for (const auto& entry : list)
                    partial.insert(entry["animation"].get<std::string>());
        for (const char* track : {"track4BodySpin", "track5Feet"})
            for (const auto& entry : overlay[track]["animations"])
                partial.insert(entry["animation"].get<std::string>());
    }
    for (const char* mood : {"happy", "angry", "sad"})
        partial.insert(manifest["expressions"][mood].get<std::string>());
    for (const auto& shape : manifest["mouth"]["shapes"])
        partial.insert(shape["animation"].get<std::string>());

    // An idle may be a partial clip only as the base of the layered track 0, which brings its
    // own body and arms tracks.
    for (const auto& idle : manifest["animations"]["idle"]) {
        const std::string name = idle["animation"].get<std::string>();
        if (name.find("_0_") == std::string::npos) {
            EXPECT_FALSE(partial.count(name)) << name;
        }
    }
    // A layer clip outside the overlay lists (the onboarding's greeting poses) names its track
    // after the pack prefix, as every layer does, or after the zuva family's for the family's
    // other packs, which play the beats' clips by the family's names.
    const std::vector<std::string> prefixes{manifest["id"].get<std::string>() + "_", "zuva_"};
    const auto namesALayerTrack = [&](const std::string& name) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
            return name.size() > prefix.size() + 1 && name.starts_with(prefix) &&
                   name[prefix.size()] >= '1' && name[prefix.size()] <= '6' && name[prefix.size() + 1] == '_';
        });
    };
    for (const auto& [name, animation] : skeleton["animations"].items()) {
        if (partial.count(name) || namesALayerTrack(name))
            continue;
        const json bones = animation.value("bones", json::object());
        EXPECT_TRUE(bones.contains("head")) << name;
        EXPECT_GE(bones.size(), 5u) << name;
    }
}

TEST_P(BuiltPackTest, OverlayLayersLeaveTheOtherLayersAlone)
{
    // Body layers never key the arms and arm layers never key the body, so tracks 1 and 2 combine.
    json manifest = read("manifest.json");
    json skeleton =
        read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
    for (const auto& overlay : manifest["animations"]["overlays"]) {
        for (const char* mood : {"normal", "happy", "sad", "angry"}) {
            for (const auto& entry : overlay["track1Body"][mood]) {
                const json& bones = skeleton["animations"][entry["animation"].get<std::string>()].value(
                    "bones", json::object());
                EXPECT_FALSE(bones.contains("arm_L") || bones.contains("arm_R")) << entry["animation"];
            }
            for (const auto& entry : overlay["track2Arms"][mood]) {
                const json& bones = skeleton["animations"][entry["animation"].get<std::string>()]["bones"];
                for (const auto& [bone, timelines] : bones.items())
                    EXPECT_TRUE(bone == "arm_L" || bone == "arm_R") << entry["animation"] << " keys " << bone;
            }
        }
    }
}

// A looping clip ends in the pose it starts in, so nothing jumps when it wraps around.
TEST_P(BuiltPackTest, LoopingClipsCloseOnThemselves)
{
    json manifest = read("manifest.json");
    json skeleton =
        read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
    std::set<std::string> looping;
    for (const auto& idle : manifest["animations"]["idle"])
        if (idle.value("loops", true))
            looping.insert(idle["animation"].get<std::string>());
    std::map<std::string, std::string> setupAttachment;
    for (const auto& slot : skeleton["slots"])
        setupAttachment[slot["name"].get<std::string>()] = slot.value("attachment", "");

    for (const auto& [name, animation] : skeleton["animations"].items()) {
        if (name.find("loop") == std::string::npos && !looping.count(name))
            continue;
        const json bones = animation.value("bones", json::object());
        for (const auto& [bone, timelines] : bones.items()) {
            for (const auto& [kind, keys] : timelines.items()) {
                for (const char* value : {"value", "x", "y"}) {
                    if (keys.front().contains(value)) {
                        EXPECT_NEAR(keys.front()[value].get<double>(), keys.back()[value].get<double>(), 0.01)
                            << name << " " << bone << " " << kind << " " << value;
                    }
                }
            }
        }
        const json slots = animation.value("slots", json::object());
        for (const auto& [slot, timelines] : slots.items()) {
            if (timelines.contains("rgba")) {
                EXPECT_EQ(timelines["rgba"].front()["color"], timelines["rgba"].back()["color"])
                    << name << " " << slot;
            }
            if (timelines.contains("attachment")) {
                const json& keys = timelines["attachment"];
                json start = keys.front().value("time", 0.0) == 0.0 ? keys.front()["name"]
                                                                    : json(setupAttachment[slot]);
                if (start.is_string() && start.get<std::string>().empty())
                    start = nullptr;
                EXPECT_EQ(start, keys.back()["name"]) << name << " " << slot;
            }
        }
    }
}

TEST_P(BuiltPackTest, FootstepsFireAndHaveASound)
{
    json manifest = read("manifest.json");
    json skeleton =
        read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
    std::string walk = manifest["animations"]["movement"]["walk"][0]["animation"];
    bool footstep = false;
    for (const auto& e : skeleton["animations"][walk]["events"])
        footstep = footstep || e["name"] == "footstep";
    EXPECT_TRUE(footstep);
    bool sound = false;
    for (const auto& a : manifest["service"]["staticAudio"])
        sound = sound || (a["audioType"] == "event" && a.value("identifier", "") == "footstep");
    EXPECT_TRUE(sound);
}

// The shipped family pack carries what the app collects piece by piece: the collection's
// accessories, each colour with its skin, beside the family's authored activities.
TEST(ShippedFamilyPack, CarriesTheCollectionAccessoriesAndTheFamilysActivities)
{
    const QString folder = buildDir() + "/resources/CompanionPacks/Zuva";
    const auto read = [&](const QString& name) {
        QFile file(folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? json::parse(file.readAll().toStdString()) : json();
    };
    const json catalog = read("accessories.json");
    ASSERT_TRUE(catalog.is_object()) << "no accessories.json";
    std::vector<std::string> ids;
    for (const auto& accessory : catalog["accessories"])
        ids.push_back(accessory["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"top_hat", "scarf", "lotus_flower"}));

    const json manifest = read("manifest.json");
    ASSERT_TRUE(manifest.is_object());
    const json skeleton =
        read(QString::fromStdString(manifest["rendering"]["spine"]["skeletonFile"].get<std::string>()));
    ASSERT_TRUE(skeleton.is_object());
    std::set<std::string> skins;
    for (const auto& skin : skeleton["skins"])
        skins.insert(skin["name"]);
    for (const auto& accessory : catalog["accessories"])
        for (const auto& variation : accessory["colorVariations"])
            EXPECT_TRUE(skins.count(variation["skinReference"])) << variation["skinReference"];
    EXPECT_TRUE(skeleton["animations"].contains("zuva_reading_A_phase1")) << "no reading activity";
}

// Zuva's packs carry the clips its onboarding plays by name; the shipped one also carries the
// spoken wake greeting the onboarding times its poses by and the narration of its arrival.
TEST(ZuvaPacks, CarryTheOnboardingClipsAndTheShippedOneTheSpokenGreeting)
{
    for (const char* path : {"resources/CompanionPacks/Zuva", "test-resources/CompanionPacks/Zuva"}) {
        SCOPED_TRACE(path);
        QFile file(buildDir() + "/" + path + "/zuva.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const json animations = json::parse(file.readAll().toStdString())["animations"];
        for (const char* clip :
             {"zuva_onboarding_sitting_asleep", "zuva_onboarding_sitting_asleep_falling",
              "zuva_onboarding_floor_sitting_to_sleeping", "zuva_onboarding_floor_sleeping_loop",
              "zuva_onboarding_sleeping_go_off", "zuva_onboarding_floor_sleeping_wake",
              "zuva_onboarding_cloud_reading", "zuva_onboarding_cloud_ukelele",
              "zuva_onboarding_cloud_working", "zuva_onboarding_cloud_napping",
              "zuva_onboarding_cloud_popcorn", "zuva_0_idle_A", "zuva_1_body_looking_user",
              "zuva_2_right_hand_on_chin", "zuva_3_reaction_scared"})
            EXPECT_TRUE(animations.contains(clip)) << clip;
    }
    QFile greeting(buildDir() + "/resources/CompanionPacks/Zuva/resources/preauth-wake-greeting.mp3");
    ASSERT_TRUE(greeting.open(QIODevice::ReadOnly)) << "no spoken greeting";
    const QByteArray bytes = greeting.readAll();
    // An ID3 tag, then MPEG audio frames: several seconds of speech at 64 kbit/s.
    EXPECT_TRUE(bytes.startsWith("ID3")) << "not an MP3 file";
    EXPECT_GT(bytes.size(), 3 * 8000);
    // The narration's last line begins 27.5 s in.
    QFile narration(buildDir() + "/resources/CompanionPacks/Zuva/resources/narrator-arrival.mp3");
    ASSERT_TRUE(narration.open(QIODevice::ReadOnly)) << "no narration";
    const QByteArray told = narration.readAll();
    EXPECT_TRUE(told.startsWith("ID3"));
    EXPECT_GT(told.size(), 28 * 8000) << "the narration is shorter than its cues";
}

// Both doru packs carry the clips its onboarding script plays by name, the overlays keying only
// their own part of the figure so they lay over the base.
TEST(DoruPacks, CarryTheOnboardingScriptsClips)
{
    for (const char* path : {"resources/CompanionPacks/Doru", "test-resources/CompanionPacks/Doru"}) {
        SCOPED_TRACE(path);
        QFile file(buildDir() + "/" + path + "/doru.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const json animations = json::parse(file.readAll().toStdString())["animations"];
        for (const char* clip :
             {"doru_onboarding_appear", "doru_onboarding_glitch_explode", "doru_onboarding_walking_loop_aura",
              "doru_onboarding_fart", "doru_0_idle_A", "doru_0_walking_B_loop", "doru_1_body_looking_user",
              "doru_2_arms_hip_both", "doru_3_head_scratch_left", "doru_3_thinking_B", "doru_idle_D",
              "doru_idle_E", "doru_idle_G", "doru_happy_A", "doru_tired_A", "doru_dancing_A"})
            EXPECT_TRUE(animations.contains(clip)) << clip;
        const json& scratch = animations["doru_3_head_scratch_left"]["bones"];
        EXPECT_TRUE(scratch.contains("arm_L"));
        EXPECT_FALSE(scratch.contains("leg_L")) << "a hand overlay moves the legs";
    }
}

// Zuva's pair plays the family's clips as the beats and the activity tables name them, beside its
// own, and ships its own narration: the other companions' lines, the last from 30.23 s.
TEST(DizoPack, PlaysTheFamilysClipsByTheirNamesAndShipsItsOwnNarration)
{
    const QString folder = buildDir() + "/resources/CompanionPacks/Dizo";
    QFile file(folder + "/dizo.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no Dizo pack";
    const json animations = json::parse(file.readAll().toStdString())["animations"];
    for (const char* clip : {"zuva_onboarding_sitting_asleep",
                             "zuva_onboarding_sitting_asleep_falling",
                             "zuva_onboarding_floor_sitting_to_sleeping",
                             "zuva_onboarding_floor_sleeping_loop",
                             "zuva_onboarding_sleeping_go_off",
                             "zuva_onboarding_floor_sleeping_wake",
                             "zuva_onboarding_cloud_reading",
                             "zuva_onboarding_cloud_ukelele",
                             "zuva_onboarding_cloud_working",
                             "zuva_onboarding_cloud_napping",
                             "zuva_onboarding_cloud_popcorn",
                             "zuva_0_idle_A",
                             "zuva_happy_A",
                             "zuva_1_body_looking_user",
                             "zuva_2_right_hand_on_chin",
                             "zuva_3_reaction_scared",
                             "zuva_reading_A_phase1",
                             "zuva_working_A_phase2_loopB",
                             "dizo_idle_A",
                             "dizo_0_idle_A",
                             "dizo_happy_A"})
        EXPECT_TRUE(animations.contains(clip)) << clip;
    EXPECT_FALSE(animations.contains("dizo_reading_A_phase1"))
        << "the family's clips carry the family's name";
    // The copies play what the pack's own clips play.
    EXPECT_EQ(animations["zuva_happy_A"], animations["dizo_happy_A"]);

    for (const char* recording : {"preauth-wake-greeting.mp3", "narrator-arrival.mp3"}) {
        QFile spoken(folder + "/resources/" + recording);
        ASSERT_TRUE(spoken.open(QIODevice::ReadOnly)) << recording;
        EXPECT_TRUE(spoken.readAll().startsWith("ID3")) << recording;
    }
    EXPECT_GT(QFileInfo(folder + "/resources/narrator-arrival.mp3").size(), 31 * 8000)
        << "the narration is shorter than its cues";

    // The accessories its collection gives piece by piece, the sunglasses over the eyes.
    QFile catalogFile(folder + "/accessories.json");
    ASSERT_TRUE(catalogFile.open(QIODevice::ReadOnly));
    const json catalog = json::parse(catalogFile.readAll().toStdString());
    std::vector<std::pair<std::string, std::string>> accessories;
    for (const auto& accessory : catalog["accessories"])
        accessories.emplace_back(accessory["id"], accessory["slot"]);
    EXPECT_EQ(accessories, (std::vector<std::pair<std::string, std::string>>{
                               {"striped_scarf", "neck"}, {"sunglasses", "face"}, {"banana_hat", "hat"}}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/accessory-icons/sunglasses--night.png"));
}

// The zuva family's packs dress the onboarding's cloud riders: four more of the family as base
// skins, each in its own colours, the props they wear as skins, and lettered ear slots that the
// top-hatted rider hides.
TEST(ZuvaFamilyPacks, CarryTheCloudRidersSkinsAndProps)
{
    for (const char* path :
         {"resources/CompanionPacks/Zuva/zuva.json", "test-resources/CompanionPacks/Zuva/zuva.json",
          "resources/CompanionPacks/Dizo/dizo.json"}) {
        SCOPED_TRACE(path);
        QFile file(buildDir() + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const json skeleton = json::parse(file.readAll().toStdString());
        std::map<std::string, json> skins;
        for (const auto& skin : skeleton["skins"])
            skins[skin["name"]] = skin["attachments"];
        std::set<std::string> slots;
        for (const auto& slot : skeleton["slots"])
            slots.insert(slot["name"]);
        EXPECT_TRUE(slots.count("earA") && slots.count("earB"));
        EXPECT_FALSE(slots.count("ear_L")) << "the ears are in the lettered slots";
        ASSERT_TRUE(skins.count("default"));
        const auto headRegion = [&](const char* skin) {
            return skins[skin]["head"]["head"].value("path", std::string("head"));
        };
        std::set<std::string> heads{headRegion("default")};
        for (const char* base : {"00_female", "00_male", "00_sleepy", "00_dapper"}) {
            ASSERT_TRUE(skins.count(base)) << base;
            for (const char* slot : {"earA", "earB", "body", "head", "arm_L", "leg_R"})
                EXPECT_TRUE(skins[base].contains(slot)) << base << " " << slot;
            heads.insert(headRegion(base));
        }
        EXPECT_EQ(heads.size(), 5u) << "each rider has a head of its own colours";
        for (const char* prop : {"sakura_flower", "orange_hat", "plant", "sunglasses", "top_hat"}) {
            ASSERT_TRUE(skins.count(prop)) << prop;
            EXPECT_TRUE(skins[prop].contains("hat")) << prop;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packs, BuiltPackTest,
    ::testing::Values(BuiltPack{"default", "resources/CompanionPacks/Mochi", "mochi_"},
                      BuiltPack{"second", "resources/CompanionPacks/Tansy", "tansy_"},
                      BuiltPack{"third", "resources/CompanionPacks/Zuva", "zuva_"},
                      BuiltPack{"test", "test-resources/CompanionPacks/Pebble", "pebble_"},
                      BuiltPack{"family", "test-resources/CompanionPacks/Zuva", "zuva_"},
                      BuiltPack{"pair", "resources/CompanionPacks/Dizo", "dizo_"},
                      BuiltPack{"cleaning", "resources/CompanionPacks/Mopwell", "mopwell_"},
                      BuiltPack{"dog", "resources/CompanionPacks/Doge", "doge_"},
                      BuiltPack{"pebblePal", "resources/CompanionPacks/Vavad", "vavad_"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
