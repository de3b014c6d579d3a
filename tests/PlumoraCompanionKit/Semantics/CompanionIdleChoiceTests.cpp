// The idle choice: recent idles held back, the plain default idle last, one-shot specials
// followed by an ordinary loop and not offered again at once.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/PackFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionIdleChoice.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::semanticTestPack;

CompanionPack idlePack(const char* idleJson)
{
    Json animations = parseJson(std::string(R"({"movement": {"walk": [], "run": [], "trot": []}, "turn": [],
        "sit": [], "jump": [], "pickup": [], "overlays": []})"));
    animations["idle"] = parseJson(std::string(idleJson));
    return semanticTestPack(QStringLiteral("pip"), animations);
}

TEST(IdleChoice, OneVariantIsAlwaysChosenAndNotRemembered)
{
    ScriptedRandomSource random{0.5, 0.5};
    CompanionIdleMemory memory(random);
    const auto pack = idlePack(R"([{"name": "a", "weight": 1, "animation": "A"}])");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "A");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "A");
    EXPECT_TRUE(memory.recentIdleAnimationNames().empty());
}

TEST(IdleChoice, RecentIdlesAreHeldBack)
{
    // Every pick draws the first of what is left.
    ScriptedRandomSource random{0, 0, 0, 0};
    CompanionIdleMemory memory(random);
    const auto pack = idlePack(R"([{"name": "a", "weight": 1, "animation": "A"},
                                   {"name": "b", "weight": 1, "animation": "B"},
                                   {"name": "c", "weight": 1, "animation": "C"}])");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "A");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "B");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "C");
    EXPECT_EQ(memory.recentIdleAnimationNames(), (std::vector<QString>{"B", "C"}));
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "A");
}

TEST(IdleChoice, ThePlainDefaultIdleOnlyWhenNothingElseIsLeft)
{
    ScriptedRandomSource random{0, 0, 0};
    CompanionIdleMemory memory(random);
    const auto pack = idlePack(R"([{"name": "a", "weight": 9, "animation": "pip_idle_A"},
                                   {"name": "b", "weight": 1, "animation": "pip_idle_B"}])");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "pip_idle_B");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "pip_idle_A");
    EXPECT_EQ(memory.randomIdleAnimationName(&pack, false), "pip_idle_B");
}

TEST(IdlePlayback, ADropInPackWhoseIdleWeightsSumPastTheLargestNumberIdles)
{
    plumora::testing::TemporaryHome home;
    CompanionLibrary library(home.paths());
    Json manifest = plumora::testing::minimalManifest(QStringLiteral("heavy"), QStringLiteral("Heavy"));
    manifest["animations"] = parseJson(std::string(R"({"movement": {"walk": [], "run": [], "trot": []},
        "turn": [], "sit": [], "jump": [], "pickup": [], "overlays": [],
        "idle": [{"name": "a", "weight": 1e308, "animation": "A"},
                 {"name": "b", "weight": 1e308, "animation": "B"}]})"));
    plumora::testing::writePack(library.dropInPackFolder() + QStringLiteral("/heavy"), manifest);
    // The bundled packs load beside it where the build's resources are found.
    const auto packs = library.loadPacks();
    const auto heavy = std::find_if(packs.begin(), packs.end(), [](const CompanionPack& pack) {
        return pack.id() == QStringLiteral("heavy");
    });
    ASSERT_NE(heavy, packs.end());

    // One draw for the idle, one for the loop after it: a redraw would run out of script.
    ScriptedRandomSource random{0.25, 0.75};
    CompanionIdleMemory memory(random);
    EXPECT_EQ(memory.idlePlayback(&*heavy, true), (CompanionIdlePlaybackChoice{"A", true, std::nullopt}));
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(IdlePlayback, ASpecialIsFollowedByAnOrdinaryLoopAndCoolsDown)
{
    ScriptedRandomSource random{0.99, 0.0, 0.0, 0.0, 0.99};
    CompanionIdleMemory memory(random);
    const auto pack = idlePack(R"([{"name": "o1", "weight": 1, "animation": "O1"},
                                   {"name": "o2", "weight": 1, "animation": "O2"},
                                   {"name": "x", "weight": 1, "animation": "X", "loops": false}])");
    const auto special = memory.idlePlayback(&pack, true);
    ASSERT_TRUE(special);
    EXPECT_EQ(*special, (CompanionIdlePlaybackChoice{"X", false, QStringLiteral("O1")}));
    EXPECT_TRUE(memory.specialIdleCooldownActive());
    EXPECT_EQ(memory.recentIdleAnimationNames().back(), "O1");

    // The next choice offers the ordinary idles only, and not the loop just queued.
    const auto next = memory.idlePlayback(&pack, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, (CompanionIdlePlaybackChoice{"O2", true, std::nullopt}));
    EXPECT_FALSE(memory.specialIdleCooldownActive());
}

