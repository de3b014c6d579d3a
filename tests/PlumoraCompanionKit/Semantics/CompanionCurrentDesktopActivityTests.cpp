// What the desktop figure is visibly doing, read from its base clips: reviewed activities of the
// generated family pack, authored sits, exits, and the chat prompt's line.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::catalogOf;
using plumora::testing::semanticTestPack;
using Role = CompanionAnimationSemanticRole;
namespace Current = CompanionCurrentDesktopActivity;
using Action = CompanionPoseAfterStagedLine::Action;

Json sitAndOverlaySection()
{
    const auto emptyTrack = Json{{"normal", Json::array()},
                                 {"happy", Json::array()},
                                 {"sad", Json::array()},
                                 {"angry", Json::array()}};
    const auto overlay = [&](const char* base) {
        return Json{{"baseAnimationName", base},
                    {"track1Body", emptyTrack},
                    {"track2Arms", emptyTrack},
                    {"track3SpecialEvent", emptyTrack},
                    {"track4BodySpin", {{"animations", Json::array()}}},
                    {"track5Feet", {{"animations", Json::array()}}}};
    };
    Json animations = parseJson(std::string(R"({"idle": [], "movement": {"walk": [], "run": [], "trot": []},
        "turn": [], "jump": [], "pickup": [],
        "sit": [{"name": "a", "weight": 1, "phase1": "sit_a_down", "phase2": "sit_a_loop", "phase3": "sit_a_up"},
                {"name": "b", "weight": 1, "phase1": "sit_b_down", "phase2": "sit_b_loop", "phase3": "sit_b_up"}]})"));
    animations["overlays"] = Json::array(
        {overlay("pip_0_sitting_base"), overlay("pip_0_perch_base"), overlay("pip_0_stand_base")});
    return animations;
}

class CurrentActivityOfTheFamilyPack : public ::testing::Test
{
protected:
    CompanionDesktopBaseState onDesktop(std::optional<QString> settled, std::optional<QString> current = {})
    {
        CompanionDesktopBaseState base;
        base.isDesktopPlacement = true;
        base.settledBaseAnimationName = std::move(settled);
        base.currentBaseAnimationName = std::move(current);
        base.pack = &*loaded.pack;
        base.companionName = QStringLiteral("Zuva");
        return base;
    }

    const plumora::testing::LoadedGeneratedPack& loaded = plumora::testing::generatedZuvaPack();
};

TEST_F(CurrentActivityOfTheFamilyPack, VariationsAndLoopsNameTheActivity)
{
    ASSERT_TRUE(loaded.pack);
    const auto reading =
        Current::currentDesktopPhasedActivityDescriptor(onDesktop("zuva_reading_A_phase2_flip"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->familyID, "reading");
    // The first category holding it decides the weight: music lists reading at 0.35.
    EXPECT_DOUBLE_EQ(reading->weight, 0.35);
    EXPECT_EQ(
        Current::companionCurrentActivityPromptLine(onDesktop("zuva_reading_A_phase2_flip")),
        QStringLiteral("What you are visibly doing on the desktop right now: Zuva settled into a good "
                       "read. If the user asks what you are doing, answer from this \u2014 never invent "
                       "a different activity."));
    // The settled base is asked before the current one.
    const auto settled = Current::currentDesktopPhasedActivityDescriptor(
        onDesktop("zuva_napping_A_phase2_loop", "zuva_working_A_phase2_loopB"));
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->familyID, "napping");
}

TEST_F(CurrentActivityOfTheFamilyPack, AnExitIsAWindDownAndNoActivity)
{
    const auto exit = onDesktop(std::nullopt, QStringLiteral("zuva_popcorn_A_phase3"));
    EXPECT_EQ(Current::currentDesktopPhasedActivityDescriptor(exit), std::nullopt);
    EXPECT_EQ(Current::companionCurrentActivityPromptLine(exit), std::nullopt);
    EXPECT_TRUE(Current::currentDesktopBaseIsPhasedActivityWindDown(exit));
    EXPECT_TRUE(Current::currentDesktopBaseIsAuthoredActivityExit(exit));
    // A phase-3 name no table knows is still an exit of an authored activity, not a wind-down.
    const auto unknown = onDesktop(QStringLiteral("zuva_juggling_A_phase3"));
    EXPECT_FALSE(Current::currentDesktopBaseIsPhasedActivityWindDown(unknown));
    EXPECT_TRUE(Current::currentDesktopBaseIsAuthoredActivityExit(unknown));
}

