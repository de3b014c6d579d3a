// The party lights and the arrival's fire offscreen on the overlay root over the production
// composition with the Doru test pack: each shows only while its gag performs, and neither takes
// clicks.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>

namespace plumora::testing {
namespace {

class PartyAndArrivalView : public GagsOnModel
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
        return item && item->isVisible() && item->width() > 0 && item->opacity() > 0;
    }

    QmlViewHelper view;
};

TEST_F(PartyAndArrivalView, ThePartyLightsShowWhileDoruDancesAndTakeNoClicks)
{
    static_cast<SimSpeechAudioPlayer&>(*platform.speechPlayer).setClipLength(seconds(10));
    ASSERT_TRUE(loadOverlay());
    EXPECT_FALSE(shows("partyLights"));
    model->gagsParts().brainrotMusic->begin(true);
    run(1);
    ASSERT_TRUE(view.waitFor([&] { return shows("partyLights"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(shows("partyLightsLeftBeam"));
    const QQuickItem* lights = view.findItem(QStringLiteral("partyLights"));
    EXPECT_FALSE(lights->isEnabled()) << "the lights take no clicks";
    // Gone after eight seconds although the song plays on.
    run(7.2);
    EXPECT_TRUE(view.waitFor([&] { return !shows("partyLights"); }));
    EXPECT_TRUE(model->gagsParts().brainrotMusic->performing());
}

TEST_F(PartyAndArrivalView, TheFireFillsTheOverlayWhileTheFanfarePerforms)
{
    walkTheFigureOntoTheStage();
    ASSERT_TRUE(loadOverlay());
    model->companionParts().companionSelection->setSelectedPack(pebblePack(), std::nullopt, false);
    run(7);
    model->companionParts().companionSelection->setSelectedPack(doruTestPack(), std::nullopt, false);
    ASSERT_TRUE(
        settleWorkers([&] { return model->companionParts().companionScene->companionScene() != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return model->gagsParts().doruArrival->performing(); }, 12));
    ASSERT_TRUE(view.waitFor([&] { return shows("doruArrivalFireVideo"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QQuickItem* fire = view.findItem(QStringLiteral("doruArrivalFire"));
    EXPECT_FALSE(fire->isEnabled()) << "the fire takes no clicks";
    EXPECT_NEAR(fire->width(), 900, 0.5);
    run(4);
    EXPECT_TRUE(view.waitFor([&] { return !shows("doruArrivalFireVideo"); }));
}

} // namespace
} // namespace plumora::testing
