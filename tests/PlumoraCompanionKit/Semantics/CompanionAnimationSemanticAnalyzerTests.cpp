// Building a pack's catalog: manifest references first, then the skeleton's names through the
// token rules; and the catalog of the generated family pack, pinned against a committed copy.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::semanticTestPack;
using Role = CompanionAnimationSemanticRole;
namespace Analyzer = CompanionAnimationSemanticAnalyzer;

Json weighted(const char* animation)
{
    return {{"animation", animation}, {"weight", 1}};
}

Json emptyExpressionTrack()
{
    return {{"normal", Json::array()},
            {"happy", Json::array()},
            {"sad", Json::array()},
            {"angry", Json::array()}};
}

Json animationSection()
{
    return parseJson(
        std::string(R"({"idle": [], "movement": {"walk": [], "run": [], "trot": []}, "turn": [], "sit": [],
                         "jump": [], "pickup": [], "overlays": []})"));
}

Json overlayWithBodyNormal(const char* base, const char* body)
{
    Json overlay{{"baseAnimationName", base},
                 {"track1Body", emptyExpressionTrack()},
                 {"track2Arms", emptyExpressionTrack()},
                 {"track3SpecialEvent", emptyExpressionTrack()},
                 {"track4BodySpin", {{"animations", Json::array()}}},
                 {"track5Feet", {{"animations", Json::array()}}}};
    overlay["track1Body"]["normal"].push_back(weighted(body));
    return overlay;
}

TEST(SemanticCatalogBuild, WithoutAnimationSectionReadsNamesOnly)
{
    const auto pack = semanticTestPack(QStringLiteral("pip"));
    const auto catalog = Analyzer::build(&pack, {QStringLiteral("idle_A"), QStringLiteral("foo")});
    ASSERT_EQ(catalog.entries.size(), 2u);
    EXPECT_EQ(catalog.entries[0],
              (CompanionAnimationSemanticEntry{"idle_A", {Role::idle}, {QStringLiteral("runtime.pattern")}}));
    EXPECT_EQ(catalog.entries[1],
              (CompanionAnimationSemanticEntry{"foo", {}, {QStringLiteral("runtime.unmapped")}}));
    EXPECT_EQ(catalog.unmappedAnimationNames, std::vector<QString>{"foo"});
}

// The onboarding's own clips say "sleeping", "napping" or "popcorn" of a scripted beat: they stay
// out of the catalog, so no role offers them to roaming or the activities.
TEST(SemanticCatalogBuild, OnboardingClipsAreLeftOut)
{
    const auto pack = semanticTestPack(QStringLiteral("zuva"));
    const auto catalog = Analyzer::build(&pack, {QStringLiteral("zuva_onboarding_floor_sleeping_loop"),
                                                 QStringLiteral("zuva_onboarding_cloud_popcorn"),
                                                 QStringLiteral("Zuva-Onboarding-Cloud-Napping"),
                                                 QStringLiteral("zuva_sleeping_A_phase2_loop"),
                                                 QStringLiteral("zuva_onboardingish_idle")});
    std::vector<QString> names;
    for (const auto& entry : catalog.entries)
        names.push_back(entry.animationName);
    EXPECT_EQ(names, (std::vector<QString>{"zuva_sleeping_A_phase2_loop", "zuva_onboardingish_idle"}));
    EXPECT_TRUE(catalog.unmappedAnimationNames.empty());
}

TEST(SemanticCatalogBuild, ManifestRolesSurviveAnUnmappedRuntimeName)
{
    Json animations = animationSection();
    animations["idle"].push_back({{"name", "stand"}, {"weight", 1}, {"animation", "stand"}});
    animations["sit"].push_back(
        {{"name", "sit"}, {"weight", 1}, {"phase1", "Stand"}, {"phase2", ""}, {"phase3", ""}});
    const auto pack = semanticTestPack(QStringLiteral("pip"), animations);
    const auto catalog = Analyzer::build(&pack, {QStringLiteral("stand")});
    ASSERT_EQ(catalog.entries.size(), 2u); // empty phases register nothing
    EXPECT_EQ(catalog.entries[0], (CompanionAnimationSemanticEntry{
                                      "stand", {Role::idle}, {"manifest.idle", "runtime.unmapped"}}));
    EXPECT_EQ(catalog.entries[1],
              (CompanionAnimationSemanticEntry{"Stand", {Role::sit}, {"manifest.sit.phase1"}}));
    EXPECT_TRUE(catalog.unmappedAnimationNames.empty());
}

