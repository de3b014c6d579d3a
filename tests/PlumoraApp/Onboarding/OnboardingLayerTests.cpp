// The onboarding's sky and falling leaf on the production composition, the virtual clock and the
// Sim platform: both follow the session, keep time from their own start, tick only while they
// show and motion is allowed, and the riders made off the main thread only land in the sky that
// asked for them. The stage mounts each layer from the session's state.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/Layers/AutumnLeafSpriteCache.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Values/OnboardingAutumnLeafGeometry.h"
#include "PlumoraApp/Onboarding/Values/OnboardingCloudCastGeometry.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Sky = OnboardingCloudCastGeometry;
namespace Leaf = OnboardingAutumnLeafGeometry;

using std::chrono::milliseconds;

class OnboardingLayers : public CompanionSpeechOnTheModel
{
protected:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        stageState().setContainerSize(QSizeF(1440, 900));
    }

    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingCloudCastLayer& sky() { return *model->onboardingParts().cloudCast; }
    OnboardingAutumnLeafLayer& leaf() { return *model->onboardingParts().autumnLeaf; }
    OnboardingLayerClock& ticks() { return *model->onboardingParts().layerClock; }
    DesktopCompanionStageState& stageState()
    {
        return *model->desktopSubsystemParts().stage->desktopStageState;
    }
    QSizeF stageSize() { return stageState().stageViewport().size(); }
    const OnboardingSkyItem& row(std::size_t index) { return sky().items()->items().at(index); }
    bool mounted(const char* slot) { return stageState().mountedLayers().contains(QLatin1String(slot)); }
    // Moves time on by whole frames of the layers, so the last frame is drawn for the time now.
    void advanceFrames(int frames) { clock.advance(OnboardingLayerClock::interval * frames); }
};

// Rows: four decor clouds, the hero cloud, five cast clouds, six streaks, four specks.
constexpr std::size_t kFirstCast = 5;
constexpr std::size_t kFirstStreak = 10;

TEST_F(OnboardingLayers, TheSkyKeepsItsStartWhileShownAndStartsAfreshWhenShownAgain)
{
    EXPECT_FALSE(sky().shown());
    EXPECT_TRUE(sky().items()->items().empty());
    session().setCloudsVisible(true);
    ASSERT_TRUE(sky().shown());
    ASSERT_EQ(sky().items()->items().size(), 20u);

    advanceFrames(60);
    EXPECT_NEAR(sky().elapsed(), 2.0, 0.002);
    const Sky::CloudFrame expected =
        Sky::decorCloud(Sky::decorClouds()[0], stageSize(), sky().elapsed(), 0, false);
    EXPECT_NEAR(row(0).x, expected.centre.x(), 1e-6);
    EXPECT_NEAR(row(0).y, expected.centre.y(), 1e-6);

    // A write that keeps the clouds up is no new sky.
    session().setCloudOpacity(0.7);
    session().setCloudsVisible(true);
    EXPECT_NEAR(sky().elapsed(), 2.0, 0.002);

    session().setCloudsVisible(false);
    EXPECT_TRUE(sky().items()->items().empty());
    session().setCloudsVisible(true);
    EXPECT_NEAR(sky().elapsed(), 0, 1e-9);
    EXPECT_NEAR(row(kFirstCast).x, -0.1 * stageSize().width(), 1e-6) << "cast 0 starts over";
}

TEST_F(OnboardingLayers, TheHerosFallLiftsTheCloudsAndAGustBlowsForOneSecond)
{
    session().setCloudsVisible(true);
    advanceFrames(15);
    session().setHeroCloudFellAt(clock.now());
    session().setWindGustAt(clock.now());
    EXPECT_TRUE(row(kFirstStreak).shown);
    EXPECT_EQ(row(kFirstStreak).opacity, 0) << "a gust starts faded out";
    advanceFrames(15);
    const double height = stageSize().height();
    const Sky::CloudFrame unlifted = Sky::castCloud(Sky::cast()[0], stageSize(), sky().elapsed(), 0, false);
    EXPECT_NEAR(unlifted.centre.y() - row(kFirstCast).y, 0.4 * height, 0.01 * height);
    EXPECT_TRUE(row(kFirstStreak).shown);
    EXPECT_NEAR(row(kFirstStreak).opacity, 0.70, 1e-6) << "at full strength half-way";
    advanceFrames(33);
    EXPECT_FALSE(row(kFirstStreak).shown) << "the gust is over";
    EXPECT_NEAR(Sky::castCloud(Sky::cast()[0], stageSize(), sky().elapsed(), 0, false).centre.y() -
                    row(kFirstCast).y,
                1.6 * height, 1e-6);
}

