#include "DesktopTapFixture.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

#include <algorithm>

namespace plumora::testing {
namespace {

using Tier = PokeSpamSession::Tier;

// Clicks on the figure counted by the poke counter, through the real click handler.
class PokeEscalation : public DesktopTapTest
{
protected:
    void SetUp() override { build(); }
    // Five clicks 0.4 s apart: each one is an accepted click, and the last reaches five within
    // 2.5 s.
    void burst() { clicks(5, 0.4); }
    QString presence() const { return stage().presenceMessageText(); }
    void waitOutTheCooldown()
    {
        const auto& until = poke().cooldownUntil();
        if (until)
            advance(clock.now().msecsTo(*until) / 1000.0 + 0.1);
        advance(0.5);
    }
};

TEST_F(PokeEscalation, FiveFastClicksMakeTheCompanionFeelAwkward)
{
    clicks(4, 0.4);
    EXPECT_EQ(poke().tier(), std::nullopt) << "four clicks fire nothing";

    advance(0.4);
    tap();
    EXPECT_EQ(poke().tier(), Tier::nervous);
    EXPECT_EQ(status(), QStringLiteral("Vavad feels a bit awkward"));
    EXPECT_TRUE(PokeSpamSession::lines(Tier::nervous).contains(presence())) << presence().toStdString();
}

TEST_F(PokeEscalation, ClicksSpacedBeyondTheWindowFireNothing)
{
    clicks(5, 0.7);
    EXPECT_EQ(poke().tier(), std::nullopt) << "at the fifth the first is 2.8 s old";
}

TEST_F(PokeEscalation, TheTiersClimbOneBurstAtATimeAndStayAtFlee)
{
    struct Step
    {
        Tier tier;
        const char* status;
    };
    const Step steps[] = {{Tier::nervous, "Vavad feels a bit awkward"},
                          {Tier::warning, "Vavad asked for a break"},
                          {Tier::angry, "Vavad is getting angry"},
                          {Tier::flee, "Vavad ran off"},
                          {Tier::flee, "Vavad ran off"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        burst();
        EXPECT_EQ(poke().tier(), step.tier);
        EXPECT_EQ(status(), QString::fromUtf8(step.status));
        EXPECT_TRUE(PokeSpamSession::lines(step.tier).contains(presence())) << presence().toStdString();
        waitOutTheCooldown();
    }
}

TEST_F(PokeEscalation, TheWalkAwayGoesPastTheMiddleAndKeepsTheMenuShut)
{
    burst();
    waitOutTheCooldown();
    stage().setDesktopCompanionProgress(0.2);
    burst();
    ASSERT_EQ(poke().tier(), Tier::warning);
    EXPECT_TRUE(poke().reactions().travelTaskActive());
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_TRUE(stage().facingRight());

    advance(0.5);
    tap();
    EXPECT_FALSE(menuVisible()) << "no menu while the companion walks off";

    // 0.32 of the stage at walking pace: 2.112 s, then the walk is finished at 0.52.
    advance(2.2);
    EXPECT_FALSE(poke().reactions().travelTaskActive());
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.52, 1e-6);
}

TEST_F(PokeEscalation, ClicksDuringTheCooldownAreKeptAndTheFirstAfterItFires)
{
    burst();
    ASSERT_EQ(poke().tier(), Tier::nervous);
    // The nervous laugh's cool-down is 3.6 + 1.5 = 5.1 s.
    advance(3.0);
    clicks(5, 0.4);
    EXPECT_EQ(poke().tier(), Tier::nervous) << "still cooling down";
    advance(0.6);
    tap();
    EXPECT_EQ(poke().tier(), Tier::warning);
}

TEST_F(PokeEscalation, AReactionKeepsTheMenuShutForThreeSeconds)
{
    burst();
    ASSERT_FALSE(menuVisible());
    advance(1);
    tap();
    EXPECT_FALSE(menuVisible());
    advance(2.5);
    tap();
    EXPECT_TRUE(menuVisible());
}

TEST_F(PokeEscalation, ALongQuietCalmsTheCompanion)
{
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_EQ(poke().tier(), Tier::warning);
    advance(80);
    burst();
    EXPECT_EQ(poke().tier(), Tier::nervous);
}

TEST_F(PokeEscalation, NoReactionWhileTheCompanionIsHeld)
{
    stage().setDesktopIsDragging(true);
    EXPECT_FALSE(poke().registerTap());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(poke().registerTap());
    EXPECT_EQ(poke().tier(), std::nullopt);
    stage().setDesktopIsDragging(false);
    EXPECT_TRUE(poke().registerTap()) << "the clicks stayed counted";
}

TEST_F(PokeEscalation, ReducedMotionOnlySaysTheLine)
{
    auto& accessibility = static_cast<SimAccessibilitySettings&>(*platform.accessibility);
    accessibility.setReduceMotion(true);
    stage().setDesktopCompanionProgress(0.2);
    burst();
    waitOutTheCooldown();
    burst();
    EXPECT_EQ(status(), QStringLiteral("Vavad asked for a break"));
    EXPECT_FALSE(stage().desktopIsWalking());
    EXPECT_FALSE(poke().reactions().travelTaskActive());
    ASSERT_TRUE(poke().cooldownUntil().has_value());
    EXPECT_NEAR(clock.now().msecsTo(*poke().cooldownUntil()) / 1000.0, 4.5, 0.01);
}

TEST_F(PokeEscalation, ACompanionSwitchForgetsTheAnnoyanceAndStopsTheWalk)
{
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_TRUE(poke().reactions().travelTaskActive());
    model->companionParts().companionScene->setSelectedPack(
        desktopTestPack(QStringLiteral("brisko"), QStringLiteral("Brisko")));
    EXPECT_FALSE(poke().reactions().travelTaskActive());
    EXPECT_EQ(poke().tier(), std::nullopt);
    burst();
    EXPECT_EQ(poke().tier(), Tier::nervous);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

// The poke counter's reactions against a figure that sleeps or sits, on the real locomotion and
// responses: the settled pose is read from the clip the figure rests on.
class PokeRestingFigure : public PokeEscalation
{
protected:
    CompanionSceneModel& scene() const { return *model->companionParts().companionScene; }
    void restOn(const QString& clip)
    {
        scene().setCompanionPlayback(std::nullopt);
        scene().setCompanionAnimationName(clip);
    }
    // A burst at a figure that stays in `clip` through the clicks (the action menu a click opens
    // would stand a figure without a semantic catalogue up again).
    void burstWhileResting(const QString& clip)
    {
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                advance(0.4);
            restOn(clip);
            tap();
        }
    }
    // Walks until the travel task is done; the stage then stands where the walk ended.
    double progressAfter(double seconds)
    {
        advance(seconds);
        return stage().desktopCompanionProgress();
    }
};

TEST_F(PokeRestingFigure, ASleepingCompanionWakesUpAndTheTierBecomesNervous)
{
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_EQ(poke().tier(), Tier::warning);
    waitOutTheCooldown();

    burstWhileResting(QStringLiteral("vavad_sleeping"));
    EXPECT_EQ(poke().tier(), Tier::nervous) << "whatever it was";
    EXPECT_EQ(status(), QStringLiteral("Vavad got woken up"));
    EXPECT_TRUE(PokeSpamSession::wakeLines().contains(presence())) << presence().toStdString();
    EXPECT_NEAR(holdSecondsAhead(), 3.4, 0.01);
    EXPECT_FALSE(stage().desktopIsWalking());
}

TEST_F(PokeRestingFigure, ASeatedCompanionCommentsFirstThenStandsUpAndStaysAtWarning)
{
    burstWhileResting(QStringLiteral("vavad_sitting"));
    EXPECT_EQ(status(), QStringLiteral("Vavad is comfy right now"));
    EXPECT_TRUE(PokeSpamSession::seatedCommentLines().contains(presence()));
    EXPECT_FALSE(stage().desktopIsWalking()) << "it stays seated";
    EXPECT_FALSE(poke().reactions().travelTaskActive());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        waitOutTheCooldown();
        // Standing up plays a clip; the figure sits down again for the next burst.
        burstWhileResting(QStringLiteral("vavad_sitting"));
        EXPECT_EQ(poke().tier(), Tier::warning);
        EXPECT_EQ(status(), QStringLiteral("Vavad asked for a break"));
        EXPECT_TRUE(PokeSpamSession::standUpLines().contains(presence())) << presence().toStdString();
        EXPECT_FALSE(stage().desktopIsWalking());
    }
}

TEST_F(PokeRestingFigure, AWalkAwayFromTheRightHalfGoesBackPastTheMiddle)
{
    stage().setDesktopCompanionProgress(0.8);
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_TRUE(stage().desktopIsWalking());
    EXPECT_FALSE(stage().facingRight());
    // 0.32 of the stage at walking pace takes 2.112 s.
    advance(2.0);
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_NEAR(progressAfter(0.3), 0.48, 1e-6);
    EXPECT_FALSE(stage().desktopIsWalking());
}

TEST_F(PokeRestingFigure, TheRunOffGoesToTheFarEdge)
{
    stage().setDesktopCompanionProgress(0.9);
    for (int i = 0; i < 3; ++i) {
        burst();
        waitOutTheCooldown();
    }
    stage().setDesktopCompanionProgress(0.9);
    burst();
    ASSERT_EQ(poke().tier(), Tier::flee);
    EXPECT_TRUE(stage().desktopIsWalking()) << "no angry expression in the pack: it runs at once";
    // At running pace; a walk would still be under way then.
    const double run = std::max(1.2, 0.87 * DesktopTravelPlan::secondsPerStageWidth(DesktopTravelPace::run));
    EXPECT_NEAR(progressAfter(run + 0.15), 0.03, 1e-6);
}

// The reactions' clips, chosen from a generated pack's loaded scene and played on it.
class PokeReactionClips : public PokeRestingFigure
{
protected:
    void SetUp() override
    {
        PokeRestingFigure::SetUp();
        loadPackWithScene(scene(), pebblePack());
    }
    const NativeSpineTrackPlayback* track(int index) const
    {
        const auto& playback = scene().companionPlayback();
        if (!playback)
            return nullptr;
        for (const NativeSpineTrackPlayback& track : playback->tracks)
            if (track.trackIndex == index)
                return &track;
        return nullptr;
    }
};

TEST_F(PokeReactionClips, TheNervousLaughLayersTheOverlaySetOverItsBase)
{
    EXPECT_DOUBLE_EQ(poke().reactions().fireNervousLaugh(QStringLiteral("heh")), 3.6);
    EXPECT_EQ(scene().state().lastEmote, QStringLiteral("react"));
    const NativeSpineTrackPlayback* base = track(0);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->loops);
    const NativeSpineTrackPlayback* special = track(3);
    ASSERT_NE(special, nullptr) << "the overlay set's special event";
    EXPECT_FALSE(special->loops) << "the special event plays once";
    EXPECT_EQ(presence(), QStringLiteral("heh"));
}

