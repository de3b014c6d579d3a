// The companion layer's figure and shadow places: the items follow the figure until the stage
// holds them, and from then on the figure's view and the shadow's window alone follow each step
// and each breath of the shadow.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionFigurePlacement.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class FigurePlacement : public VirtualClockTest
{
protected:
    FigurePlacement()
    {
        clock.setWallTime(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        stage.setDesktopCompanionProgress(0.3);
        placement.setPosition(stage.positionModel());
        placement.setStageModel(&stage);
        placement.setStageState(&stageState);
        placement.setStageSize(QSizeF(1000, 700));
        placement.setFigureSize(QSizeF(200, 200));
        placement.setShadowSize(QSizeF(118, 22));
        placement.setFigureView(&view);
        placement.setShadowWindow(&shadowWindow);
    }

    // A render tick some time on, as the stage's render clock gives it.
    void renderTickAfter(double seconds)
    {
        advanceSeconds(seconds);
        stageState.renderTick();
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    NativeSpineRenderView view;
    GroundShadowWindow shadowWindow;
    DesktopCompanionFigurePlacement placement;
};

TEST_F(FigurePlacement, TheItemsFollowTheFigureWhileNotHeld)
{
    const QPoint before = placement.itemPlace();
    stage.setDesktopCompanionProgress(0.5);
    EXPECT_NE(placement.itemPlace(), before);
    EXPECT_EQ(placement.itemPlace(), placement.figurePlace());
    EXPECT_EQ(placement.itemShadowRect(), placement.shadowRect());
    EXPECT_EQ(shadowWindow.rect(), placement.shadowRect());
    EXPECT_EQ(view.placeShift(), QPointF());
}

TEST_F(FigurePlacement, HeldItemsStayWhileTheViewAndTheShadowWindowFollowTheWalk)
{
    placement.setHolds(true);
    const QPoint heldAt = placement.itemPlace();
    const QRectF heldShadow = placement.itemShadowRect();
    QSignalSpy itemMoves(&placement, &DesktopCompanionFigurePlacement::itemPlaceChanged);
    QSignalSpy shadowItemMoves(&placement, &DesktopCompanionFigurePlacement::itemShadowRectChanged);
    for (const double progress : {0.31, 0.35, 0.42}) {
        stage.setDesktopCompanionProgress(progress);
        const QPoint walked = placement.figurePlace() - heldAt;
        ASSERT_NE(walked, QPoint());
        EXPECT_EQ(view.placeShift(), QPointF(walked));
        EXPECT_EQ(shadowWindow.rect(), placement.shadowRect());
        EXPECT_NE(shadowWindow.rect(), heldShadow) << "the shadow's window stayed behind";
    }
    EXPECT_EQ(itemMoves.size(), 0) << "a held step moved the overlay's items";
    EXPECT_EQ(shadowItemMoves.size(), 0);

    // Once the hold ends the items stand where the figure is, and the view needs no shift.
    placement.setHolds(false);
    EXPECT_EQ(placement.itemPlace(), placement.figurePlace());
    EXPECT_EQ(placement.itemShadowRect(), placement.shadowRect());
    EXPECT_EQ(view.placeShift(), QPointF());
}

TEST_F(FigurePlacement, TheShadowBreathesByTheRenderTimeOnlyWhileTheFigureWalksOrTurns)
{
    placement.setHolds(true);
    QSignalSpy shadowMoves(&shadowWindow, &GroundShadowWindow::rectChanged);
    for (int tick = 0; tick < 10; ++tick)
        renderTickAfter(0.05);
    EXPECT_EQ(shadowMoves.size(), 0) << "a standing figure's shadow followed the render time";

    for (const auto motion :
         {&DesktopStageModel::setDesktopIsWalking, &DesktopStageModel::setDesktopIsTurning}) {
        (stage.*motion)(true);
        const QSizeF first = shadowWindow.rect().size();
        bool breathed = false;
        for (int tick = 0; tick < 10 && !breathed; ++tick) {
            renderTickAfter(0.05);
            breathed = shadowWindow.rect().size() != first;
        }
        EXPECT_TRUE(breathed) << "the shadow did not breathe";
        EXPECT_EQ(placement.itemShadowRect().size(), QSizeF(118, 22)) << "the held shadow item breathed";
        (stage.*motion)(false);
    }
}

} // namespace
} // namespace plumora::testing
