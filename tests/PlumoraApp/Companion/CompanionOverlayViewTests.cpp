#include "CompanionTestPacks.h"
#include "OverlayCompanionFixture.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/StandInOverlayFeature.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

::testing::AssertionResult loadOverlayRoot(QmlViewHelper& view, const DesktopOverlayParts& parts, QSize size)
{
    return view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                     {{QStringLiteral("parts"), QVariant::fromValue(parts)}}, size);
}

// The overlay's stage draws whatever companion the model selected, as soon as its scene is in.
TEST(CompanionOnTheOverlay, ShowsTheSelectedCompanionsSceneAndIdle)
{
    OverlayCompanion companion;
    auto& [clock, imageCache, random, defaults, scene, playback, access, userState, overlayRelay, chat,
           selection] = companion;

    QmlViewHelper view;
    ASSERT_TRUE(loadOverlayRoot(view, DesktopOverlayParts{.companionStage = &scene}, {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QQuickItem* avatar = view.findItem(QStringLiteral("desktopCompanion"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_FALSE(avatar->isVisible()) << "no companion before a pack is chosen";

    selection.selectInitialPack(selection.applyLoadedPacks({pebblePack()}));
    const auto renderView = [&] { return avatar->property("renderView").value<NativeSpineCompanionView*>(); };
    ASSERT_TRUE(view.waitFor([&] { return avatar->isVisible() && renderView() != nullptr; }));
    const NativeSpineCompanionView* figure = renderView();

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
    ASSERT_TRUE(loadOverlayRoot(view, DesktopOverlayParts{.companionPosition = &position}, {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QQuickItem* figure = view.findItem(QStringLiteral("desktopCompanion"));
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

// The overlay root's rows come from the slot table: the stage row draws the figure at its
// progress and lift, with its ground shadow on the floor below it, and goes with its row.
TEST(CompanionOnTheOverlay, TheStageRowDrawsTheFigureWithItsShadowUnderItsFeet)
{
    OverlayCompanion companion;
    auto& [clock, imageCache, random, defaults, scene, playback, access, userState, overlayRelay, chat,
           selection] = companion;
    selection.selectInitialPack(selection.applyLoadedPacks({pebblePack()}));
    DesktopCompanionPositionModel position;
    position.update(0.3, 40, DesktopCompanionFacing::left);
    OverlayRootState rootState;
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    rootState.setFacts(facts);

    QmlViewHelper view;
    ASSERT_TRUE(loadOverlayRoot(view,
                                DesktopOverlayParts{.companionStage = &scene,
                                                    .companionPosition = &position,
                                                    .rootState = &rootState},
                                {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QQuickItem* figure = view.findItem(QStringLiteral("desktopCompanion"));
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return figure->isVisible(); }));

    const QString packID = scene.property("selectedPackID").toString();
    ASSERT_FALSE(packID.isEmpty());
    const QSizeF stage(800, 600);
    const QSizeF size(figure->width(), figure->height());
    const double turn = position.turnCorrection(false, packID);
    const QPointF origin = position.figureOrigin(stage, size, 0.3, 40, packID);
    EXPECT_EQ(figure->x(), std::round(origin.x() + turn));
    EXPECT_EQ(figure->y(), std::round(origin.y()));

    auto* shadow = view.findItem(QStringLiteral("companionGroundShadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isVisible());
    const QRectF drawn = shadow->mapRectToScene(QRectF(0, 0, shadow->width(), shadow->height()));
    // The resting shadow is its full size, centred under the figure on what it stands on.
    EXPECT_EQ(drawn.size(), QSizeF(118, 22));
    EXPECT_NEAR(drawn.center().x(), origin.x() + turn + size.width() / 2, 1e-6);
    EXPECT_NEAR(drawn.center().y(), 600 - 40 - 0.32 * 22, 1e-6);
    const QColor middle = view.pixel(drawn.center().toPoint());
    EXPECT_LT(middle.red(), 230) << "the shadow darkens the floor under the figure";
    EXPECT_EQ(view.pixel({5, 590}), QColor(Qt::white)) << "the rest of the floor stays clear";

    // Standing lower, the figure takes its shadow along.
    position.setLift(0);
    EXPECT_EQ(figure->y(), std::round(position.figureOrigin(stage, size, 0.3, 0, packID).y()));
    EXPECT_NEAR(shadow->mapRectToScene(QRectF(0, 0, shadow->width(), shadow->height())).center().y(),
                600 - 0.32 * 22, 1e-6);

    // The stage row goes when the root state unmounts it, and comes back with a fresh figure.
    auto* stageRow = view.findItem(QStringLiteral("overlayRow_desktopStage"));
    ASSERT_NE(stageRow, nullptr);
    EXPECT_EQ(stageRow->z(), 0);
    rootState.setOverlayShouldBeVisible(false);
    EXPECT_FALSE(stageRow->isVisible());
    EXPECT_EQ(view.findItem(QStringLiteral("desktopCompanion")), nullptr);
    rootState.setOverlayShouldBeVisible(true);
    EXPECT_NE(view.findItem(QStringLiteral("desktopCompanion")), nullptr);
}

// Every row of the table is a slot in z-order; a feature's child is filled by its file only while
// it is mounted.
TEST(CompanionOnTheOverlay, RowsStackByTheTablesZIndexAndStayEmptyUntilFilled)
{
    OverlayLayerRegistry layers;
    StandInOverlayFeature shown;
    StandInOverlayFeature waiting;
    shown.setPresent(true);
    const auto addChild = [&](const char* name, const char* listNumber, double z, OverlayLayerHits hits,
                              StandInOverlayFeature& feature) {
        layers.add({.place = OverlayLayerPlace::root,
                    .name = QString::fromLatin1(name),
                    .listNumber = QString::fromLatin1(listNumber),
                    .zIndex = z,
                    .hits = hits,
                    .file = fixtureUrl("qml/Shell/FadingChildFixture.qml").toString(),
                    .model = &feature,
                    .fades = true},
                   feature, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    };
    addChild("shown", "11", 20, OverlayLayerHits::off, shown);
    addChild("waiting", "3", 8, OverlayLayerHits::own, waiting);
    OverlayRootState rootState{nullptr, &layers};
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    rootState.setFacts(facts);
    QmlViewHelper view;
    ASSERT_TRUE(loadOverlayRoot(view, DesktopOverlayParts{.rootState = &rootState}, {400, 300}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QVariantList table = rootState.slotTable();
    ASSERT_EQ(table.size(), 3);
    for (const QVariant& entry : table) {
        const QVariantMap row = entry.toMap();
        auto* item = view.findItem(QStringLiteral("overlayRow_") + row.value("slot").toString());
        ASSERT_NE(item, nullptr) << row.value("slot").toString().toStdString();
        EXPECT_EQ(item->z(), row.value("z").toDouble());
        EXPECT_EQ(item->isEnabled(), row.value("hits").toString() != "off");
    }
    auto* shownRow = view.findItem(QStringLiteral("overlayRow_shown"));
    EXPECT_TRUE(shownRow->isVisible());
    EXPECT_FALSE(view.findItem(QStringLiteral("overlayRow_waiting"))->isVisible());
    ASSERT_EQ(shownRow->childItems().size(), 1);
    // The mounted child's row is filled by its file; the other's stays empty.
    ASSERT_EQ(view.findItems(QStringLiteral("fadingChild")).size(), 1);
    EXPECT_EQ(view.findItem(QStringLiteral("fadingChild"))->property("model").value<QObject*>(), &shown);
    EXPECT_TRUE(
        view.findItem(QStringLiteral("overlayRow_waiting"))->childItems().front()->childItems().isEmpty());
}

// A registered child that asks for the keys (as the selector island does) is made each time its
// row mounts, has the overlay's keys, and goes when it unmounts.
TEST(CompanionOnTheOverlay, AChildThatAsksForTheKeysIsMadeEachTimeItsRowMountsAndHasThem)
{
    OverlayLayerRegistry layers;
    StandInOverlayFeature island;
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("island"),
                .listNumber = QStringLiteral("4"),
                .zIndex = 16,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("islands"),
                .file = fixtureUrl("qml/Shell/KeyboardChildFixture.qml").toString(),
                .model = &island,
                .takesKeyboard = true},
               island, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    OverlayRootState rootState{nullptr, &layers};
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    rootState.setFacts(facts);
    QmlViewHelper view;
    ASSERT_TRUE(loadOverlayRoot(view, DesktopOverlayParts{.rootState = &rootState}, {400, 300}));
    const auto child = [&] { return view.findItem(QStringLiteral("keyboardChild")); };
    EXPECT_EQ(child(), nullptr);
    view.window()->requestActivate();
    for (int mount = 1; mount <= 2; ++mount) {
        SCOPED_TRACE(mount);
        island.setPresent(true);
        ASSERT_TRUE(view.waitFor([&] { return child() != nullptr && child()->isVisible(); }));
        EXPECT_EQ(child()->property("model").value<QObject*>(), &island);
        EXPECT_TRUE(view.waitFor([&] { return child()->hasActiveFocus(); }))
            << "the child takes the overlay's keys";
        island.setPresent(false);
        EXPECT_TRUE(view.waitFor([&] { return child() == nullptr; }));
    }
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
