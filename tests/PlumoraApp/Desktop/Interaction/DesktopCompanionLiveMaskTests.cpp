// The pointer surface over a drawn figure answers by the figure's live hit mask, and builds the
// mask of a new frame only for a point on the figure.

#include "../../Rendering/Draw/RenderViewFixtures.h"

#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionItem.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

using namespace plumora;
using namespace plumora::renderviewtest;
using plumora::testing::waitUntil;

namespace {

class CompanionLiveMask : public ::testing::Test
{
protected:
    CompanionLiveMask()
    {
        // The figure's 100 × 100 frame at the window's bottom right, away from where the test's
        // pointer rests (the window's top left); its square covers 125 to 175 of the window.
        fixture.view->setPosition(QPointF(100, 100));
        fixture.view->setSize(QSizeF(100, 100));
        fixture.view->setBuildsLiveHitMask(true);
        source->changesEveryFrame = true;
        fixture.view->setFrameSource(source);
        surface = new DesktopCompanionInteractionItem(fixture.window.contentItem());
        surface->setPosition(QPointF(100, 100));
        surface->setSize(QSizeF(100, 100));
        surface->setRenderView(fixture.view);
        surface->setInteractionEnabled(true);
    }
    void drawFrameAt(double time)
    {
        const int drawn = fixture.view->drawnFrameCount();
        fixture.view->setTimelineTime(time);
        ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() > drawn; }));
    }

    RenderViewWindow fixture;
    std::shared_ptr<ScriptedFrameSource> source = std::make_shared<ScriptedFrameSource>();
    DesktopCompanionInteractionItem* surface = nullptr;
};

TEST_F(CompanionLiveMask, APointerOffTheFigureBuildsNoMask)
{
    for (double time : {1.0, 1.1, 1.2}) {
        drawFrameAt(time);
        EXPECT_FALSE(surface->companionRegionContains(QPointF(50, 50)));
        EXPECT_FALSE(surface->companionRegionContains(QPointF(150, 90)));
    }
    EXPECT_EQ(fixture.view->builtHitMaskCount(), 0u);
}

TEST_F(CompanionLiveMask, APointerOnTheFigureFollowsEachFramesSilhouette)
{
    drawFrameAt(1.0);
    EXPECT_TRUE(surface->companionRegionContains(QPointF(150, 150)));
    EXPECT_FALSE(surface->companionRegionContains(QPointF(110, 110))) << "on the frame, off the figure";

    // Left, bottom, right, top with y up: the square moves to the frame's bottom left.
    source->rectangle = {0.0f, 0.0f, 0.3f, 0.3f};
    drawFrameAt(1.1);
    EXPECT_FALSE(surface->companionRegionContains(QPointF(150, 150)));
    EXPECT_TRUE(surface->companionRegionContains(QPointF(110, 190)));
    EXPECT_EQ(fixture.view->builtHitMaskCount(), 2u);
}

} // namespace
