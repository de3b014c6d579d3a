#include "DesktopTapFixture.h"

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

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
    EXPECT_TRUE(poke().travelTaskActive());
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_TRUE(stage().facingRight());

    advance(0.5);
    tap();
    EXPECT_FALSE(menuVisible()) << "no menu while the companion walks off";

    // 0.32 of the stage at walking pace: 2.112 s, then the walk is finished at 0.52.
    advance(2.2);
    EXPECT_FALSE(poke().travelTaskActive());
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
    EXPECT_FALSE(poke().travelTaskActive());
    ASSERT_TRUE(poke().cooldownUntil().has_value());
    EXPECT_NEAR(clock.now().msecsTo(*poke().cooldownUntil()) / 1000.0, 4.5, 0.01);
}

TEST_F(PokeEscalation, ACompanionSwitchForgetsTheAnnoyanceAndStopsTheWalk)
{
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_TRUE(poke().travelTaskActive());
    model->companionScene()->setSelectedPack(
        desktopTestPack(QStringLiteral("brisko"), QStringLiteral("Brisko")));
    EXPECT_FALSE(poke().travelTaskActive());
    EXPECT_EQ(poke().tier(), std::nullopt);
    burst();
    EXPECT_EQ(poke().tier(), Tier::nervous);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

// The poke counter's reactions against a figure that sleeps or sits: a recording stage in place
// of the hub's, on the real controller.
class RecordingPokeStage final : public PokeSpamStage
{
public:
    Pose desktopSettledPose() const override { return pose; }
    bool reduceMotion() const override { return false; }
    void triggerDesktopResponse(const CompanionAnimationPlayback& playback, const QString& status,
                                const std::optional<QString>& presence, double holdSeconds, bool) override
    {
        responses.push_back({status, presence.value_or(QString()), holdSeconds, playback});
    }
    void queueDesktopThoughtSpeech(const QString& line) override { spoken << line; }
    void beginDesktopWalk(const DesktopTravelPlan& plan) override { walks.push_back(plan); }
    void completeDesktopWalk(double) override {}
    std::optional<QString> phasedActivityExitAnimationName() const override { return std::nullopt; }

    struct Response
    {
        QString status;
        QString presence;
        double holdSeconds = 0;
        CompanionAnimationPlayback playback;
    };
    Pose pose = Pose::other;
    std::vector<Response> responses;
    std::vector<DesktopTravelPlan> walks;
    QStringList spoken;
};

class PokeRestingFigure : public PokeEscalation
{
protected:
    void SetUp() override
    {
        PokeEscalation::SetUp();
        DesktopTapPorts ports = interaction().tapPorts();
        ports.poke = &restingStage;
        interaction().setTapPorts(ports);
    }
    RecordingPokeStage restingStage;
};

TEST_F(PokeRestingFigure, ASleepingCompanionWakesUpAndTheTierBecomesNervous)
{
    restingStage.pose = PokeSpamStage::Pose::other;
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_EQ(poke().tier(), Tier::warning);
    waitOutTheCooldown();

    restingStage.pose = PokeSpamStage::Pose::sleeping;
    burst();
    EXPECT_EQ(poke().tier(), Tier::nervous) << "whatever it was";
    ASSERT_FALSE(restingStage.responses.empty());
    EXPECT_EQ(restingStage.responses.back().status, QStringLiteral("Vavad got woken up"));
    EXPECT_TRUE(PokeSpamSession::wakeLines().contains(restingStage.responses.back().presence));
    EXPECT_DOUBLE_EQ(restingStage.responses.back().holdSeconds, 3.4);
}

TEST_F(PokeRestingFigure, ASeatedCompanionCommentsFirstThenStandsUpAndStaysAtWarning)
{
    restingStage.pose = PokeSpamStage::Pose::seated;
    burst();
    EXPECT_EQ(status(), QStringLiteral("Vavad is comfy right now"));
    EXPECT_TRUE(PokeSpamSession::seatedCommentLines().contains(presence()));
    EXPECT_TRUE(restingStage.walks.empty()) << "it stays seated";
    EXPECT_EQ(restingStage.spoken, QStringList{presence()});

    for (int round = 0; round < 2; ++round) {
        waitOutTheCooldown();
        burst();
        EXPECT_EQ(poke().tier(), Tier::warning);
        ASSERT_FALSE(restingStage.responses.empty());
        EXPECT_EQ(restingStage.responses.back().status, QStringLiteral("Vavad asked for a break"));
        EXPECT_TRUE(PokeSpamSession::standUpLines().contains(restingStage.responses.back().presence));
    }
}

TEST_F(PokeRestingFigure, AWalkAwayFromTheRightHalfGoesBackPastTheMiddle)
{
    stage().setDesktopCompanionProgress(0.8);
    burst();
    waitOutTheCooldown();
    burst();
    ASSERT_EQ(restingStage.walks.size(), 1u);
    EXPECT_NEAR(restingStage.walks.front().targetProgress, 0.48, 1e-9);
    EXPECT_EQ(restingStage.walks.front().pace, DesktopTravelPace::walk);
    EXPECT_NEAR(restingStage.walks.front().duration, 2.112, 1e-9);
    EXPECT_FALSE(stage().facingRight());
}

TEST_F(PokeRestingFigure, TheRunOffGoesToTheFarEdge)
{
    stage().setDesktopCompanionProgress(0.9);
    for (int i = 0; i < 4; ++i) {
        burst();
        waitOutTheCooldown();
    }
    ASSERT_EQ(poke().tier(), Tier::flee);
    ASSERT_FALSE(restingStage.walks.empty());
    const DesktopTravelPlan& run = restingStage.walks.back();
    EXPECT_EQ(run.pace, DesktopTravelPace::run);
    EXPECT_NEAR(run.targetProgress, 0.03, 1e-9) << "no angry expression in the pack: it runs at once";
}

// The reactions' clips, chosen from a generated pack's loaded scene.
class PokeReactionClips : public PokeRestingFigure
{
protected:
    void SetUp() override
    {
        PokeRestingFigure::SetUp();
        loadPackWithScene(*model->companionScene(), pebblePack());
    }
};

TEST_F(PokeReactionClips, TheNervousLaughLayersTheOverlaySetOverItsBase)
{
    poke().fireNervousLaugh(QStringLiteral("heh"));
    ASSERT_EQ(restingStage.responses.size(), 1u);
    const CompanionAnimationPlayback& playback = restingStage.responses.front().playback;
    EXPECT_TRUE(playback.loops);
    EXPECT_EQ(playback.emote, QStringLiteral("react"));
    ASSERT_FALSE(playback.overlayTracks.empty());
    const NativeSpineTrackPlayback& special = playback.overlayTracks.back();
    EXPECT_EQ(special.trackIndex, 3);
    EXPECT_FALSE(special.loops) << "the special event plays once";
    EXPECT_DOUBLE_EQ(restingStage.responses.front().holdSeconds, 3.6);
}

TEST_F(PokeReactionClips, TheAngryClipIsNeverTheExpression)
{
    poke().fireAngry(QStringLiteral("hey"));
    ASSERT_EQ(restingStage.responses.size(), 1u);
    const CompanionAnimationPlayback& playback = restingStage.responses.front().playback;
    EXPECT_EQ(playback.animationName, QStringLiteral("pebble_angry_stomp"));
    EXPECT_FALSE(playback.loops);
    EXPECT_FALSE(playback.queuedAnimations.empty()) << "an idle follows";
}

TEST_F(PokeReactionClips, TheRunOffPlaysTheAngryExpressionFirstThenRuns)
{
    stage().setDesktopCompanionProgress(0.3);
    const double duration = poke().fireFlee(QStringLiteral("bye"));
    ASSERT_EQ(restingStage.responses.size(), 1u);
    EXPECT_EQ(restingStage.responses.front().playback.animationName,
              QStringLiteral("pebble_expression_angry"));
    const double hold = restingStage.responses.front().holdSeconds;
    EXPECT_GE(hold, 0.5);
    EXPECT_LE(hold, 1.6);
    EXPECT_DOUBLE_EQ(duration, hold + 2.5);
    EXPECT_TRUE(restingStage.walks.empty());
    EXPECT_TRUE(poke().travelTaskActive());

    advance(hold + 0.01);
    ASSERT_EQ(restingStage.walks.size(), 1u);
    EXPECT_EQ(restingStage.walks.front().pace, DesktopTravelPace::run);
    EXPECT_NEAR(restingStage.walks.front().targetProgress, 0.97, 1e-9);
    EXPECT_TRUE(restingStage.spoken.isEmpty()) << "the run itself does not speak the line again";
}

} // namespace
} // namespace plumora::testing
