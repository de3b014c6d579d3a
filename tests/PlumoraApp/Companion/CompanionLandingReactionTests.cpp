#include "CompanionAnimationPartsFixture.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using Context = CompanionLandingReactionContext;
using Intent = CompanionReactionIntent;

class LandingReactions : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }
};

// The pebble pack lists three pickup reactions: a startled poke (no mood role), a sad sniff and
// an angry stomp.
struct PickupDraw
{
    const char* name;
    Context context;
    double unit;
    const char* clip;
    const char* emote;
};

class PickupReactionDraws : public LandingReactions, public ::testing::WithParamInterface<PickupDraw>
{
};

TEST_P(PickupReactionDraws, WeighTheClipsByWhatTheyExpressAndHowRoughTheLandingWas)
{
    const auto& row = GetParam();
    random.queue({row.unit});
    const auto playback = landings.landingReactionPlayback(row.context);
    EXPECT_EQ(playback,
              (CompanionAnimationPlayback{QString::fromLatin1(row.clip), false, {}, {}, row.emote}));
}

// Toss weights: react 0.5, sad 1.0, frustrated 1.2 (total 2.7). Drop: 0.5, 0.4, 0.25 (1.15).
INSTANTIATE_TEST_SUITE_P(
    Rows, PickupReactionDraws,
    ::testing::Values(
        PickupDraw{"TossRollZeroTakesTheFirst", Context::toss, 0.0, "pebble_startled_poke", "react"},
        PickupDraw{"TossRollOnTheFirstBoundaryStaysEarlier", Context::toss, 0.5 / 2.7, "pebble_startled_poke",
                   "react"},
        PickupDraw{"TossSadSpan", Context::toss, 1.2 / 2.7, "pebble_sad_sniff", "sad"},
        PickupDraw{"TossAngryIsHeaviest", Context::toss, 0.7, "pebble_angry_stomp", "frustrated"},
        PickupDraw{"DropAngerWeighsLittle", Context::gentle, 0.7, "pebble_sad_sniff", "sad"},
        PickupDraw{"DropAngryTail", Context::gentle, 0.9, "pebble_angry_stomp", "frustrated"},
        PickupDraw{"HardLandingReadsAngerFirst", Context::hardImpact, 0.99, "pebble_angry_stomp",
                   "frustrated"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LandingReactions, WithoutASceneNoPickupClipIsUsableAndAWholeFigureReactionAnswers)
{
    scene.setCompanionScene(nullptr);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto playback = landings.landingReactionPlayback(Context::toss);
        ASSERT_TRUE(playback.animationName);
        EXPECT_NE(*playback.animationName, "pebble_startled_poke");
        EXPECT_FALSE(playback.loops);
    }
}

TEST_F(LandingReactions, GenericLandingOffersOnlyWholeFigureExpressionsAndNeverHappyAfterAHardLanding)
{
    // The pack's expressions move only the face, so with the scene loaded only idles are offered.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto playback = landings.genericPackPickupLandingPlayback(Context::gentle);
        ASSERT_TRUE(playback);
        EXPECT_EQ(playback->emote, "idle");
        EXPECT_TRUE(playback->loops);
    }

    // Without a scene nothing is checked: idles 2.4 each (four), angry 1.6, sad 1.4 (12.6).
    scene.setCompanionScene(nullptr);
    random.queue({0.999});
    EXPECT_EQ(landings.genericPackPickupLandingPlayback(Context::hardImpact),
              (CompanionAnimationPlayback{QStringLiteral("pebble_expression_sad"), false, {}, {}, "sad"}));
    random.queue({(9.6 + 0.8) / 12.6});
    EXPECT_EQ(
        landings.genericPackPickupLandingPlayback(Context::hardImpact),
        (CompanionAnimationPlayback{QStringLiteral("pebble_expression_angry"), false, {}, {}, "frustrated"}));
    random.queue({0.0});
    EXPECT_EQ(landings.genericPackPickupLandingPlayback(Context::hardImpact),
              (CompanionAnimationPlayback{QStringLiteral("pebble_idle_A"), true, {}, {}, "idle"}));
    for (int attempt = 0; attempt < 30; ++attempt)
        EXPECT_NE(landings.genericPackPickupLandingPlayback(Context::hardImpact)->animationName,
                  "pebble_expression_happy");
    // After a drop the happy expression is offered (0.9 of 12.6 + 0.9 + 0.2 + 0.4 = 11.1).
    random.queue({(9.6 + 0.45) / 11.1});
    EXPECT_EQ(landings.genericPackPickupLandingPlayback(Context::gentle)->animationName,
              "pebble_expression_happy");
}

TEST_F(LandingReactions, AnEmptyPackStillAnswersWithTheFirstIntentsEmote)
{
    scene.setCompanionScene(nullptr);
    scene.setCompanionAnimationSemantics(std::nullopt);
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    const auto playback = landings.landingReactionPlayback(Context::gentle);
    EXPECT_EQ(playback.animationName, std::nullopt);
    EXPECT_FALSE(playback.loops);
    EXPECT_EQ(playback.emote, CompanionReactionCatalog::definition(Intent::cozy).emote);
}

} // namespace
} // namespace plumora::testing
