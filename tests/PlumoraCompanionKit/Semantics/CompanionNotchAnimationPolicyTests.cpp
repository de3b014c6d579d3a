// Which clips may play in the notch, and the lists built on that filter.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"
#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::semanticTestPack;
namespace Policy = CompanionNotchAnimationPolicy;

struct NotchSafetyCase
{
    const char* name;
    const char* animationName;
    std::optional<QString> packID;
    bool safe;
};

class NotchSafety : public ::testing::TestWithParam<NotchSafetyCase>
{
};

TEST_P(NotchSafety, FollowsBlockListAllowancesAndTokens)
{
    EXPECT_EQ(Policy::isSafe(QString::fromUtf8(GetParam().animationName), GetParam().packID),
              GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, NotchSafety,
    ::testing::Values(
        NotchSafetyCase{"calmIdle", "Idle_Breathe", QStringLiteral("any"), true},
        NotchSafetyCase{"walk", "walk_cycle", std::nullopt, false},
        NotchSafetyCase{"notchBeatsWave", "notch_wave", std::nullopt, true},
        NotchSafetyCase{"fallAsleepEscapesFall", "fall_asleep_loop", std::nullopt, true},
        NotchSafetyCase{"fallDown", "fall_down", std::nullopt, false},
        NotchSafetyCase{"petInsideTrumpet", "trumpet_fanfare", std::nullopt, false},
        NotchSafetyCase{"armsTrack", "track2/arms_idle", std::nullopt, false},
        NotchSafetyCase{"numberedLayer", "body_2_loop", std::nullopt, false},
        NotchSafetyCase{"bodyTrack", "track1/idle", std::nullopt, true},
        NotchSafetyCase{"packBlockListCaseless", "fennick_notch_peeking_a", QStringLiteral("Fennick"), false},
        NotchSafetyCase{"otherPackNotchAllowed", "fennick_notch_peeking_a", QStringLiteral("wuzzle"), true},
        NotchSafetyCase{"noPackNotchAllowed", "fennick_notch_peeking_a", std::nullopt, true},
        NotchSafetyCase{"sidePeekBlockedForItsPack", "fennick_peeking_side_a", QStringLiteral("fennick"),
                        false},
        NotchSafetyCase{"sidePeekSafeElsewhere", "fennick_peeking_side_a", QStringLiteral("drimble"), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchLists, IdlesAreFilteredAndOnce)
{
    const auto pack = semanticTestPack(QStringLiteral("pip"), parseJson(std::string(R"({
        "idle": [{"name": "a", "weight": 1, "animation": "idle_A"}, {"name": "b", "weight": 1, "animation": "idle_A"},
                 {"name": "c", "weight": 1, "animation": "idle_wave"}, {"name": "d", "weight": 1, "animation": "idle_B"}],
        "movement": {"walk": [], "run": [], "trot": []}, "turn": [], "sit": [], "jump": [], "pickup": [],
        "overlays": []})")));
    EXPECT_EQ(Policy::idleAnimationNames(&pack), (std::vector<QString>{"idle_A", "idle_B"}));
    EXPECT_TRUE(Policy::idleAnimationNames(nullptr).empty());
    const auto bare = semanticTestPack(QStringLiteral("pip"));
    EXPECT_TRUE(Policy::idleAnimationNames(&bare).empty());

    const auto catalog =
        plumora::testing::catalogOf({{QStringLiteral("look_up"), {CompanionAnimationSemanticRole::lookUp}},
                                     {QStringLiteral("idle_B"), {CompanionAnimationSemanticRole::idle}},
                                     {QStringLiteral("wave_hi"), {CompanionAnimationSemanticRole::blink}}});
    EXPECT_EQ(Policy::candidateAnimationNames(&pack, &catalog),
              (std::vector<QString>{"idle_A", "idle_B", "look_up"}));
    EXPECT_EQ(Policy::candidateAnimationNames(nullptr, &catalog),
              (std::vector<QString>{"look_up", "idle_B"}));
    EXPECT_TRUE(Policy::candidateAnimationNames(nullptr, nullptr).empty());
}

TEST(NotchLists, PackListsComeAsWrittenWithRestingFallingBack)
{
    const auto pack = semanticTestPack(QStringLiteral("pip"), Json(),
                                       parseJson(std::string(R"({"notchAnimations": {"resting": [],
                                           "crown": ["walk_a", "walk_a"], "peek": ["p"]}})")));
    using Bucket = CompanionNotchPresenceBucket;
    EXPECT_EQ(Policy::preferredAnimationNames(&pack, Bucket::crown, true),
              (std::vector<QString>{"walk_a", "walk_a"}));
    EXPECT_EQ(Policy::preferredAnimationNames(&pack, Bucket::peek, false), std::vector<QString>{"p"});
    EXPECT_TRUE(Policy::preferredAnimationNames(&pack, Bucket::speaking, false).empty());
}

// The generated pack's own crown, peek and speaking clips and its calm clips all pass.
TEST(NotchLists, TheGeneratedPackHasNotchSafeCandidates)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    const auto catalog =
        CompanionAnimationSemanticAnalyzer::build(&*loaded.pack, loaded.runtimeAnimationNames);
    const auto candidates = Policy::candidateAnimationNames(&*loaded.pack, &catalog);
    const auto has = [&](const char* name) {
        return std::find(candidates.begin(), candidates.end(), QString::fromUtf8(name)) != candidates.end();
    };
    EXPECT_TRUE(has("zuva_idle_B"));
    EXPECT_TRUE(has("zuva_listening_A_loop"));
    EXPECT_FALSE(has("zuva_3_blink")); // an overlay layer ("_3_")
    EXPECT_FALSE(has("zuva_walking_A_loop"));
    for (auto bucket : {CompanionNotchPresenceBucket::crown, CompanionNotchPresenceBucket::peek,
                        CompanionNotchPresenceBucket::speaking}) {
        const auto names = Policy::preferredAnimationNames(&*loaded.pack, bucket, false);
        EXPECT_FALSE(names.empty());
        for (const auto& name : names)
            EXPECT_TRUE(Policy::isSafe(name, loaded.pack->id())) << name.toStdString();
    }
}

} // namespace
