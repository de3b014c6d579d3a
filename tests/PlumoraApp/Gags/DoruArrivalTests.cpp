#include "PlumoraApp/Gags/DoruArrivalFireFrames.h"
#include "PlumoraApp/Gags/DoruArrivalSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/OverlayLayerPresence.h"

#include <algorithm>

namespace plumora::testing {
namespace {

class DoruArrival : public GagsOnModel
{
protected:
    void SetUp() override
    {
        GagsOnModel::SetUp();
        walkTheFigureOntoTheStage();
        // The selection in the fixture armed a fanfare: let it play out.
        run(DoruArrivalSession::longestStageWait + DoruArrivalSession::fanfareSeconds + 1);
        startedBefore = fanfares();
    }
    DoruArrivalSession& arrival() { return *model->gagsParts().doruArrival; }
    int fanfares()
    {
        int count = 0;
        for (const JournalEntry& entry : readJournal(*diagnostics))
            count += entry.message == QStringLiteral("doru_arrival_fanfare_started");
        return count;
    }
    void choose(const CompanionPack& pack)
    {
        model->companionParts().companionSelection->setSelectedPack(pack, std::nullopt, false);
    }
    // The scene loads on a worker in real time while the virtual clock stands still.
    bool sceneLoaded()
    {
        return settleWorkers(
            [&] { return model->companionParts().companionScene->companionScene() != nullptr; });
    }
    bool fireMounted()
    {
        return registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                      OverlayLayerPlace::root, u"doruArrivalFire");
    }

    int startedBefore = 0;
};

TEST_F(DoruArrival, ChoosingDoruFlashesTheFireOnceTheFigureIsOnStageForThreeAndAHalfSeconds)
{
    ASSERT_EQ(startedBefore, 1) << "the fixture's own selection greeted Doru";
    choose(pebblePack());
    run(1);
    // The fanfare waits while the scene loads, then starts with the figure on the visible stage.
    choose(doruTestPack());
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::awaitingStage);
    ASSERT_TRUE(sceneLoaded());
    ASSERT_TRUE(pumpUntil([&] { return arrival().performing(); }, 1));
    EXPECT_TRUE(fireMounted());
    EXPECT_EQ(arrival().fireVideo().fileName(), QStringLiteral("fire_explosion.mp4"));
    const auto events = readJournal(*diagnostics);
    EXPECT_EQ(events.back().message, QStringLiteral("doru_arrival_fanfare_started"));
    EXPECT_EQ(events.back().metadata.value(QStringLiteral("has_fire")).toString(), QStringLiteral("true"));
    run(DoruArrivalSession::fanfareSeconds - 0.2);
    EXPECT_TRUE(arrival().performing());
    ASSERT_TRUE(runUntil([&] { return !arrival().performing(); }, 0.5));
    EXPECT_FALSE(fireMounted());
    EXPECT_TRUE(arrival().fireVideo().isEmpty());
}

TEST_F(DoruArrival, TwoPicksWithinSixSecondsArmOnceAndASwitchAwayCancels)
{
    choose(pebblePack());
    run(7);
    choose(doruTestPack());
    choose(doruTestPack());
    ASSERT_TRUE(sceneLoaded());
    ASSERT_TRUE(pumpUntil([&] { return arrival().performing(); }, 1));
    run(4);
    EXPECT_EQ(fanfares(), startedBefore + 1);

    // Away and back within six seconds of that arming: the first ends, no second arms.
    choose(pebblePack());
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
    choose(doruTestPack());
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
}

TEST_F(DoruArrival, NoFanfareArmsWhileTheOnboardingRuns)
{
    choose(pebblePack());
    run(7);
    model->onboardingParts().session->setPresentation({.phase = PlumoraOnboardingPhase::radialTour});
    choose(doruTestPack());
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
    choose(pebblePack());
    model->onboardingParts().session->setPresentation({.phase = PlumoraOnboardingPhase::completed});
    choose(doruTestPack());
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::awaitingStage);
}

TEST_F(DoruArrival, AFigureInTheTopPanelLapsesBackToIdleAfterFifteenSeconds)
{
    choose(pebblePack());
    run(7);
    CompanionRuntimeState state = model->companionParts().companionScene->state();
    state.activePlacement = CompanionPlacement::notch;
    model->companionParts().companionScene->setState(state);
    choose(doruTestPack());
    run(DoruArrivalSession::longestStageWait - 0.3);
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::awaitingStage);
    run(0.5);
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
    EXPECT_EQ(fanfares(), startedBefore);
}

TEST_F(DoruArrival, CancelAllEndsTheFanfareAtOnce)
{
    choose(pebblePack());
    run(7);
    choose(doruTestPack());
    ASSERT_TRUE(sceneLoaded());
    ASSERT_TRUE(pumpUntil([&] { return arrival().performing(); }, 1));
    cancelAll();
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
    EXPECT_FALSE(fireMounted());
    run(5);
    EXPECT_EQ(arrival().phase(), DoruArrivalSession::Phase::idle);
}

TEST(DoruArrivalFire, TheOriginalContainerIsPreferredAndTheSiblingsStandIn)
{
    QTemporaryDir pack;
    QDir(pack.path()).mkpath(QStringLiteral("art"));
    EXPECT_EQ(DoruArrivalSession::fireVideoPath(pack.path()), std::nullopt);
    for (const char* name : {"art/fire_explosion.webm", "art/fire_explosion.mov"}) {
        QFile file(pack.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto found = DoruArrivalSession::fireVideoPath(pack.path());
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->endsWith(QLatin1String(name)));
    }
}

TEST(DoruArrivalFire, BlackVanishesAndTheFlamesKeepTheirColour)
{
    QImage frame(3, 1, QImage::Format_RGB32);
    frame.setPixel(0, 0, qRgb(0, 0, 0));
    frame.setPixel(1, 0, qRgb(255, 140, 20));
    frame.setPixel(2, 0, qRgb(40, 60, 100));
    const QImage keyed = DoruArrivalFireFrames::keyedByBrightness(frame);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(keyed.pixel(1, 0), qRgba(255, 140, 20, 255));
    // Premultiplied: a dim blue shows as a faint, translucent blue.
    EXPECT_EQ(qAlpha(keyed.pixel(2, 0)), 100);
}

} // namespace
} // namespace plumora::testing