TEST_F(CurrentActivityOfTheFamilyPack, OffTheDesktopOrWithoutABaseNothingIsFound)
{
    auto notch =
        onDesktop(QStringLiteral("zuva_reading_A_phase2_loop"), QStringLiteral("zuva_relaxing_A_phase3"));
    notch.isDesktopPlacement = false;
    EXPECT_EQ(Current::currentDesktopPhasedActivityDescriptor(notch), std::nullopt);
    EXPECT_EQ(Current::companionCurrentActivityPromptLine(notch), std::nullopt);
    EXPECT_FALSE(Current::currentDesktopBaseIsPhasedActivityWindDown(notch));
    EXPECT_FALSE(Current::currentDesktopBaseIsAuthoredActivityExit(notch));
    EXPECT_EQ(Current::poseAfterStagedLine(notch, false, false).action, Action::keep);

    const auto none = onDesktop(std::nullopt);
    EXPECT_EQ(Current::currentDesktopPhasedActivityDescriptor(none), std::nullopt);
    EXPECT_EQ(Current::companionCurrentActivityPromptLine(none), std::nullopt);
    EXPECT_FALSE(Current::currentDesktopBaseIsPhasedActivityWindDown(none));
}

TEST_F(CurrentActivityOfTheFamilyPack, AStagedLineLeavesAnActivityAlone)
{
    EXPECT_EQ(Current::poseAfterStagedLine(onDesktop("zuva_relaxing_A_phase2_loop"), false, false).action,
              Action::keep);
    EXPECT_EQ(Current::poseAfterStagedLine(onDesktop("zuva_idle_A"), false, false).action,
              Action::restoreIdle);
}

TEST(CurrentActivity, AnEmptyCompanionNameKeepsTheStatusBlank)
{
    CompanionDesktopBaseState base;
    base.isDesktopPlacement = true;
    base.settledBaseAnimationName = QStringLiteral("zuva_relaxing_A_phase2_loop");
    const auto pack = semanticTestPack(QStringLiteral("dizo"));
    base.pack = &pack;
    const auto line = Current::companionCurrentActivityPromptLine(base);
    ASSERT_TRUE(line);
    EXPECT_TRUE(
        line->startsWith(QStringLiteral("What you are visibly doing on the desktop right now:  kicked back")))
        << line->toStdString();
}

TEST(CurrentActivity, LoopOnlyActivitiesReachThePromptButAreNotPhased)
{
    CompanionDesktopBaseState base;
    base.isDesktopPlacement = true;
    base.currentBaseAnimationName = QStringLiteral("mopwell_music_B_loop");
    base.companionName = QStringLiteral("Mop");
    const auto pack = semanticTestPack(QStringLiteral("mopwell"));
    base.pack = &pack;
    EXPECT_EQ(Current::currentDesktopPhasedActivityDescriptor(base), std::nullopt);
    const auto line = Current::companionCurrentActivityPromptLine(base);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->contains(QStringLiteral("Mop grooved along to the music. If the user")));
    EXPECT_EQ(Current::poseAfterStagedLine(base, false, false).action, Action::restoreIdle);
}

class AuthoredSits : public ::testing::Test
{
protected:
    CompanionDesktopBaseState onDesktop(std::optional<QString> settled, std::optional<QString> current = {})
    {
        CompanionDesktopBaseState base;
        base.isDesktopPlacement = true;
        base.settledBaseAnimationName = std::move(settled);
        base.currentBaseAnimationName = std::move(current);
        base.pack = &pack;
        base.catalog = &catalog;
        base.companionName = QStringLiteral("Pip");
        return base;
    }

    CompanionPack pack = semanticTestPack(QStringLiteral("pip"), sitAndOverlaySection());
    CompanionAnimationSemanticCatalog catalog =
        catalogOf({{"pip_0_perch_base", {Role::sit}}, {"pip_0_stand_base", {Role::idle}}});
};

