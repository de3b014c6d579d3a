#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Interaction/CompanionClickThroughFixture.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QmlViewHelper.h"

#include <QAccessible>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A Sim pointer script over the overlay on the real model and the virtual clock.
class CompanionClickThrough : public CompanionClickThroughFixture
{
protected:
    void SetUp() override
    {
        pointer = dynamic_cast<SimPointerSource*>(platform.pointer.get());
        ASSERT_NE(pointer, nullptr);
        makeOverlay(hints, *pointer);
        ASSERT_TRUE(waitUntil([&] { return overlay->window().isExposed(); }));
        ASSERT_NE(companion(), nullptr);
        ASSERT_TRUE(companion()->hitRegion().silhouetteMask) << "the preview gives the silhouette";
    }
    bool takes(QPoint point) const { return hints.takesClickAt(overlay->window(), point); }

    SimWindowManagerHints hints;
    SimPointerSource* pointer = nullptr;
};

TEST_F(CompanionClickThrough, HoveringTheSilhouetteTakesClicksWithinOneTickAndLeavingItLetsThemThrough)
{
    EXPECT_FALSE(takes(kOnSilhouette)) << "nothing is taken before the pointer comes";
    pointer->moveTo(kOnSilhouette);
    tick();
    EXPECT_TRUE(takes(kOnSilhouette));

    pointer->moveTo(kOnNothing);
    tick();
    EXPECT_FALSE(takes(kOnSilhouette));
    EXPECT_FALSE(takes(kOnNothing));
}

TEST_F(CompanionClickThrough, AFrameCornerOutsideTheSilhouetteLetsClicksThrough)
{
    pointer->moveTo(kFrameCornerOffSilhouette);
    tick();
    EXPECT_FALSE(takes(kFrameCornerOffSilhouette));
    EXPECT_FALSE(takes(kOnSilhouette));
}

TEST_F(CompanionClickThrough, InteractiveSurfacesTakeClicksWhereverThePointerIs)
{
    pointer->moveTo(kOnNothing);
    tick();
    EXPECT_TRUE(takes(kOnButton));
}

TEST_F(CompanionClickThrough, AHiddenCompanionNeverTakesClicks)
{
    companion()->setVisible(false);
    pointer->moveTo(kOnSilhouette);
    tick();
    EXPECT_FALSE(takes(kOnSilhouette));
}

TEST_F(CompanionClickThrough, AHeldButtonElsewhereDoesNotTakeTheScreen)
{
    pointer->moveTo(kOnNothing);
    pointer->setPressedButtons(Qt::LeftButton);
    tick();
    EXPECT_FALSE(takes(kOnNothing));
    EXPECT_FALSE(takes(kOnSilhouette));
}

TEST_F(CompanionClickThrough, APointerOffTheOverlayLeavesTheCompanionPassingClicks)
{
    pointer->moveTo(kOnSilhouette);
    tick();
    pointer->moveTo(QPoint(900, 700));
    tick();
    EXPECT_FALSE(takes(kOnSilhouette));
}

// Each move is read as it comes, so a click right after a move onto the figure is the figure's; a
// resting pointer wakes nothing.
TEST_F(CompanionClickThrough, AMoveOntoTheFigureTakesItsClicksBeforeTheNextTick)
{
    pointer->moveTo(kOnNothing);
    pointer->moveTo(QPoint(150, 150));
    pointer->moveTo(kOnSilhouette);
    EXPECT_TRUE(takes(kOnSilhouette)) << "a click right after the move falls through the figure";
    pointer->moveTo(kOnNothing);
    EXPECT_FALSE(takes(kOnSilhouette)) << "a click right after the move off the figure is taken";
    tick();
    EXPECT_FALSE(tracker->isPolling());
}

// The figure walking under a resting pointer takes the clicks there with the frame that shows it
// there, and walking on lets them through again; the pointer never moves.
TEST_F(CompanionClickThrough, TheFigureWalkingUnderARestingPointerTakesItsClicks)
{
    QQuickItem* frame = overlayRoot()->findChild<QQuickItem*>(QStringLiteral("figureFrame"));
    ASSERT_NE(frame, nullptr);
    pointer->moveTo(kOnNothing);
    tick();
    tick();
    ASSERT_FALSE(tracker->isPolling());
    EXPECT_FALSE(takes(kOnNothing));

    // The disc's middle comes to rest under the pointer.
    frame->setX(frame->x() - (kOnSilhouette.x() - kOnNothing.x()));
    ASSERT_TRUE(waitUntil([&] { return takes(kOnNothing); }));
    EXPECT_FALSE(tracker->isPolling()) << "the frame was read, the pointer not polled";

    frame->setX(100);
    ASSERT_TRUE(waitUntil([&] { return !takes(kOnNothing); }));
}

