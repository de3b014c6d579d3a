#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;

class DoruGlitch : public GagsOnModel
{
protected:
    double progress() { return stage().currentDesktopProgress(clock.now()); }
};

TEST_F(DoruGlitch, FromTheMiddleItVanishesRightAndRunsBackToSeventyTwoPercent)
{
    stage().setDesktopCompanionProgress(0.5);
    glitch().begin(true);
    ASSERT_TRUE(glitch().active());
    EXPECT_TRUE(playedClip(QStringLiteral("doru_glitch_A")));
    ASSERT_TRUE(
        runUntil([&] { return glitch().phase().kind == DoruGlitchSession::Phase::Kind::returning; }, 5));
    EXPECT_DOUBLE_EQ(progress(), DoruGlitchSession::parkRight) << "0.5 counts as the right side";
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    ASSERT_TRUE(runUntil([&] { return !glitch().active(); }, 30));
    EXPECT_NEAR(progress(), DoruGlitchSession::returnRight, 1e-6);
    EXPECT_TRUE(playedClip(QStringLiteral("doru_glitch_come_back_A")));
    const Messages messages = gagMessages();
    EXPECT_EQ(messages.front(), QStringLiteral("doru_glitch_started:true"));
    EXPECT_EQ(messages.back(), QStringLiteral("doru_glitch_completed:completed"));
}

TEST_F(DoruGlitch, FromTheLeftHalfItParksBeyondTheLeftEdgeFacingIn)
{
    stage().setDesktopCompanionProgress(0.3);
    glitch().begin(false);
    ASSERT_TRUE(
        runUntil([&] { return glitch().phase().kind == DoruGlitchSession::Phase::Kind::returning; }, 5));
    EXPECT_DOUBLE_EQ(progress(), DoruGlitchSession::parkLeft);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
    ASSERT_TRUE(runUntil([&] { return !glitch().active(); }, 30));
    EXPECT_NEAR(progress(), DoruGlitchSession::returnLeft, 1e-6);
}

TEST_F(DoruGlitch, ADragDuringThePauseBringsTheFigureBackIdleAtOnce)
{
    stage().setDesktopCompanionProgress(0.5);
    glitch().begin(true);
    ASSERT_TRUE(
        runUntil([&] { return glitch().phase().kind == DoruGlitchSession::Phase::Kind::returning; }, 5));
    cancelAll();
    EXPECT_FALSE(glitch().active());
    EXPECT_DOUBLE_EQ(progress(), DoruGlitchSession::returnRight);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    EXPECT_FALSE(playedClip(QStringLiteral("come_back")));
    run(10);
    EXPECT_DOUBLE_EQ(progress(), DoruGlitchSession::returnRight) << "the woken task changes nothing";
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_glitch_completed:cancelled"));
}

TEST_F(DoruGlitch, AnIdleCancelBringsBackAFigureLeftBeyondAnEdgeWithoutARecord)
{
    stage().setDesktopCompanionProgress(-0.12);
    cancelAll();
    EXPECT_DOUBLE_EQ(progress(), DoruGlitchSession::returnLeft);
    EXPECT_TRUE(gagMessages().empty());
}

TEST_F(DoruGlitch, ReducedMotionRefusesIt)
{
    dynamic_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceMotion(true);
    glitch().begin(true);
    EXPECT_FALSE(glitch().active());
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_glitch_skipped:reduce_motion")}));
}

TEST_F(DoruGlitch, RoamingWaitsWhileItRuns)
{
    stage().setDesktopCompanionProgress(0.5);
    glitch().begin(true);
    EXPECT_TRUE(model->desktopAutonomyParts().autonomy->gates().shouldSuspendDesktopAutonomy(false));
}

} // namespace
} // namespace plumora::testing