TEST_F(OnboardingLayers, TheHeroCloudSitsUnderTheArrivingCompanionsFeet)
{
    session().setCloudsVisible(true);
    const std::optional<QPointF> anchor = sky().heroAnchor();
    ASSERT_TRUE(anchor);
    EXPECT_NEAR(anchor->x(), stageState().figureOrigin().x() + stageState().avatarSize().width() / 2, 1e-6);
    const OnboardingSkyItem& hero = row(4);
    EXPECT_NEAR(hero.x, anchor->x(), 1e-6);
    EXPECT_EQ(hero.z, Sky::heroZ);
    // The perch's height moves the anchor with it.
    session().setCloudPerchLift(300);
    EXPECT_NEAR(sky().heroAnchor()->y() - anchor->y(), 130, 1e-6);
}

TEST_F(OnboardingLayers, TicksRunOnlyWhileALayerShowsAndMotionIsAllowed)
{
    EXPECT_FALSE(ticks().isRunning());
    session().setCloudsVisible(true);
    EXPECT_TRUE(ticks().isRunning());
    const double before = row(0).x;
    clock.advance(milliseconds(100));
    EXPECT_NE(row(0).x, before) << "the frame moved on its own";

    sim.accessibility->setReduceMotion(true);
    EXPECT_FALSE(ticks().isRunning());
    EXPECT_FALSE(sky().ridersAnimate());
    EXPECT_NEAR(row(0).x, 0.125 * stageSize().width(), 1e-6) << "decor slot under reduced motion";
    EXPECT_NEAR(row(kFirstCast).x, 0.1 * stageSize().width(), 1e-6) << "cast slot under reduced motion";
    // A fall with motion reduced lifts nothing: the scene stands at its start.
    session().setHeroCloudFellAt(clock.now());
    advanceFrames(60);
    EXPECT_NEAR(row(kFirstCast).y, Sky::castCloud(Sky::cast()[0], stageSize(), 0, 0, true).centre.y(), 1e-6);

    sim.accessibility->setReduceMotion(false);
    EXPECT_TRUE(ticks().isRunning());
    session().setCloudsVisible(false);
    EXPECT_FALSE(ticks().isRunning());
}

TEST_F(OnboardingLayers, RidersComeFromTheFiguresSkeletonOncePerSky)
{
    session().setCloudsVisible(true);
    ASSERT_TRUE(waitUntil([&] { return sky().ridersSettled(); }));
    const std::vector<int> riders = sky().riderIDs();
    EXPECT_EQ(riders, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(row(kFirstCast).rider, nullptr);
    EXPECT_EQ(row(kFirstCast).riderAnimation, QStringLiteral("zuva_onboarding_cloud_reading"));
    EXPECT_NEAR(row(kFirstCast).riderSide, 0.11 * stageSize().width(), 1e-9);
    EXPECT_NEAR(row(kFirstCast).riderDrop, row(kFirstCast).width * -0.30, 1e-9);
    EXPECT_NEAR(row(kFirstCast + 2).riderScaleX, 1.22 * 1.15, 1e-9);
}

TEST_F(OnboardingLayers, ARiderBuildThatFinishesAfterTheSkyClosedChangesNothing)
{
    session().setCloudsVisible(true);
    ASSERT_FALSE(sky().ridersSettled()) << "the build runs off the main thread";
    session().setCloudsVisible(false);
    // Long enough for the worker to have finished and its answer to have been delivered.
    waitUntil([] { return false; }, milliseconds(600));
    EXPECT_TRUE(sky().riderIDs().empty());
    EXPECT_FALSE(sky().ridersSettled());
    EXPECT_TRUE(sky().items()->items().empty());
}

TEST_F(OnboardingLayers, TheLeafFallsFromItsDateBesideTheCompanionAndNotWithReducedMotion)
{
    EXPECT_FALSE(leaf().shown());
    session().setAutumnLeafFallAt(clock.now());
    ASSERT_TRUE(leaf().shown());
    EXPECT_TRUE(ticks().isRunning());
    advanceFrames(60);
    const QPointF anchor = leaf().landingAnchor();
    EXPECT_NEAR(anchor.x(), stageState().figureOrigin().x() + 0.9 * stageState().avatarSize().width(), 1e-6);
    EXPECT_NEAR(anchor.y(),
                stageSize().height() -
                    model->desktopSubsystemParts().stage->desktopStage->desktopCompanionLift(),
                1e-6);
    const Leaf::LeafFrame expected = Leaf::fallingLeaf(2.0, anchor);
    EXPECT_NEAR(leaf().leafCentre().x(), expected.centre.x(), 1e-6);
    EXPECT_NEAR(leaf().leafCentre().y(), expected.centre.y(), 1e-6);
    EXPECT_TRUE(leaf().sprite().isEmpty()) << "the default pack has no leaf of its own: the symbol";

    clock.advance(milliseconds(3000));
    EXPECT_EQ(leaf().leafOpacity(), 0);
    EXPECT_FALSE(ticks().isRunning()) << "a faded leaf needs no more frames";

    session().setAutumnLeafFallAt(clock.now());
    EXPECT_EQ(leaf().leafOpacity(), 1) << "a new date replays the fall";
    sim.accessibility->setReduceMotion(true);
    EXPECT_FALSE(leaf().shown());
    EXPECT_FALSE(ticks().isRunning());
}

TEST(AutumnLeafSprite, APacksOwnLeafIsFoundOnceItDecodesAndKeptThen)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(AutumnLeafSpriteCache::image(std::nullopt), std::nullopt);
    EXPECT_EQ(AutumnLeafSpriteCache::image(root.path()), std::nullopt) << "no file";
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("accessory-icons")));
    const QString file = root.filePath(QStringLiteral("accessory-icons/autumn_leaf--orange.png"));
    {
        QFile broken(file);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    EXPECT_EQ(AutumnLeafSpriteCache::image(root.path()), std::nullopt) << "does not decode";
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file, "PNG"));
    EXPECT_EQ(AutumnLeafSpriteCache::image(root.path()), QUrl::fromLocalFile(file)) << "looked up again";
    QFile::remove(file);
    EXPECT_EQ(AutumnLeafSpriteCache::image(root.path()), QUrl::fromLocalFile(file)) << "kept for the pack";
}

