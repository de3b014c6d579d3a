// Support tracks of standalone track-0 clips.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayPlaybackSupport.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::semanticTestPack;
namespace Support = CompanionOverlayPlaybackSupport;

Json overlaySet(const char* base, Json bodyNormal, Json armsNormal)
{
    const auto track = [](Json normal) {
        return Json{{"normal", normal},
                    {"happy", {{{"animation", "h"}, {"weight", 1}}}},
                    {"sad", Json::array()},
                    {"angry", Json::array()}};
    };
    return {{"baseAnimationName", base},
            {"track1Body", track(bodyNormal)},
            {"track2Arms", track(armsNormal)},
            {"track3SpecialEvent", track(Json::array())},
            {"track4BodySpin", {{"animations", Json::array()}}},
            {"track5Feet", {{"animations", Json::array()}}}};
}

CompanionPack packWithOverlays(Json overlays)
{
    Json animations = parseJson(std::string(R"({"idle": [], "movement": {"walk": [], "run": [], "trot": []},
        "turn": [], "sit": [], "jump": [], "pickup": []})"));
    animations["overlays"] = overlays;
    return semanticTestPack(QStringLiteral("pip"), animations);
}

TEST(OverlaySupport, StandaloneNamesByPrefixOrZeroSegment)
{
    EXPECT_TRUE(Support::requiresStandaloneSupportTracks(QStringLiteral("Track0/Idle")));
    EXPECT_TRUE(Support::requiresStandaloneSupportTracks(QStringLiteral("walk_0_loop")));
    EXPECT_FALSE(Support::requiresStandaloneSupportTracks(QStringLiteral("track10/idle")));
    EXPECT_FALSE(Support::requiresStandaloneSupportTracks(QStringLiteral("walk_10_loop")));
}

TEST(OverlaySupport, DefaultTracksComeFromTheFirstExactlyMatchingSet)
{
    const Json body{{{"animation", "body_a"}, {"weight", 0.1}}, {{"animation", "body_b"}, {"weight", 5}}};
    const Json arms{{{"animation", "arms_a"}, {"weight", 1}}};
    const auto pack = packWithOverlays(
        {overlaySet("Track0/Idle", Json::array(), arms), overlaySet("x_0_y", body, arms),
         overlaySet("x_0_y", Json::array(), Json::array()), overlaySet("plain_idle", body, arms)});
    EXPECT_EQ(Support::defaultSupportTracks(QStringLiteral("x_0_y"), &pack),
              (std::vector<CompanionOverlaySupportTrack>{{1, "body_a"}, {2, "arms_a"}}));
    EXPECT_EQ(Support::defaultSupportTracks(QStringLiteral("Track0/Idle"), &pack),
              (std::vector<CompanionOverlaySupportTrack>{{2, "arms_a"}}));
    EXPECT_TRUE(Support::defaultSupportTracks(QStringLiteral("track0/idle"), &pack).empty());
    EXPECT_TRUE(Support::defaultSupportTracks(QStringLiteral("plain_idle"), &pack).empty());
    EXPECT_TRUE(Support::defaultSupportTracks(QStringLiteral("x_0_y"), nullptr).empty());
}

TEST(OverlaySupport, OnlyHappyListsGiveNoDefaultTracks)
{
    // Json::array: a one-element brace list is a copy under GCC but an array under clang.
    const auto pack = packWithOverlays(Json::array({overlaySet("a_0_b", Json::array(), Json::array())}));
    EXPECT_TRUE(Support::defaultSupportTracks(QStringLiteral("a_0_b"), &pack).empty());
}

TEST(OverlaySupport, DefaultTrackAnimationIsTheFirstCandidateExceptOnTrackThree)
{
    const std::vector<CompanionWeightedAnimationManifest> candidates{{"light", 0.1}, {"heavy", 5}};
    EXPECT_EQ(Support::defaultSupportAnimationName(1, QStringLiteral("base"), candidates), "light");
    EXPECT_EQ(Support::defaultSupportAnimationName(3, QStringLiteral("base"), candidates), std::nullopt);
    EXPECT_EQ(Support::defaultSupportAnimationName(2, QStringLiteral("base"), {}), std::nullopt);
}

TEST(OverlaySupport, TheGeneratedPacksTrackZeroIdleHasBodyAndArms)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    const auto tracks = Support::defaultSupportTracks(QStringLiteral("zuva_0_idle_A"), &*loaded.pack);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0], (CompanionOverlaySupportTrack{1, "zuva_1_body_sway_loop"}));
    EXPECT_EQ(tracks[1], (CompanionOverlaySupportTrack{2, "zuva_2_arms_swing_loop"}));
    // An overlay base that is no track-0 clip keeps its own tracks.
    EXPECT_TRUE(
        Support::defaultSupportTracks(QStringLiteral("zuva_overlay_idle_base_loop"), &*loaded.pack).empty());
}

} // namespace
