#include "CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace plumora::testing
