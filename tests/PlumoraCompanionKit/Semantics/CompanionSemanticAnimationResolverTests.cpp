// Resolving ordered role groups to one clip: full matches before partial ones, the presentation
// rule, exclusions, whole-figure checks, and the small static rules beside them.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::catalogOf;
using plumora::testing::semanticTestPack;
using Role = CompanionAnimationSemanticRole;
namespace Resolution = CompanionSemanticResolution;

Json idleSection(Json idle)
{
    Json animations = parseJson(std::string(R"({"movement": {"walk": [], "run": [], "trot": []}, "turn": [],
        "sit": [], "jump": [], "pickup": [], "overlays": []})"));
    animations["idle"] = idle;
    return animations;
}

// A scripted unit of 0.99 picks the last of the eligible names, 0 the first; so two runs show
// which names were eligible.
struct ResolverFixture
{
    std::vector<QString> eligible(const CompanionSemanticAnimationResolver& resolver,
                                  const CompanionAnimationSemanticRoleGroups& groups,
                                  const std::optional<std::vector<QString>>& candidates = {},
                                  const std::optional<CompanionAnimationSemanticRoleSet>& excluded = {})
    {
        random.push(0.0);
        random.push(0.999);
        const auto first = resolver.semanticAnimationName(groups, candidates, excluded);
        const auto last = resolver.semanticAnimationName(groups, candidates, excluded);
        std::vector<QString> result;
        if (first)
            result.push_back(*first);
        if (last && last != first)
            result.push_back(*last);
        return result;
    }
    ScriptedRandomSource random;
};

class SemanticResolution : public ::testing::Test, protected ResolverFixture
{
protected:
    CompanionAnimationSemanticCatalog catalog = catalogOf({
        {QStringLiteral("idle_A"), {Role::idle}},
        {QStringLiteral("idle_B"), {Role::idle}},
        {QStringLiteral("smile_only"), {Role::smile}},
        {QStringLiteral("happy_smile"), {Role::happy, Role::smile}},
        {QStringLiteral("held_happy"), {Role::happy, Role::pickupHold}},
        {QStringLiteral("Notch_Happy"), {Role::happy}},
        {QStringLiteral("EMOJI_happy"), {Role::happy}},
        {QStringLiteral("hat_happy"), {Role::happy, Role::accessory}},
        {QStringLiteral("old_happy"), {Role::happy, Role::legacy}},
        {QStringLiteral("listen"), {Role::aiListening}},
        {QStringLiteral("special"), {Role::idle, Role::happy}},
    });
    CompanionPack pack = semanticTestPack(QStringLiteral("pip"), idleSection(parseJson(std::string(R"([
            {"name": "a", "weight": 1, "animation": "idle_A"},
            {"name": "s", "weight": 1, "animation": "special", "loops": false}])"))));
};

TEST_F(SemanticResolution, NothingWithoutACatalogOrGroups)
{
    CompanionSemanticAnimationResolver none(
        {.catalog = nullptr, .pack = &pack, .scene = nullptr, .random = random});
    EXPECT_EQ(none.semanticAnimationName({{Role::idle}}), std::nullopt);
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random});
    EXPECT_EQ(resolver.semanticAnimationName({}), std::nullopt);
    EXPECT_EQ(resolver.semanticAnimationName({{Role::idle}}, std::vector<QString>{}), std::nullopt);
}

TEST_F(SemanticResolution, FullMatchesOfAGroupBeatItsPartialMatches)
{
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random});
    EXPECT_EQ(eligible(resolver, {{Role::happy, Role::smile}}), std::vector<QString>{"happy_smile"});
    // Without a full match, every partial match is eligible, in catalog order.
    EXPECT_EQ(eligible(resolver, {{Role::smile, Role::aiThinking}}),
              (std::vector<QString>{"smile_only", "happy_smile"}));
}