TEST_F(OnboardingLayers, TheStageMountsBothLayersFromTheSession)
{
    EXPECT_FALSE(mounted("onboardingCloudCast"));
    EXPECT_FALSE(mounted("onboardingAutumnLeaf"));
    session().setCloudsVisible(true);
    session().setArrivalCompanionVisible(false);
    EXPECT_TRUE(mounted("onboardingCloudCast"));
    EXPECT_EQ(stageState().companionOpacity(), 0) << "the arriving companion waits for its entrance";
    EXPECT_FALSE(stageState().companionInteractive());
    session().setArrivalCompanionVisible(true);
    session().setArrivalCompanionOpacity(0.5);
    EXPECT_NEAR(stageState().companionOpacity(), 0.5, 1e-9);
    EXPECT_TRUE(stageState().companionInteractive());
    session().setAutumnLeafFallAt(clock.now());
    EXPECT_TRUE(mounted("onboardingAutumnLeaf"));
    session().setCloudsVisible(false);
    session().setAutumnLeafFallAt(std::nullopt);
    EXPECT_FALSE(mounted("onboardingCloudCast"));
    EXPECT_FALSE(mounted("onboardingAutumnLeaf"));
    EXPECT_EQ(stageState().companionOpacity(), 1) << "the arrival's fade counts only under its sky";
}

// Under the sky the companion stands above the clouds and the leaf: the sky at 7, the leaf at 8
// before the companion in the list, the companion raised to 8.
TEST_F(OnboardingLayers, TheCompanionDrawsAboveTheSkyAndTheLeaf)
{
    session().setCloudsVisible(true);
    session().setArrivalCompanionVisible(true);
    session().setAutumnLeafFallAt(clock.now());
    EXPECT_EQ(stageState().companionLayerZ(), 8);
    const QStringList layers = stageState().mountedLayers();
    EXPECT_LT(layers.indexOf("onboardingCloudCast"), layers.indexOf("onboardingAutumnLeaf"));
    EXPECT_LT(layers.indexOf("onboardingAutumnLeaf"), layers.indexOf("companion"));
    session().setCloudsVisible(false);
    EXPECT_EQ(stageState().companionLayerZ(), 0);
}

// The narrator's line mounts its subtitle bar and skip button, a new line in place is announced,
// and the skip sets both of the session's skip flags.
TEST_F(OnboardingLayers, TheNarratorsLineMountsTheSubtitleAndSkipAndTheSkipSetsBothFlags)
{
    OnboardingNarratorControls& narrator = *model->onboardingParts().narratorControls;
    EXPECT_FALSE(mounted("narratorSubtitle"));
    EXPECT_FALSE(mounted("narratorSkip"));
    QSignalSpy lines(&narrator, &OnboardingNarratorControls::lineChanged);
    session().setNarratorSubtitle(QStringLiteral("Hello there"));
    EXPECT_TRUE(mounted("narratorSubtitle"));
    EXPECT_TRUE(mounted("narratorSkip"));
    EXPECT_EQ(narrator.line(), QStringLiteral("Hello there"));
    session().setNarratorSubtitle(QStringLiteral("Look up"));
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(narrator.line(), QStringLiteral("Look up"));

    narrator.skip();
    EXPECT_TRUE(session().narratorSkipRequested);
    EXPECT_TRUE(session().preAuthIntroSkipRequested);
    session().setNarratorSubtitle(std::nullopt);
    EXPECT_FALSE(mounted("narratorSubtitle"));
    EXPECT_FALSE(mounted("narratorSkip"));
    EXPECT_EQ(narrator.line(), QString());
}

} // namespace
} // namespace plumora::testing
