// Exits derived from phased clip names, and clips found by name under a pack's prefixes.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/AuthoredActivityExits.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"
#include "TestSupport/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace plumora;
namespace Exits = AuthoredActivityExits;
using plumora::testing::semanticTestPack;

struct PhasedNameCase
{
    const char* name;
    const char* animationName;
    std::optional<CompanionPhasedAnimationComponents> components;
};

class PhasedNames : public ::testing::TestWithParam<PhasedNameCase>
{
};

TEST_P(PhasedNames, SplitAtTheLastPhase)
{
    EXPECT_EQ(Exits::phasedAnimationComponents(QString::fromUtf8(GetParam().animationName)),
              GetParam().components);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, PhasedNames,
    ::testing::Values(PhasedNameCase{"heldVariation", "waddlo_couch_sitting_A_phase2_look_up",
                                     CompanionPhasedAnimationComponents{"waddlo_couch_sitting_A", 2}},
                      PhasedNameCase{"lastOccurrence", "a_phase1_b_phase3",
                                     CompanionPhasedAnimationComponents{"a_phase1_b", 3}},
                      PhasedNameCase{"oneDigitOnly", "x_phase12", CompanionPhasedAnimationComponents{"x", 1}},
                      PhasedNameCase{"walkingAnyCase", "zuva_Walking_A_phase2", std::nullopt},
                      PhasedNameCase{"folder", "old/x_phase2", std::nullopt},
                      PhasedNameCase{"notchClip", "zuva_notch_reading_A_phase2_loop", std::nullopt},
                      PhasedNameCase{"emptyTail", "x_phase", std::nullopt},
                      PhasedNameCase{"emptyStem", "_phase2", std::nullopt},
                      PhasedNameCase{"noDigit", "x_phaseA", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DerivedExit, TakesTheFirstBaseWhoseExitThePackHas)
{
    const QSet<QString> clips{"waddlo_couch_sitting_A_phase3", "zuva_idle_phase3", "b_phase3"};
    const auto has = [&](const QString& name) { return clips.contains(name); };
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"waddlo_couch_sitting_A_phase2_look_up"}, has),
              "waddlo_couch_sitting_A_phase3");
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"other_A_phase2_loop"}, has), std::nullopt);
    // A stem with a "0" segment also tries its exit without it, the stem as it is first.
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"zuva_0_idle_phase2"}, has), "zuva_idle_phase3");
    // The settled base first; an exit on the base counts as none.
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"a_phase2", "b_phase2"}, has), "b_phase3");
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"b_phase3"}, has), std::nullopt);
    EXPECT_TRUE(Exits::baseShowsAuthoredExit({"unknown_phase3"}));
    EXPECT_FALSE(Exits::baseShowsAuthoredExit({"b_phase2_loop"}));
}

TEST(DerivedExit, TheGeneratedFamilyPacksVariationsLeadToTheirExits)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    const auto& names = loaded.runtimeAnimationNames;
    const auto has = [&](const QString& name) {
        return std::binary_search(names.begin(), names.end(), name);
    };
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"zuva_reading_A_phase2_look_up"}, has),
              "zuva_reading_A_phase3");
    EXPECT_EQ(Exits::derivedAuthoredExitAnimationName({"zuva_working_A_phase2_loopB"}, has),
              "zuva_working_A_phase3");
}

namespace Prefixes = CompanionAnimationNamePrefixes;

TEST(NamePrefixes, CanonicalPacksUseTheirIdAlone)
{
    const auto canonical = semanticTestPack(
        QStringLiteral("Zuva-Two"), Json(),
        parseJson(std::string(R"({"authoring": {"pipeline": "canonical-spine", "sourceDirectory": "x"}})")));
    const auto older = semanticTestPack(
        QStringLiteral("Zuva-Two"), Json(),
        parseJson(std::string(R"({"authoring": {"pipeline": "Canonical-Spine", "sourceDirectory": "x"}})")));
    EXPECT_TRUE(Prefixes::usesCanonicalSpineSourceLane(&canonical));
    EXPECT_FALSE(Prefixes::usesCanonicalSpineSourceLane(&older));
    EXPECT_EQ(Prefixes::animationTrackPrefixes(2, nullptr), std::vector<QString>{"track2/"});
    EXPECT_EQ(Prefixes::animationTrackPrefixes(3, &canonical), std::vector<QString>{"zuva_two_3_"});
    EXPECT_EQ(Prefixes::animationTrackPrefixes(3, &older), (std::vector<QString>{"zuva_two_3_", "track3/"}));
    using Category = Prefixes::AnimationCategory;
    EXPECT_EQ(Prefixes::animationCategoryPrefixes(Category::emotions, &older),
              (std::vector<QString>{"zuva_two_", "emotions_Zuva_Two/", "emotions/"}));
    EXPECT_EQ(Prefixes::animationCategoryPrefixes(Category::emotions, &canonical),
              std::vector<QString>{"zuva_two_"});
    EXPECT_TRUE(Prefixes::animationCategoryPrefixes(Category::interactions, nullptr).empty());
}

TEST(NamePrefixes, FirstAvailableTriesEachNameBareThenPrefixed)
{
    plumora::testing::TableSceneFacts scene;
    scene.clips["emotions/wave"] = {};
    scene.clips["zuva_nod"] = {};
    const std::vector<std::vector<QString>> prefixes{{"zuva_", "emotions/"}};
    EXPECT_EQ(Prefixes::firstAvailableAnimation({"wave", "nod"}, prefixes, &scene), "emotions/wave");
    EXPECT_EQ(Prefixes::firstAvailableAnimation({"hop", "nod"}, prefixes, &scene), "zuva_nod");
    EXPECT_EQ(Prefixes::firstAvailableAnimation({"wave"}, prefixes, nullptr), std::nullopt);
}

} // namespace