TEST_F(SemanticResolution, AnEarlierGroupsPartialMatchBeatsALaterGroup)
{
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random});
    EXPECT_EQ(eligible(resolver, {{Role::aiListening}, {Role::idle}}), std::vector<QString>{"listen"});
    EXPECT_EQ(eligible(resolver, {{Role::aiThinking}, {Role::idle}}),
              (std::vector<QString>{"idle_A", "idle_B"}));
}

TEST_F(SemanticResolution, PresentationRuleHidesReservedKindsOfClips)
{
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random});
    // Pickup clips by default, notch clips without candidates, emoji, accessory, legacy clips and
    // the one-shot idle special never come back.
    EXPECT_EQ(eligible(resolver, {{Role::happy}}), std::vector<QString>{"happy_smile"});
    EXPECT_EQ(eligible(resolver, {{Role::happy}}, std::nullopt, CompanionAnimationSemanticRoleSet{}),
              (std::vector<QString>{"happy_smile", "held_happy"}));
    EXPECT_EQ(eligible(resolver, {{Role::happy}}, std::vector<QString>{"Notch_Happy", "EMOJI_happy"}),
              std::vector<QString>{"Notch_Happy"});
}

TEST_F(SemanticResolution, LoopingIdleSpecialIsEligible)
{
    CompanionPack looping = semanticTestPack(
        QStringLiteral("pip"),
        idleSection(parseJson(std::string(R"([{"name": "s", "weight": 1, "animation": "special"}])"))));
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &looping, .scene = nullptr, .random = random});
    EXPECT_TRUE(resolver.semanticAnimationAllowedForCurrentPresentation(QStringLiteral("special")));
    CompanionSemanticAnimationResolver oneShot(
        {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random});
    EXPECT_FALSE(oneShot.semanticAnimationAllowedForCurrentPresentation(QStringLiteral("special")));
}

TEST(SemanticPresentation, FamiliesKeepTheirActivityClips)
{
    ScriptedRandomSource random;
    const CompanionAnimationSemanticCatalog catalog;
    const auto allowed = [&](const char* packID, const char* name) {
        const auto pack = semanticTestPack(QString::fromUtf8(packID));
        return CompanionSemanticAnimationResolver(
                   {.catalog = &catalog, .pack = &pack, .scene = nullptr, .random = random})
            .semanticAnimationAllowedForCurrentPresentation(QString::fromUtf8(name));
    };
    EXPECT_FALSE(allowed("zuva", "zuva_reading_A_phase1"));
    EXPECT_FALSE(allowed("dizo", "zuva_napping_A_phase2_loop"));
    EXPECT_TRUE(allowed("zuva", "zuva_idle_A"));
    EXPECT_TRUE(allowed("pip", "zuva_reading_A_phase1"));
    EXPECT_FALSE(allowed("doge", "doge_napping_A_phase1"));
    EXPECT_TRUE(allowed("doge", "doge_chef_A_extra"));
    EXPECT_FALSE(allowed("waddlo_zubbo", "waddlo_spin_A"));
    EXPECT_FALSE(allowed("mopwell", "mopwell_cleaning_A_phase3"));
    EXPECT_FALSE(allowed("jix", "snugglets_eating_B_loop"));
    EXPECT_FALSE(allowed("wuzzle", "wuzzle_fishing_A_phase1"));
    EXPECT_TRUE(allowed("wuzzle", "Wuzzle_fishing_A_phase1"));
    EXPECT_FALSE(allowed("wuzzle", "any_PEEKING_clip"));
}

TEST(SemanticPresentation, TheGeneratedFamilyPackKeepsItsActivitiesOutOfRolePicks)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    const auto catalog =
        CompanionAnimationSemanticAnalyzer::build(&*loaded.pack, loaded.runtimeAnimationNames);
    SeededRandomSource random(7);
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = &*loaded.pack, .scene = nullptr, .random = random});
    // The pack's only relax and watch clips are its reserved activities; its notch couch
    // popcorn clips are refused for their "notch".
    EXPECT_EQ(resolver.semanticAnimationName({{Role::relaxLoop}}), std::nullopt);
    EXPECT_EQ(resolver.semanticAnimationName({{Role::watchLoop}}), std::nullopt);
    for (int i = 0; i < 20; ++i) {
        const auto sleepy = resolver.semanticAnimationName({{Role::sleep}});
        ASSERT_TRUE(sleepy);
        EXPECT_EQ(*sleepy, "zuva_sleeping_A_phase2_loop");
    }
}