TEST_F(AuthoredSits, TheSitLoopOnTheBaseStandsUpThroughItsOwnVariant)
{
    const auto second = onDesktop(std::nullopt, QStringLiteral("sit_b_loop"));
    EXPECT_EQ(Current::currentDesktopSettledSitLoopAnimationName(second), "sit_b_loop");
    EXPECT_EQ(Current::currentDesktopSitStandUpAnimationName(second, false), "sit_b_up");
    EXPECT_EQ(Current::currentDesktopSitStandUpAnimationName(second, true), std::nullopt);
    EXPECT_EQ(Current::poseAfterStagedLine(second, false, false),
              (CompanionPoseAfterStagedLine{Action::holdSitLoop, QStringLiteral("sit_b_loop")}));
    const auto line = Current::companionCurrentActivityPromptLine(second);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->contains(QStringLiteral(": Pip is sitting down, relaxing. If the user")));
}

TEST_F(AuthoredSits, SittingOverlayBasesHoldTheFirstSitLoop)
{
    // By name ("sitting") or by the role sit; an overlay base that does neither is no sit.
    EXPECT_EQ(Current::currentDesktopSettledSitLoopAnimationName(onDesktop("pip_0_sitting_base")),
              "sit_a_loop");
    EXPECT_EQ(Current::currentDesktopSitStandUpAnimationName(onDesktop("pip_0_perch_base"), false),
              "sit_a_up");
    EXPECT_EQ(Current::currentDesktopSettledSitLoopAnimationName(onDesktop("pip_0_stand_base")),
              std::nullopt);
    // A sitting name that is no overlay base is not a sit either.
    EXPECT_EQ(Current::currentDesktopSettledSitLoopAnimationName(onDesktop("pip_sitting_elsewhere")),
              std::nullopt);
}

TEST_F(AuthoredSits, AStandUpClipOnTheBaseIsAWindDown)
{
    EXPECT_TRUE(Current::currentDesktopBaseIsPhasedActivityWindDown(onDesktop("sit_b_up")));
    EXPECT_FALSE(Current::currentDesktopBaseIsPhasedActivityWindDown(onDesktop("sit_b_loop")));
}

TEST_F(AuthoredSits, PerchedOrCreatorActivitiesKeepTheirPoseElseTheIdleReturns)
{
    const auto standing = onDesktop(QStringLiteral("pip_idle"));
    EXPECT_EQ(Current::poseAfterStagedLine(standing, true, false).action, Action::keep);
    EXPECT_EQ(Current::poseAfterStagedLine(standing, false, true).action, Action::keep);
    EXPECT_EQ(Current::poseAfterStagedLine(standing, false, false).action, Action::restoreIdle);
}

TEST(AuthoredSitsWithoutAStandUp, AnEmptyExitGivesNone)
{
    Json animations = sitAndOverlaySection();
    animations["sit"][0]["phase3"] = "";
    const auto pack = semanticTestPack(QStringLiteral("pip"), animations);
    CompanionDesktopBaseState base;
    base.isDesktopPlacement = true;
    base.pack = &pack;
    base.settledBaseAnimationName = QStringLiteral("pip_0_sitting_base");
    EXPECT_EQ(Current::currentDesktopSitStandUpAnimationName(base, false), std::nullopt);
    // An empty exit never counts as the base's wind-down either.
    base.settledBaseAnimationName = QString();
    EXPECT_FALSE(Current::currentDesktopBaseIsPhasedActivityWindDown(base));
}

TEST(ConversationWindDown, SleepLikeEnterOrLoopClipsWindDownVariationsDoNot)
{
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    descriptor.phase1 = QStringLiteral("x_Napping_A_phase1");
    descriptor.phase2Loops = {{QStringLiteral("x_loop"), 1}};
    EXPECT_TRUE(Current::desktopActivityWindsDownForConversationReply(descriptor, nullptr));

    descriptor.phase1 = QStringLiteral("x_phase1");
    descriptor.phase2Variations = {{QStringLiteral("x_sleepy_variation"), 1}};
    descriptor.phase3 = QStringLiteral("x_sleep_exit");
    EXPECT_FALSE(Current::desktopActivityWindsDownForConversationReply(descriptor, nullptr));

    // The catalog's roles count too, and the flag wins on its own.
    const auto catalog = catalogOf({{"x_loop", {Role::drowsy}}});
    EXPECT_TRUE(Current::desktopActivityWindsDownForConversationReply(descriptor, &catalog));
    ReviewedBriskoDesktopActivityDescriptor flagged;
    flagged.interruptsForConversationReply = true;
    EXPECT_TRUE(Current::desktopActivityWindsDownForConversationReply(flagged, nullptr));
}

} // namespace