TEST(SemanticCatalogBuild, OneClipInSeveralPlacesUnitesRolesAndSortsSources)
{
    Json animations = animationSection();
    animations["movement"]["walk"].push_back(
        {{"name", "w"}, {"weight", 1}, {"animation", "clip"}, {"speed", 1}});
    animations["idle"].push_back({{"name", "i"}, {"weight", 1}, {"animation", "clip"}});
    const auto pack = semanticTestPack(QStringLiteral("pip"), animations);
    const auto catalog = Analyzer::build(&pack, {});
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(catalog.entries[0],
              (CompanionAnimationSemanticEntry{
                  "clip", {Role::idle, Role::walk}, {"manifest.idle", "manifest.movement.walk"}}));
}

TEST(SemanticCatalogBuild, OverlayMoodListsAddTheirMoodAndIndexedSources)
{
    Json animations = animationSection();
    for (int i = 0; i < 11; ++i)
        animations["overlays"].push_back(
            overlayWithBodyNormal("base", i == 2 || i == 10 ? "shared" : "other"));
    animations["overlays"][0]["track1Body"]["happy"].push_back(weighted("zuva_relaxing_A_phase2_loop"));
    const auto pack = semanticTestPack(QStringLiteral("pip"), animations);
    const auto catalog = Analyzer::build(&pack, {});

    const auto* relaxing = catalog.entry(QStringLiteral("zuva_relaxing_A_phase2_loop"));
    ASSERT_TRUE(relaxing);
    EXPECT_EQ(relaxing->roles,
              (std::vector<Role>{Role::comfortable, Role::happy, Role::relaxLoop, Role::sit}));
    EXPECT_EQ(relaxing->sources, std::vector<QString>{"manifest.overlays[0].track1Body.happy"});
    const auto* shared = catalog.entry(QStringLiteral("shared"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->sources, (std::vector<QString>{"manifest.overlays[10].track1Body.normal",
                                                     "manifest.overlays[2].track1Body.normal"}));
    // Registration order: the first overlay's base, its body entries, then the next overlay.
    QStringList order;
    for (const auto& entry : catalog.entries)
        order << entry.animationName;
    EXPECT_EQ(order, (QStringList{"base", "other", "zuva_relaxing_A_phase2_loop", "shared"}));
}

TEST(SemanticCatalogBuild, GiftDeliveryRegistersOnlyPresentNonEmptyClips)
{
    Json animations = animationSection();
    animations["social"] = {
        {"friendGiftDelivery", {{"carryingAnimation", ""}, {"celebrationAnimation", "yay"}}}};
    const auto pack = semanticTestPack(QStringLiteral("pip"), animations);
    const auto catalog = Analyzer::build(&pack, {});
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(catalog.entries[0],
              (CompanionAnimationSemanticEntry{
                  "yay", {Role::happy}, {"manifest.social.friendGiftDelivery.celebrationAnimation"}}));
}

// The generated family pack, built as the scene loader builds it.
class GeneratedPackCatalog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto& loaded = plumora::testing::generatedZuvaPack();
        ASSERT_TRUE(loaded.pack);
        catalog = Analyzer::build(&*loaded.pack, loaded.runtimeAnimationNames);
    }
    CompanionAnimationSemanticCatalog catalog;
};

struct PinnedEntry
{
    const char* animationName;
    const char* roles;   // blank-separated, catalog order
    const char* sources; // blank-separated, catalog order
};

std::string semanticJoined(const std::vector<QString>& values)
{
    QStringList list(values.begin(), values.end());
    return list.join(u' ').toStdString();
}

std::string semanticJoined(const std::vector<Role>& roles)
{
    QStringList list;
    for (auto role : roles)
        list << rawValue(role);
    return list.join(u' ').toStdString();
}

