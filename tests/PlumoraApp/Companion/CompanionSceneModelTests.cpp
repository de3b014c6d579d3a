#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CompanionSceneModelState : public VirtualClockTest
{
protected:
    CompanionSceneModel model{{.clock = clock, .eventAudio = nullptr}};
};

TEST_F(CompanionSceneModelState, StartsOnTheDesktopWithoutAPackIdleAndNeutral)
{
    EXPECT_FALSE(model.state().selectedPackID.has_value());
    EXPECT_EQ(model.activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(model.activePlacementText(), QStringLiteral("desktop"));
    EXPECT_EQ(model.state().petCount, 0);
    EXPECT_EQ(model.state().lastEmote, QStringLiteral("idle"));
    EXPECT_EQ(model.state().emotion.mood, CompanionEmotionMood::neutral);
    EXPECT_EQ(model.selectedPack(), nullptr);
    EXPECT_EQ(model.companionScene(), nullptr);
    EXPECT_FALSE(model.companionAnimationName().has_value());
    EXPECT_TRUE(model.companionAnimationLoops());
    EXPECT_FALSE(model.companionPlayback().has_value());
    EXPECT_FALSE(model.companionSceneLoadPending());
}

TEST_F(CompanionSceneModelState, EveryAssignmentOfTheRuntimeStatePublishesEvenAnIdenticalOne)
{
    QSignalSpy changed(&model, &CompanionSceneModel::stateChanged);
    model.setState(model.state());
    model.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.activePlacementText(), QStringLiteral("notch"));
}

TEST_F(CompanionSceneModelState, ValuesPublishOnlyWhenTheyChange)
{
    QSignalSpy name(&model, &CompanionSceneModel::companionAnimationNameChanged);
    QSignalSpy loops(&model, &CompanionSceneModel::companionAnimationLoopsChanged);
    QSignalSpy playback(&model, &CompanionSceneModel::companionPlaybackChanged);
    QSignalSpy pending(&model, &CompanionSceneModel::companionSceneLoadPendingChanged);
    QSignalSpy corrupt(&model, &CompanionSceneModel::corruptPackIDsChanged);
    for (int i = 0; i < 2; ++i) {
        model.setCompanionAnimationName(QStringLiteral("idle"));
        model.setCompanionAnimationLoops(false);
        model.setCompanionPlayback(NativeSpinePlayback::single(QStringLiteral("idle"), false));
        model.setCompanionSceneLoadPending(true);
        model.setCorruptPackIDs({QStringLiteral("doru")});
    }
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(loops.count(), 1);
    EXPECT_EQ(playback.count(), 1);
    EXPECT_EQ(pending.count(), 1);
    EXPECT_EQ(corrupt.count(), 1);
    EXPECT_EQ(model.animationNameText(), QStringLiteral("idle"));
}

TEST_F(CompanionSceneModelState, ClearingTheSceneGivesTheViewsNoSceneAndPublishesEachTime)
{
    QSignalSpy scene(&model, &CompanionSceneModel::companionSceneChanged);
    model.setCompanionScene(nullptr);
    model.setCompanionScene(nullptr);
    EXPECT_EQ(scene.count(), 2);
    EXPECT_EQ(model.sceneReference(), nullptr);
    EXPECT_EQ(model.notchSceneReference(), nullptr);
}

} // namespace
} // namespace plumora::testing