TEST(FullBodyResolution, DemandsTheHeadAndEnoughBones)
{
    ScriptedRandomSource random;
    const auto catalog = catalogOf({{QStringLiteral("four"), {Role::happy}},
                                    {QStringLiteral("six_no_head"), {Role::happy}},
                                    {QStringLiteral("head_and_four"), {Role::happy}},
                                    {QStringLiteral("track1/happy"), {Role::happy}}});
    plumora::testing::TableSceneFacts scene;
    scene.clips["four"] = {1, {"head", "a", "b", "c"}};
    scene.clips["six_no_head"] = {1, {"a", "b", "c", "d", "e", "f"}};
    scene.clips["head_and_four"] = {1, {"head", "a", "b", "c", "d"}};
    scene.clips["track1/happy"] = {1, {"head", "a", "b", "c", "d"}};
    CompanionSemanticAnimationResolver resolver(
        {.catalog = &catalog, .pack = nullptr, .scene = &scene, .random = random});
    EXPECT_FALSE(resolver.isHeadResetSafeFullBodyAnimationName(QStringLiteral("four")));
    EXPECT_FALSE(resolver.isHeadResetSafeFullBodyAnimationName(QStringLiteral("six_no_head")));
    EXPECT_TRUE(resolver.isHeadResetSafeFullBodyAnimationName(QStringLiteral("head_and_four")));
    EXPECT_FALSE(resolver.isHeadResetSafeFullBodyAnimationName(QStringLiteral("track1/happy")));
    random.push(0.999);
    EXPECT_EQ(resolver.fullBodySemanticAnimationName({{Role::happy}}), "head_and_four");

    scene.skeletonBones.clear(); // a skeleton without a head: one keyed bone suffices
    EXPECT_TRUE(resolver.isHeadResetSafeFullBodyAnimationName(QStringLiteral("four")));
    CompanionSemanticAnimationResolver sceneless(
        {.catalog = &catalog, .pack = nullptr, .scene = nullptr, .random = random});
    EXPECT_TRUE(sceneless.isHeadResetSafeFullBodyAnimationName(QStringLiteral("four")));
    EXPECT_FALSE(sceneless.isHeadResetSafeFullBodyAnimationName(std::nullopt));
}

TEST(SparseTracks, ByNameOrByTheOverlaySets)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    const CompanionPack* pack = &*loaded.pack;
    EXPECT_TRUE(Resolution::isSparseTrackAnimationName(QStringLiteral("TRACK2/wave"), nullptr));
    EXPECT_TRUE(Resolution::isSparseTrackAnimationName(QStringLiteral("old/Track3/blink"), nullptr));
    EXPECT_TRUE(Resolution::isSparseTrackAnimationName(QStringLiteral("zuva_overlay_idle_base_loop"), pack));
    EXPECT_TRUE(Resolution::isSparseTrackAnimationName(QStringLiteral("zuva_3_blink"), pack));
    EXPECT_FALSE(Resolution::isSparseTrackAnimationName(QStringLiteral("zuva_idle_A"), pack));
    EXPECT_FALSE(Resolution::isSparseTrackAnimationName(std::nullopt, pack));
}