TEST(IdlePlayback, AnOnlySpecialPlaysOnceWithNothingQueued)
{
    ScriptedRandomSource random{0.3};
    CompanionIdleMemory memory(random);
    const auto pack = idlePack(R"([{"name": "x", "weight": 1, "animation": "X", "loops": false}])");
    EXPECT_EQ(memory.idlePlayback(&pack, false), (CompanionIdlePlaybackChoice{"X", false, std::nullopt}));
    EXPECT_TRUE(memory.specialIdleCooldownActive());
}

TEST(IdlePlayback, APackWithoutAnimationsGivesNothingAndClearsTheCooldown)
{
    ScriptedRandomSource random{0.3, 0.3};
    CompanionIdleMemory memory(random);
    const auto special = idlePack(R"([{"name": "x", "weight": 1, "animation": "X", "loops": false}])");
    ASSERT_TRUE(memory.idlePlayback(&special, true));
    const auto bare = semanticTestPack(QStringLiteral("pip"));
    EXPECT_EQ(memory.idlePlayback(&bare, true), std::nullopt);
    EXPECT_EQ(memory.randomIdleAnimationName(&bare, true), std::nullopt);
    EXPECT_FALSE(memory.specialIdleCooldownActive());
}

// A held idle the pack has is every choice, looping, and draws nothing at random; a name the pack
// has no idle of leaves the weighted choice as it was.
TEST(HeldIdle, IsEveryChoiceOfAPackThatHasIt)
{
    const auto pack = idlePack(R"([{"name": "a", "weight": 1, "animation": "pip_idle_A"},
                                   {"name": "b", "weight": 1, "animation": "B"},
                                   {"name": "x", "weight": 1, "animation": "X", "loops": false}])");
    for (const char* held : {"pip_idle_A", "X"}) {
        ScriptedRandomSource random{0.5};
        CompanionIdleMemory memory(random);
        memory.holdToIdle(QString::fromLatin1(held));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(memory.idlePlayback(&pack, true),
                      (CompanionIdlePlaybackChoice{held, true, std::nullopt}));
            EXPECT_EQ(memory.randomIdleAnimationName(&pack, true), held);
        }
        EXPECT_FALSE(memory.specialIdleCooldownActive()) << held;
        EXPECT_EQ(random.remaining(), 1u) << held;
        const auto other = idlePack(R"([{"name": "o", "weight": 1, "animation": "O"}])");
        EXPECT_EQ(memory.randomIdleAnimationName(&other, false), "O") << held;
    }

    // Names are exact: the weighted pick, which draws the first of what is left.
    for (const char* unknown : {"b", "walk", ""}) {
        ScriptedRandomSource random{0, 0, 0};
        CompanionIdleMemory memory(random);
        memory.holdToIdle(QString::fromLatin1(unknown));
        EXPECT_EQ(memory.idlePlayback(&pack, true), (CompanionIdlePlaybackChoice{"B", true, std::nullopt}))
            << unknown;
        EXPECT_LT(random.remaining(), 3u) << unknown;
    }
}

TEST(IdleChoices, NotchLiftDelayIsClamped)
{
    plumora::testing::TableSceneFacts scene;
    scene.clips["long"] = {2.0, {}};
    scene.clips["short"] = {0.05, {}};
    EXPECT_DOUBLE_EQ(CompanionIdleChoices::notchAscentLiftDelay(QStringLiteral("long"), &scene), 1.3);
    EXPECT_DOUBLE_EQ(CompanionIdleChoices::notchAscentLiftDelay(QStringLiteral("short"), &scene), 0.12);
    EXPECT_DOUBLE_EQ(CompanionIdleChoices::notchAscentLiftDelay(QStringLiteral("long"), nullptr), 0.36);
    EXPECT_DOUBLE_EQ(CompanionIdleChoices::notchAscentLiftDelay(std::nullopt, &scene), 0);
}

TEST(IdleChoices, TheGeneratedPacksIdlesAndTurns)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    SeededRandomSource random(3);
    EXPECT_EQ(CompanionIdleChoices::turnAnimationName(&*loaded.pack, random), "zuva_turning_A");
    CompanionIdleMemory memory(random);
    for (int i = 0; i < 10; ++i) {
        const auto playback = memory.idlePlayback(&*loaded.pack, true);
        ASSERT_TRUE(playback);
        // A one-shot stretch is always followed by a looping idle.
        if (!playback->loops) {
            EXPECT_TRUE(playback->queuedLoopAnimationName) << playback->animationName.toStdString();
        }
    }
}

} // namespace
