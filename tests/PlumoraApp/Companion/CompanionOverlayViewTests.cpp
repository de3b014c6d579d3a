#include "CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

// The overlay's stage draws whatever companion the model selected, as soon as its scene is in.
TEST(CompanionOnTheOverlay, ShowsTheSelectedCompanionsSceneAndIdle)
{
    VirtualClock clock;
    SeededRandomSource random(5);
    auto defaults = UserDefaults::inMemory();
    CompanionSceneModel scene(clock, nullptr);
    CompanionPlaybackModel playback(scene, clock, random);
    CompanionPackSelection selection(scene, playback, clock, *defaults, CompanionAvailabilityPolicy{},
                                     std::make_unique<SpineCompanionSceneLoading>(nullptr));

    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                          {{QStringLiteral("companionStage"), QVariant::fromValue<QObject*>(&scene)}},
                          {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    auto* figure = view.findItem<NativeSpineCompanionView>(QStringLiteral("desktopCompanion"));
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(figure->isVisible());

    selection.selectInitialPack(selection.applyLoadedPacks({pebblePack()}));
    ASSERT_TRUE(view.waitFor([&] { return figure->isVisible(); }));

    EXPECT_EQ(figure->scene(), scene.companionScene());
    EXPECT_EQ(figure->lastUpdate().animationName, scene.companionAnimationName());
    EXPECT_EQ(figure->host(), static_cast<NativeSpineCompanionViewHost*>(&scene));
}

// The figure stands where the stage's position says, and follows every move and lift.
TEST(CompanionOnTheOverlay, StandsWhereTheStagePositionSays)
{
    DesktopCompanionPositionModel position;
    position.setProgress(0.5);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                          {{QStringLiteral("companionPosition"), QVariant::fromValue<QObject*>(&position)}},
                          {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    auto* figure = view.findItem<NativeSpineCompanionView>(QStringLiteral("desktopCompanion"));
    ASSERT_NE(figure, nullptr);

    const QSizeF stage(800, 600);
    const QSizeF size(figure->width(), figure->height());
    const auto expectAt = [&](double progress, double lift) {
        EXPECT_EQ(figure->x(), std::round(DesktopStageMath::originX(progress, stage, size)));
        EXPECT_EQ(figure->y(), std::round(DesktopStageMath::avatarOriginY(stage, size, lift, std::nullopt)));
    };
    expectAt(0.5, 0);
    position.setProgress(1.0);
    position.setLift(30);
    expectAt(1.0, 30);
}

} // namespace
} // namespace plumora::testing