// The silhouette can change while nothing moves and no frame is drawn (the whole frame takes
// clicks, the figure stops taking presses): a resting pointer that now lies on it, or off it, is
// read again.
TEST_F(CompanionClickThrough, TheSilhouetteChangingUnderARestingPointerIsReadAgain)
{
    pointer->moveTo(kFrameCornerOffSilhouette);
    tick();
    tick();
    ASSERT_FALSE(tracker->isPolling());
    ASSERT_FALSE(takes(kFrameCornerOffSilhouette));

    companion()->setAcceptsFullBounds(true);
    EXPECT_TRUE(waitUntil([&] { return takes(kFrameCornerOffSilhouette); }))
        << "the whole frame takes clicks, but not where the pointer rests";

    companion()->setInteractionEnabled(false);
    EXPECT_TRUE(waitUntil([&] { return !takes(kFrameCornerOffSilhouette); }))
        << "a figure that takes no press keeps the pointer it rests under";
    EXPECT_FALSE(tracker->isPolling());
}

// Where the platform cannot report moves, the tracker polls: the region still follows.
TEST_F(CompanionClickThrough, APointerWithoutMotionReportsIsPolled)
{
    pointer->setReportsMotion(false);
    tracker->setActive(false);
    tracker->setActive(true);
    EXPECT_TRUE(tracker->isPolling());
    pointer->moveTo(kOnSilhouette);
    tick();
    EXPECT_TRUE(takes(kOnSilhouette));
    pointer->moveTo(kOnNothing);
    tick();
    EXPECT_FALSE(takes(kOnSilhouette));
    EXPECT_TRUE(tracker->isPolling());
}

TEST_F(CompanionClickThrough, AStoppedTrackerLeavesTheRegionAsItWasLast)
{
    pointer->moveTo(kOnSilhouette);
    tick();
    tracker->setActive(false);
    pointer->moveTo(kOnNothing);
    tick();
    EXPECT_TRUE(takes(kOnSilhouette));
    tracker->setActive(true);
    tick();
    EXPECT_FALSE(takes(kOnSilhouette));
}

TEST_F(CompanionClickThrough, PressesOnTheSilhouetteReachTheControllerAndCornersDoNot)
{
    int taps = 0;
    QObject::connect(model->desktopInteractionParts().desktopInteraction.get(),
                     &DesktopInteractionController::desktopCompanionPrimaryTapped, [&taps] { ++taps; });
    QTest::mouseClick(&overlay->window(), Qt::LeftButton, {}, kOnSilhouette);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(overlayRoot()->property("backgroundPresses").toInt(), 0);
    QTest::mouseClick(&overlay->window(), Qt::LeftButton, {}, kFrameCornerOffSilhouette);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(overlayRoot()->property("backgroundPresses").toInt(), 1) << "the corner is not the companion's";
}

TEST_F(CompanionClickThrough, DraggingTheSilhouettePicksTheCompanionUp)
{
    QTest::mousePress(&overlay->window(), Qt::LeftButton, {}, kOnSilhouette);
    clock.advance(seconds(0.01));
    QTest::mouseMove(&overlay->window(), kOnSilhouette + QPoint(20, -10));
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopIsDragging());
    clock.advance(seconds(0.01));
    QTest::mouseRelease(&overlay->window(), Qt::LeftButton, {}, kOnSilhouette + QPoint(20, -10));
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopIsDragging());
}

TEST_F(CompanionClickThrough, TheFigureGoingAwayMidDragPutsItDown)
{
    QTest::mousePress(&overlay->window(), Qt::LeftButton, {}, kOnSilhouette);
    clock.advance(seconds(0.01));
    QTest::mouseMove(&overlay->window(), kOnSilhouette + QPoint(0, -30));
    ASSERT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopIsDragging());
    delete companion();
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopIsDragging());
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionLift(), 0);
}

