#include "CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Role = CompanionAnimationSemanticRole;

class AnimationResolution : public VirtualClockTest
{
protected:
    // The pack as the model holds it after its scene loaded: selected, scene and catalog set.
    void loadWithScene(const CompanionPack& pack) { loadPackWithScene(scene, pack); }

    SeededRandomSource random{11};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
};

TEST(CompanionSemanticCatalogOfTheLoadedScene, KeepsOrderAndLeavesUnknownRolesOut)
{
    NativeSpineSemanticCatalog loaded;
    loaded.entries = {{"b", {"sit", "notARole"}, {"manifest.sit.phase2"}}, {"a", {}, {"runtime.unmapped"}}};
    loaded.unmappedAnimationNames = {"a"};
    const auto catalog = companionSemanticCatalog(loaded);
    ASSERT_EQ(catalog.entries.size(), 2u);
    EXPECT_EQ(catalog.entries[0].animationName, "b");
    EXPECT_EQ(catalog.entries[0].roles, std::vector<Role>{Role::sit});
    EXPECT_EQ(catalog.entries[1].sources, std::vector<QString>{"runtime.unmapped"});
    EXPECT_EQ(catalog.unmappedAnimationNames, std::vector<QString>{"a"});
}

TEST_F(AnimationResolution, ConversationPosesUseTheFamilyPacksAssistantClipsNotItsReservedOnes)
{
    loadWithScene(zuvaPack());
    ASSERT_TRUE(resolution.companionAnimationSemantics());
    for (int attempt = 0; attempt < 8; ++attempt) {
        EXPECT_EQ(
            resolution.listeningPlayback(),
            (CompanionAnimationPlayback{QStringLiteral("zuva_listening_A_loop"), true, {}, {}, "listen"}));
        // "zuva_working_A_phase2_thinking" thinks too, but the family keeps it for its activity.
        EXPECT_EQ(
            resolution.thinkingPlayback(false),
            (CompanionAnimationPlayback{QStringLiteral("zuva_thinking_A_loop"), false, {}, {}, "think"}));
    }
    const auto speaking = resolution.speakingPlayback();
    EXPECT_EQ(speaking.emote, "speak");
    EXPECT_TRUE(speaking.loops);
    ASSERT_TRUE(speaking.animationName);
}

TEST_F(AnimationResolution, WithoutALoadedSceneThePosesFallBackToAnOrdinaryIdle)
{
    scene.setSelectedPack(playbackPack());
    EXPECT_EQ(resolution.semanticAnimationName({{Role::idle}}), std::nullopt);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const auto pose = resolution.listeningPlayback();
        ASSERT_TRUE(pose.animationName);
        // Never the one-shot special "idle_stretch".
        EXPECT_TRUE(*pose.animationName == "idle_breathe" || *pose.animationName == "idle_look")
            << pose.animationName->toStdString();
    }
    EXPECT_DOUBLE_EQ(resolution.notchAscentLiftDelay(QStringLiteral("idle_breathe")), 0.36);
    EXPECT_DOUBLE_EQ(resolution.notchAscentLiftDelay(std::nullopt), 0);
}

TEST_F(AnimationResolution, AOneShotIdleSpecialIsFollowedByAnOrdinaryLoop)
{
    scene.setSelectedPack(playbackPack());
    ScriptedRandomSource scripted{0.99, 0.0};
    CompanionPlaybackModel scriptedPlayback{{.scene = scene, .clock = clock, .random = scripted}};
    CompanionAnimationResolution scriptedResolution{
        {.scene = scene, .playback = scriptedPlayback, .random = scripted}};
    // Three equal weights: 0.99 draws the third variant, the special; 0.0 the first fallback.
    const auto idle = scriptedResolution.idlePlayback(nullptr, true);
    ASSERT_TRUE(idle);
    EXPECT_EQ(*idle, (CompanionAnimationPlayback{
                         QStringLiteral("idle_stretch"),
                         false,
                         {NativeSpineQueuedAnimation{QStringLiteral("idle_breathe"), true, 0}},
                         {},
                         "idle"}));
    EXPECT_TRUE(scriptedPlayback.idleMemory().specialIdleCooldownActive());
    EXPECT_EQ(scripted.remaining(), 0u);
}

