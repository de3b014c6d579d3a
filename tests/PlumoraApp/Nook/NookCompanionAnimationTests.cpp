#include "PlumoraApp/Nook/NookCompanionAnimation.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace NookCompanionAnimation;

CompanionPack packWithID(const char* id)
{
    CompanionPackManifest manifest;
    manifest.id = QString::fromLatin1(id);
    return CompanionPack(manifest, CompanionPackSource::bundled, QUrl());
}

// A scene whose seat maps "zuva" to a clip the policy refuses, with a fall-back and an entry.
PlumoraNookScene seatScene()
{
    PlumoraNookScene scene;
    scene.companionAnchor.animationByCompanionID = {
        {QStringLiteral("zuva"), QStringLiteral("zuva_walk_sit")}};
    scene.companionAnchor.fallbackAnimationName = QStringLiteral("idle_soft");
    scene.companionAnchor.entryAnimationByCompanionID = {
        {QStringLiteral("zuva"), QStringLiteral("zuva_notch_jumping_couch_sitting")}};
    return scene;
}

NativeSpinePlayback baseTracks(std::vector<std::optional<QString>> names)
{
    NativeSpinePlayback playback;
    for (auto& name : names)
        playback.tracks.push_back({.trackIndex = 0, .animationName = std::move(name)});
    return playback;
}

TEST(NookCompanionAnimationBase, EachStageGivesWayOnlyWhenItHasNothing)
{
    const CompanionPack zuva = packWithID("zuva");
    struct Row
    {
        const char* name;
        const CompanionPack* pack;
        QSet<QString> clips;
        std::optional<NativeSpinePlayback> playback;
        std::optional<QString> current;
        std::optional<QString> expected;
    };
    const std::vector<Row> rows{
        {"the seat clip needs only a scene that has it, not the policy",
         &zuva,
         {QStringLiteral("zuva_walk_sit"), QStringLiteral("idle_soft")},
         std::nullopt,
         std::nullopt,
         QStringLiteral("zuva_walk_sit")},
        {"a seat clip the scenes lack is not replaced by the fall-back",
         &zuva,
         {QStringLiteral("idle_soft"), QStringLiteral("notch_idle")},
         baseTracks({QStringLiteral("notch_idle")}),
         std::nullopt,
         QStringLiteral("notch_idle")},
        {"without a pack the fall-back seat is used",
         nullptr,
         {QStringLiteral("idle_soft")},
         std::nullopt,
         std::nullopt,
         QStringLiteral("idle_soft")},
        {"only the first base track is looked at",
         &zuva,
         {QStringLiteral("notch_idle")},
         baseTracks({std::nullopt, QStringLiteral("notch_idle")}),
         std::nullopt,
         std::nullopt},
        {"the current animation when nook-safe",
         &zuva,
         {QStringLiteral("notch_look")},
         std::nullopt,
         QStringLiteral("notch_look"),
         QStringLiteral("notch_look")},
        {"an unsafe current animation gives nothing",
         &zuva,
         {QStringLiteral("notch_walk_run")},
         std::nullopt,
         QStringLiteral("run_fast"),
         std::nullopt},
        {"no skeletal scene: nothing",
         &zuva,
         {},
         baseTracks({QStringLiteral("notch_idle")}),
         QStringLiteral("notch_idle"),
         std::nullopt},
    };
    for (const Row& row : rows) {
        const NookAnimationFacts facts{.selectedPack = row.pack,
                                       .sceneAnimationNames = row.clips,
                                       .companionPlayback = row.playback,
                                       .companionAnimationName = row.current};
        EXPECT_EQ(nookCompanionBaseAnimationName(seatScene(), facts), row.expected) << row.name;
        EXPECT_EQ(nookCompanionBaseAnimationName(seatScene(), facts), row.expected) << row.name << " (again)";
    }
}

TEST(NookCompanionAnimationChoice, OverrideThenPendingEntryThenBase)
{
    const CompanionPack zuva = packWithID("zuva");
    const QSet<QString> clips{QStringLiteral("zuva_walk_sit"),
                              QStringLiteral("zuva_notch_jumping_couch_sitting"),
                              QStringLiteral("notch_reading_loop")};
    struct Row
    {
        const char* name;
        std::optional<NookCompanionAnimationOverride> override;
        bool pendingEntry;
        std::optional<QString> expected;
        bool loops;
    };
    const std::vector<Row> rows{
        {"the override wins over a pending entry",
         NookCompanionAnimationOverride{QStringLiteral("notch_reading_loop"), true}, true,
         QStringLiteral("notch_reading_loop"), true},
        {"an override no scene has is passed over",
         NookCompanionAnimationOverride{QStringLiteral("notch_gone"), true}, true,
         QStringLiteral("zuva_notch_jumping_couch_sitting"), false},
        {"the pending entry plays once", std::nullopt, true,
         QStringLiteral("zuva_notch_jumping_couch_sitting"), false},
        {"otherwise the seat loops", std::nullopt, false, QStringLiteral("zuva_walk_sit"), true},
        {"a one-shot override keeps its flag",
         NookCompanionAnimationOverride{QStringLiteral("notch_reading_loop"), false}, false,
         QStringLiteral("notch_reading_loop"), false},
    };
    for (const Row& row : rows) {
        const NookAnimationFacts facts{.selectedPack = &zuva,
                                       .sceneAnimationNames = clips,
                                       .override = row.override,
                                       .pendingEntryPlayback = row.pendingEntry};
        EXPECT_EQ(nookCompanionAnimationName(seatScene(), facts), row.expected) << row.name;
        EXPECT_EQ(nookCompanionAnimationLoops(seatScene(), facts), row.loops) << row.name;
    }
}

TEST(NookCompanionAnimationChoice, AnEntryThePolicyRefusesIsNoEntry)
{
    const CompanionPack mopwell = packWithID("mopwell");
    const PlumoraNookScene& room = PlumoraNookSceneCatalog::scene(QStringLiteral("snugglets-room"));
    const NookAnimationFacts facts{.selectedPack = &mopwell,
                                   .sceneAnimationNames = {QStringLiteral("mopwell_happy_jump_A"),
                                                           QStringLiteral("mopwell_reading_A_phase2_loop")},
                                   .pendingEntryPlayback = true};
    EXPECT_EQ(nookEntryAnimationName(room, facts), std::nullopt) << "a jump is no notch clip";
    EXPECT_EQ(nookCompanionAnimationName(room, facts), QStringLiteral("mopwell_reading_A_phase2_loop"));
    EXPECT_TRUE(nookCompanionAnimationLoops(room, facts));
}

TEST(NookCompanionAnimationChoice, NothingFitsGivesNoNameAndALoop)
{
    const NookAnimationFacts facts;
    EXPECT_EQ(nookCompanionAnimationName(PlumoraNookScene{}, facts), std::nullopt);
    EXPECT_TRUE(nookCompanionAnimationLoops(PlumoraNookScene{}, facts));
}

} // namespace
} // namespace plumora::testing