TEST_F(PokeReactionClips, TheAngryClipIsNeverTheExpression)
{
    poke().reactions().fireAngry(QStringLiteral("hey"));
    const NativeSpineTrackPlayback* base = track(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->animationName, QStringLiteral("pebble_angry_stomp"));
    EXPECT_FALSE(base->loops);
    EXPECT_FALSE(base->queued.empty()) << "an idle follows";
}

TEST_F(PokeReactionClips, TheRunOffPlaysTheAngryExpressionFirstThenRuns)
{
    stage().setDesktopCompanionProgress(0.3);
    const double duration = poke().reactions().fireFlee(QStringLiteral("bye"));
    ASSERT_NE(track(0), nullptr);
    EXPECT_EQ(track(0)->animationName, QStringLiteral("pebble_expression_angry"));
    const double hold = duration - 2.5;
    EXPECT_GE(hold, 0.5);
    EXPECT_LE(hold, 1.6);
    EXPECT_FALSE(stage().desktopIsWalking());
    EXPECT_TRUE(poke().reactions().travelTaskActive());

    advance(hold + 0.01);
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_TRUE(stage().facingRight()) << "toward the far edge";
    const double run = std::max(1.2, 0.67 * DesktopTravelPlan::secondsPerStageWidth(DesktopTravelPace::run));
    EXPECT_NEAR(progressAfter(run + 0.15), 0.97, 1e-6);
}

} // namespace
} // namespace plumora::testing