TEST_F(GeneratedPackCatalog, PinsRolesAndSourcesOfEveryKindOfClip)
{
    const PinnedEntry pinned[] = {
        {"zuva_idle_A", "idle", "manifest.idle runtime.pattern"},
        {"zuva_idle_stretch", "comfortable idle relaxEnter", "manifest.idle runtime.pattern"},
        {"zuva_0_idle_A", "idle", "manifest.idle manifest.overlays[1].baseAnimationName runtime.pattern"},
        {"zuva_walking_A_loop", "walk", "manifest.movement.walk runtime.pattern"},
        {"zuva_sitting_A_phase2_loop", "sit", "manifest.sit.phase2 runtime.pattern"},
        {"zuva_jumping_A_phase1", "jumpTakeoff", "manifest.jump.phase1 runtime.pattern"},
        {"zuva_picking_up_A_fall_down", "pickupImpact pickupLift",
         "manifest.pickup.fallDown runtime.pattern"},
        {"zuva_overlay_idle_base_loop", "idle", "manifest.overlays[0].baseAnimationName runtime.pattern"},
        {"zuva_3_blink", "blink",
         "manifest.overlays[0].track3SpecialEvent.normal manifest.overlays[1].track3SpecialEvent.normal "
         "runtime.pattern"},
        {"zuva_1_body_bounce_happy_loop", "happy",
         "manifest.overlays[0].track1Body.happy manifest.overlays[1].track1Body.happy runtime.pattern"},
        {"zuva_waving_A", "swarmIntro wave", "manifest.swarmIntros[0] runtime.pattern"},
        {"zuva_mouth_aa", "mouthShape", "runtime.pattern"},
        {"zuva_reading_A_phase2_look_up", "lookUp", "runtime.pattern"},
        {"zuva_napping_A_phase1", "comfortable drowsy tired", "runtime.pattern"},
        {"zuva_popcorn_A_phase2_loopB", "curious play watchLoop", "runtime.pattern"},
        {"zuva_working_A_phase2_thinking", "aiThinking work", "runtime.pattern"},
        {"zuva_notch_jumping_couch", "jumpAirborne", "runtime.pattern"},
        {"zuva_held_swing", "", "runtime.unmapped"},
    };
    for (const auto& p : pinned) {
        SCOPED_TRACE(p.animationName);
        const auto* entry = catalog.entry(QString::fromUtf8(p.animationName));
        ASSERT_TRUE(entry);
        EXPECT_EQ(semanticJoined(entry->roles), p.roles);
        EXPECT_EQ(semanticJoined(entry->sources), p.sources);
    }
}

TEST_F(GeneratedPackCatalog, ListsManifestNamesFirstThenTheRestOfTheSkeleton)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    const QString firstIdle = loaded.pack->animations()->idle.front().animation;
    EXPECT_EQ(catalog.entries.front().animationName, firstIdle);
    // Every skeleton name but the onboarding's own is present once, and names no reference made
    // keep the skeleton's order.
    const auto onboardingClips =
        std::count_if(loaded.runtimeAnimationNames.begin(), loaded.runtimeAnimationNames.end(),
                      [](const QString& name) { return Analyzer::isOnboardingAnimationName(name); });
    EXPECT_GT(onboardingClips, 0) << "the family pack plays its onboarding";
    EXPECT_EQ(catalog.entries.size(), loaded.runtimeAnimationNames.size() - std::size_t(onboardingClips));
    const auto manifestNamed = [&](const CompanionAnimationSemanticEntry& e) {
        return std::any_of(e.sources.begin(), e.sources.end(),
                           [](const QString& s) { return s.startsWith(u"manifest."); });
    };
    const auto firstRuntimeOnly =
        std::find_if_not(catalog.entries.begin(), catalog.entries.end(), manifestNamed);
    EXPECT_TRUE(std::none_of(firstRuntimeOnly, catalog.entries.end(), manifestNamed));
    EXPECT_TRUE(std::is_sorted(firstRuntimeOnly, catalog.entries.end(), [](const auto& a, const auto& b) {
        return a.animationName < b.animationName;
    }));
}

TEST_F(GeneratedPackCatalog, MatchesTheCommittedCatalog)
{
    QFile file(plumora::testing::fixturePath(QStringLiteral("semantics/zuva-semantic-catalog.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing fixture";
    const auto expected = CompanionAnimationSemanticCatalog::decode(parseJson(file.readAll()));
    if (expected != catalog) {
        // Written beside the build for review; copy it over the fixture when the change is meant.
        const QString actualPath =
            plumora::testing::buildPath(QStringLiteral("zuva-semantic-catalog.actual.json"));
        QFile actual(actualPath);
        if (actual.open(QIODevice::WriteOnly))
            actual.write(QByteArray::fromStdString(catalog.encode().dump(1, '\t') + "\n"));
        ADD_FAILURE() << "the catalog differs from the fixture; the built one is in "
                      << actualPath.toStdString();
    }
}

} // namespace