TEST_F(AnimationResolution, TheIdleTailIsOneOrdinaryLoopingIdle)
{
    EXPECT_TRUE(resolution.idleTailQueue().empty());
    scene.setSelectedPack(playbackPack());
    for (int attempt = 0; attempt < 6; ++attempt) {
        const auto tail = resolution.idleTailQueue();
        ASSERT_EQ(tail.size(), 1u);
        EXPECT_NE(tail.front().animationName, "idle_stretch");
        EXPECT_TRUE(tail.front().loops);
        EXPECT_EQ(tail.front().delay, 0.0f);
    }
}

TEST_F(AnimationResolution, AnAffectionResponseLayersTheSetsClipsByTheirRoles)
{
    loadWithScene(zuvaPack());
    const auto& affection = CompanionReactionCatalog::definition(CompanionReactionIntent::affection);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const auto response = resolution.overlayResponsePlayback(
            affection.preferredBaseRoleGroups, affection.overlayMood, affection.preferredTrack1RoleGroups,
            affection.preferredTrack2RoleGroups, affection.preferredTrack3RoleGroups, affection.emote);
        ASSERT_TRUE(response);
        EXPECT_TRUE(response->animationName == "zuva_overlay_idle_base_loop" ||
                    response->animationName == "zuva_0_idle_A");
        EXPECT_TRUE(response->loops);
        EXPECT_EQ(response->emote, "affection");
        // Body: the happy list's clip carries happy. Arms: no arm clip has a wanted role or raised
        // arms, so the first candidate holds. Special: the nod gives attention, played once.
        EXPECT_EQ(response->overlayTracks,
                  (std::vector<NativeSpineTrackPlayback>{
                      {1, QStringLiteral("zuva_1_body_bounce_happy_loop"), true, 1.0f, {}},
                      {2, QStringLiteral("zuva_2_arms_swing_loop"), true, 1.0f, {}},
                      {3, QStringLiteral("zuva_3_nod_yes"), false, 1.0f, {}}}));
    }
}

TEST_F(AnimationResolution, PackClipsAreFoundInTheSceneOrElseTheCatalog)
{
    EXPECT_FALSE(resolution.currentPackContainsAnimation(QStringLiteral("zuva_idle_A")));
    EXPECT_EQ(resolution.packExpressionAnimationName(CompanionPackExpressionKey::happy), std::nullopt);
    loadWithScene(zuvaPack());
    EXPECT_TRUE(resolution.currentPackContainsAnimation(QStringLiteral("zuva_idle_A")));
    EXPECT_FALSE(resolution.currentPackContainsAnimation(QStringLiteral("Zuva_idle_A")));
    EXPECT_EQ(resolution.packExpressionAnimationName(CompanionPackExpressionKey::sad), "zuva_expression_sad");
    EXPECT_FALSE(resolution.preferredOverlayManifest({}) == nullptr);
}

TEST_F(AnimationResolution, AWholeFigureIdleSkipsOverlayBasesAndTakesTurns)
{
    loadWithScene(zuvaPack());
    // "zuva_0_idle_A" is an overlay set's base and the stretch a one-shot special; of the two
    // left, the plain default idle comes only after the other was just played.
    EXPECT_EQ(resolution.fullBodyIdleAnimationName(), "zuva_idle_B");
    EXPECT_EQ(resolution.fullBodyIdleAnimationName(), "zuva_idle_A");
    EXPECT_EQ(resolution.fullBodyIdleAnimationName(), "zuva_idle_B");
}

TEST_F(AnimationResolution, MovementVariantsFollowThePaceWithoutFallback)
{
    loadWithScene(zuvaPack());
    const CompanionPack pack = zuvaPack();
    const auto& movement = pack.animations()->movement;
    EXPECT_EQ(resolution.movementVariants(DesktopTravelPace::walk), movement.walk);
    EXPECT_EQ(resolution.movementVariants(DesktopTravelPace::run), movement.run);
    scene.setSelectedPack(std::nullopt);
    EXPECT_TRUE(resolution.movementVariants(DesktopTravelPace::walk).empty());
}

} // namespace
} // namespace plumora::testing
