// The doomscroll swarm offscreen on the overlay root over the production composition with the
// Doru test pack: the layer builds its clones when it shows, they come in one after another and
// take no clicks, and the layer goes with the run.

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>

namespace plumora::testing {
namespace {

class DoomscrollSwarmView : public GagsOnModel
{
protected:
    [[nodiscard]] ::testing::AssertionResult loadOverlay()
    {
        DesktopStageParts& parts = *model->desktopSubsystemParts().stage;
        parts.overlayRoot->setOverlayShouldBeVisible(true);
        return testing::loadOverlayRootOnTheModel(view, *model, {900, 600},
                                                  testing::OverlayRootRows::fromTheModel);
    }
    const QQuickItem* member(int index) const
    {
        return view.findItem(QStringLiteral("doomscrollSwarmMember") + QString::number(index));
    }
    bool shows(int index) const
    {
        const QQuickItem* item = member(index);
        return item && item->isVisible() && item->width() > 0;
    }
    DoomscrollSwarmSession& swarm() { return *model->gagsParts().doomscrollSwarm; }

    QmlViewHelper view;
};

TEST_F(DoomscrollSwarmView, TheClonesComeInOneAfterAnotherAndGoWithTheRun)
{
    walkTheFigureOntoTheStage();
    ASSERT_TRUE(loadOverlay());
    EXPECT_FALSE(member(0));
    swarm().fireSwarm(true, model->desktopAutonomyParts().autonomy->gates());
    ASSERT_TRUE(view.waitFor([&] {
        return view.findItem(QStringLiteral("doomscrollSwarmLayer")) != nullptr;
    })) << "the stage did not mount the swarm's layer";
    ASSERT_TRUE(view.waitFor([&] { return swarm().entrancesStarted(); }, std::chrono::seconds(20)))
        << "the layer never built its clones";
    ASSERT_TRUE(view.waitFor([&] { return shows(0); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_FALSE(shows(7)) << "member 7 comes in last";
    EXPECT_FALSE(member(0)->isEnabled()) << "the clones take no clicks";
    run(3);
    EXPECT_TRUE(view.waitFor([&] { return shows(7); }));
    EXPECT_GT(member(7)->z(), member(0)->z()) << "member 7 is in front";
    run(17);
    EXPECT_FALSE(swarm().swarming());
    EXPECT_TRUE(view.waitFor([&] { return !member(0); })) << "the layer stayed";
}

} // namespace
} // namespace plumora::testing