// The overlay root puts the pointer surface over the figure when it is handed the controller.
TEST_F(CompanionClickThrough, TheOverlayRootLaysThePointerSurfaceOverTheFigure)
{
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.setPacks({pebblePack()});
    scene.setSelectedPack(pebblePack());
    QmlViewHelper view;
    ASSERT_TRUE(
        view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                  {{QStringLiteral("parts"),
                    QVariant::fromValue(DesktopOverlayParts{
                        .companionStage = model->companionParts().companionScene.get(),
                        .stageModel = model->desktopSubsystemParts().stage->desktopStage.get(),
                        .stageState = model->desktopSubsystemParts().stage->desktopStageState.get(),
                        .desktopInteraction = model->desktopInteractionParts().desktopInteraction.get()})}},
                  {800, 600}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    auto* surface =
        view.findItem<DesktopCompanionInteractionItem>(QStringLiteral("desktopCompanionInteraction"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->controller(), model->desktopInteractionParts().desktopInteraction.get());
    EXPECT_EQ(surface->renderView(),
              view.property(QStringLiteral("desktopCompanion"), "renderView").value<QQuickItem*>());
    EXPECT_EQ(surface->stage(), view.findItem<QQuickItem>(QStringLiteral("desktopStageCompanion")));
    auto* frame = view.findItem<QQuickItem>(QStringLiteral("desktopCompanionFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(surface->size(), frame->size());

    // A screen reader meets the companion by its name and presses it as a click does.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(surface);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name),
              model->companionParts().companionScene->selectedPackDisplayName());
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    int taps = 0;
    QObject::connect(model->desktopInteractionParts().desktopInteraction.get(),
                     &DesktopInteractionController::desktopCompanionPrimaryTapped, [&taps] { ++taps; });
    ASSERT_TRUE(surface->interactionEnabled());
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1) << "the screen reader's press did not reach the companion";
}

// The platform's drag finds its target where the overlay takes pointer input: while one of our
// tiles is dragged the figure's whole frame takes it, wherever the pointer is, and once the drag
// ends only the silhouette under the pointer does again.
TEST_F(CompanionClickThrough, WhileATileIsDraggedTheFiguresFrameTakesThePointer)
{
    SimWindowManagerHints rootHints;
    OverlayWindowController root({.engine = engine,
                                  .clock = clock,
                                  .windowManager = rootHints,
                                  .frame = QRect(0, 0, 800, 600),
                                  .root = QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml"))});
    ASSERT_TRUE(root.window().isRootLoaded());
    ASSERT_TRUE(root.window().rootObject()->setProperty(
        "parts", QVariant::fromValue(DesktopOverlayParts{
                     .companionStage = model->companionParts().companionScene.get(),
                     .stageModel = model->desktopSubsystemParts().stage->desktopStage.get(),
                     .stageState = model->desktopSubsystemParts().stage->desktopStageState.get(),
                     .desktopInteraction = model->desktopInteractionParts().desktopInteraction.get()})));
    root.orderFront();
    // Layer slots make their items in the visual tree, not as children of the root object.
    const std::function<QQuickItem*(QQuickItem*)> findFrame = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == QLatin1String("desktopCompanionFrame"))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findFrame(child))
                return found;
        return nullptr;
    };
    QQuickItem* frame = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        frame = findFrame(root.window().contentItem());
        return frame && frame->isVisible() && frame->width() > 0;
    }));
    const QRect onFrame = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).toRect();
    const auto takes = [&](QPoint point) { return rootHints.takesClickAt(root.window(), point); };
    ASSERT_FALSE(takes(onFrame.center())) << "no pointer over the figure, no clicks taken";

    model->desktopSubsystemParts().stage->desktopStageState->setAccessoryDragInProgress(true);
    for (const QPoint point : {onFrame.center(), onFrame.topLeft() + QPoint(2, 2), onFrame.bottomRight()})
        EXPECT_TRUE(takes(point)) << "the frame does not take the drag at " << point.x() << "," << point.y();
    EXPECT_FALSE(takes(onFrame.topLeft() - QPoint(4, 4))) << "beside the frame clicks still pass";

    model->desktopSubsystemParts().stage->desktopStageState->setAccessoryDragInProgress(false);
    EXPECT_FALSE(takes(onFrame.center())) << "the frame still takes the pointer after the drag";
}

} // namespace
} // namespace plumora::testing