TEST(MotionKeys, FallBackToWalkAndIdle)
{
    const auto pack = semanticTestPack(QStringLiteral("pip"), parseJson(std::string(R"({
        "idle": [{"name": "i", "weight": 1, "animation": "idle_A"}],
        "movement": {"walk": [{"name": "w", "weight": 1, "animation": "walk_A", "speed": 1}], "run": [], "trot": []},
        "turn": [], "sit": [], "pickup": [], "overlays": [],
        "jump": [{"name": "j", "weight": 1, "phase1": "up", "phase2": "air", "phase3": "down",
                  "distance": 1, "speed": 1, "height": 1}]})")));
    EXPECT_EQ(Resolution::runtimeAnimationName(QStringLiteral("run"), &pack), "walk_A");
    EXPECT_EQ(Resolution::runtimeAnimationName(QStringLiteral("jump"), &pack), "air");
    EXPECT_EQ(Resolution::runtimeAnimationName(QStringLiteral("turn"), &pack), "idle_A");
    EXPECT_EQ(Resolution::runtimeAnimationName(QStringLiteral("sit"), &pack), "idle_A");
    EXPECT_EQ(Resolution::runtimeAnimationName(QStringLiteral("walk"), nullptr), std::nullopt);
}

TEST(RestartRule, OnlyQueuedLoopsAndOneShotsRestart)
{
    const auto pack =
        semanticTestPack(QStringLiteral("pip"),
                         idleSection(parseJson(std::string(
                             R"([{"name": "s", "weight": 1, "animation": "special", "loops": false}])"))));
    const auto restarts = [&](std::optional<CompanionBaseTrackFacts> track, bool desktop = true) {
        return Resolution::shouldRestartIdenticalDesktopPlayback(track, desktop, &pack);
    };
    EXPECT_FALSE(restarts(CompanionBaseTrackFacts{QStringLiteral("idle"), true, false}));
    EXPECT_TRUE(restarts(CompanionBaseTrackFacts{QStringLiteral("idle"), true, true}));
    EXPECT_TRUE(restarts(CompanionBaseTrackFacts{QStringLiteral("wave"), false, false}));
    EXPECT_FALSE(restarts(CompanionBaseTrackFacts{QStringLiteral("special"), false, false}));
    EXPECT_FALSE(restarts(CompanionBaseTrackFacts{QStringLiteral("wave"), false, false}, false));
    EXPECT_FALSE(restarts(std::nullopt));
}

TEST(RaisedArms, ReturnsTheFirstHitWithItsCapitals)
{
    EXPECT_EQ(Resolution::preferredHappyTrack2FallbackAnimationName(
                  {QStringLiteral("idle_A"), QStringLiteral("Arms_Up_Cheer"), QStringLiteral("hands_up")}),
              "Arms_Up_Cheer");
    EXPECT_EQ(Resolution::preferredHappyTrack2FallbackAnimationName({QStringLiteral("idle_A")}),
              std::nullopt);
}

struct WeightedCase
{
    const char* name;
    std::vector<double> weights;
    double unit;
    std::size_t index;
};

class WeightedChoiceRule : public ::testing::TestWithParam<WeightedCase>
{
};

TEST_P(WeightedChoiceRule, WalksTheRollDownTheList)
{
    ScriptedRandomSource random{GetParam().unit};
    const auto index = weightedChoiceIndex(
        GetParam().weights, [](double w) { return w; }, random);
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, WeightedChoiceRule,
    ::testing::Values(WeightedCase{"zeroRollTakesTheFirstEvenWeightless", {0, 1, 1}, 0.0, 0},
                      WeightedCase{"boundaryTakesTheEarlier", {1, 1}, 0.5, 0},
                      WeightedCase{"pastTheBoundary", {1, 1}, 0.5001, 1},
                      WeightedCase{"negativeCountsAsZero", {-5, 1}, 0.3, 1},
                      WeightedCase{"allZeroIsUniform", {0, 0, 0, 0}, 0.6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeightedChoiceRule, AsksEachWeightOnceInListOrder)
{
    ScriptedRandomSource random{0.9};
    std::vector<int> asked;
    const auto index = weightedChoiceIndex(
        std::vector<int>{3, 0, 1},
        [&](int weight) {
            asked.push_back(weight);
            return double(weight);
        },
        random);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(asked, (std::vector<int>{3, 0, 1}));
}

TEST(WeightedChoiceRule, EmptyListChoosesNothing)
{
    ScriptedRandomSource random;
    EXPECT_EQ(weightedChoiceIndex(
                  std::vector<double>{}, [](double w) { return w; }, random),
              std::nullopt);
}

} // namespace
