// The job chase's pursuer and the giant peek's giant offscreen on the overlay root over the
// production composition with the Doru test pack: each shows only while its gag presents it, where
// its geometry says, and neither takes clicks.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>

namespace plumora::testing {
namespace {

class DoruEdgeGagView : public GagsOnModel
{
protected:
    [[nodiscard]] ::testing::AssertionResult loadOverlay()
    {
        DesktopStageParts& parts = *model->desktopSubsystemParts().stage;
        parts.overlayRoot->setOverlayShouldBeVisible(true);
        return testing::loadOverlayRootOnTheModel(view, *model, {900, 600},
                                                  testing::OverlayRootRows::fromTheModel);
    }
    bool shows(const char* name) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible() && item->width() > 0;
    }

    QmlViewHelper view;
};

TEST_F(DoruEdgeGagView, ThePursuerSlidesOnTheFloorAndTakesNoClicks)
{
    stage().setDesktopCompanionProgress(0.4);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    ASSERT_TRUE(loadOverlay());
    EXPECT_FALSE(shows("doruJobChasePicture"));
    chase().begin(true);
    ASSERT_TRUE(runUntil([&] { return chase().chasing(); }, 8));
    run(1);
    ASSERT_TRUE(view.waitFor([&] { return shows("doruJobChasePicture"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QQuickItem* picture = view.findItem(QStringLiteral("doruJobChasePicture"));
    const QRectF stageRect = model->desktopSubsystemParts().stage->desktopStageState->stageViewport();
    const QRectF expected = chase().chaseFrame(stageRect.size(), 0);
    ASSERT_TRUE(view.waitFor([&] { return std::abs(picture->height() - 0.2 * stageRect.height()) < 0.5; }));
    EXPECT_NEAR(picture->width(), 2 * picture->height(), 0.5) << "the test picture is twice as wide as high";
    EXPECT_NEAR(picture->y() + picture->height(), stageRect.height(), 0.5) << "it stands on the floor";
    // Redrawn on the layer's own cadence: the second that passed moves it in from the right.
    EXPECT_TRUE(view.waitFor([&] { return std::abs(picture->x() - expected.x()) < 0.5; }));
    EXPECT_LT(expected.x(), stageRect.width() - 1);
    EXPECT_FALSE(picture->isEnabled()) << "the pursuer takes no clicks";

    cancelAll();
    EXPECT_TRUE(view.waitFor([&] { return !shows("doruJobChasePicture"); }));
}

TEST_F(DoruEdgeGagView, TheGiantStandsWhereItsGeometrySaysAndTakesNoClicks)
{
    stage().setDesktopCompanionProgress(0.3);
    ASSERT_TRUE(loadOverlay());
    EXPECT_FALSE(shows("doruPeekGiant"));
    peek().begin(true);
    ASSERT_TRUE(runUntil([&] { return peek().mainFigureHidden(); }, 15));
    ASSERT_TRUE(waitUntil([&] { return peek().peeking(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(view.waitFor([&] { return shows("doruPeekGiant"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QQuickItem* giant = view.findItem(QStringLiteral("doruPeekGiant"));
    const DesktopCompanionStageState& state = *model->desktopSubsystemParts().stage->desktopStageState;
    const QRectF expected = peek().giantFrame(state.avatarSize(), state.stageViewport().size());
    EXPECT_NEAR(giant->x(), expected.x(), 0.5);
    EXPECT_NEAR(giant->width(), expected.width(), 0.5);
    EXPECT_GT(giant->x(), state.stageViewport().width() / 2)
        << "the figure left on the left: it peeks from the right";
    EXPECT_FALSE(giant->isEnabled()) << "the giant takes no clicks";
    EXPECT_DOUBLE_EQ(state.companionOpacity(), 0) << "the figure is left out meanwhile";

    cancelAll();
    EXPECT_TRUE(view.waitFor([&] { return !shows("doruPeekGiant"); }));
}

} // namespace
} // namespace plumora::testing
