#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "TestSupport/EventLoopWait.h"

#include <QThreadPool>

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;
using PeekKind = DoruPeekSession::Phase::Kind;
using PeekSide = DoruPeekSession::PeekSide;

class DoruPeek : public GagsOnModel
{
protected:
    PeekKind kind() { return peek().phase().kind; }
    SimAudioOutput& sim() { return dynamic_cast<SimAudioOutput&>(*platform.audio); }
    bool figureHiddenOnStage()
    {
        return model->desktopSubsystemParts().stage->desktopStageState->facts().mainFigureHidden;
    }
};

TEST_F(DoruPeek, AScriptedZeroPeeksFromBothEdgesThenTheFigureRunsBackToTheMiddle)
{
    stage().setDesktopCompanionProgress(0.3);
    peek().begin(true);
    ASSERT_EQ(kind(), PeekKind::exiting);
    ASSERT_TRUE(runUntil([&] { return peek().mainFigureHidden(); }, 15)) << "the figure never left";
    EXPECT_NEAR(progress(), DoruPeekSession::exitLeft, 1e-6) << "the left half leaves on the left";
    EXPECT_TRUE(figureHiddenOnStage()) << "the stage leaves the figure out";
    ASSERT_TRUE(waitUntil([&] { return kind() == PeekKind::peeking; }, std::chrono::seconds(20)));
    EXPECT_TRUE(peek().peeking());
    EXPECT_EQ(peek().phase().side, PeekSide::right) << "the giant comes in opposite the exit";
    ASSERT_TRUE(peek().giantScene());
    EXPECT_TRUE(peek().sigmaClipName()->contains(QStringLiteral("sigma")));
    EXPECT_NE(peek().giantScene(), model->companionParts().companionScene->companionScene())
        << "the giant has a scene of its own";
    EXPECT_TRUE(pumpUntil(
        [&] {
            return std::any_of(sim().played().begin(), sim().played().end(), [](const auto& sound) {
                return sound.source.contains(QStringLiteral("boom_sound_effect"));
            });
        },
        1))
        << "the boom played";

    // The next draw is the second peek's: 0 of {0, 1, 2}.
    random.scripted = {0.0};
    ASSERT_TRUE(runUntil([&] { return peek().phase().side == PeekSide::left; }, 10));
    EXPECT_EQ(kind(), PeekKind::peeking);
    ASSERT_TRUE(runUntil([&] { return kind() == PeekKind::returning; }, 10));
    EXPECT_FALSE(peek().mainFigureHidden());
    EXPECT_FALSE(figureHiddenOnStage());
    ASSERT_TRUE(runUntil([&] { return !peek().active(); }, 15));
    EXPECT_NEAR(progress(), DoruPeekSession::returnTarget, 1e-6);
    EXPECT_FALSE(peek().giantScene()) << "the giant is released";
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_peek_started:true"),
                                       QStringLiteral("doru_peek_completed:completed")}));
}

TEST_F(DoruPeek, AGiantThatCannotBeBuiltStillRunsBackAndCompletes)
{
    QTemporaryDir folder;
    const CompanionPack pack = selectDoruCopy(folder);
    // The figure is loaded; the skeleton the giant would read is now broken.
    overwrite(pack.rootURL().toLocalFile() + QStringLiteral("/doru.json"), "{ broken");
    stage().setDesktopCompanionProgress(0.6);
    peek().begin(false);
    ASSERT_TRUE(runUntil([&] { return peek().mainFigureHidden(); }, 15));
    EXPECT_NEAR(progress(), DoruPeekSession::exitRight, 1e-6) << "0.6 leaves on the right";
    ASSERT_TRUE(waitUntil([&] { return kind() != PeekKind::exiting; }, std::chrono::seconds(20)));
    EXPECT_EQ(kind(), PeekKind::returning);
    EXPECT_FALSE(peek().mainFigureHidden()) << "the figure shows again";
    ASSERT_TRUE(runUntil([&] { return !peek().active(); }, 15));
    EXPECT_NEAR(progress(), DoruPeekSession::returnTarget, 1e-6);
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_peek_started:false"),
                                       QStringLiteral("doru_peek_skipped:giant_build_failed"),
                                       QStringLiteral("doru_peek_completed:completed")}));
}

TEST_F(DoruPeek, ARunThatLosesTheFigureShowsItAgainAndEndsAsCancelled)
{
    stage().setDesktopCompanionProgress(0.5);
    peek().begin(true);
    ASSERT_TRUE(runUntil([&] { return peek().mainFigureHidden(); }, 15));
    ASSERT_TRUE(waitUntil([&] { return kind() == PeekKind::peeking; }, std::chrono::seconds(20)));
    EXPECT_EQ(peek().phase().side, PeekSide::left) << "0.5 counts as the right half";
    // The companion goes to the notch without the gags being told.
    CompanionRuntimeState state = model->companionParts().companionScene->state();
    state.activePlacement = CompanionPlacement::notch;
    model->companionParts().companionScene->setState(state);
    ASSERT_TRUE(runUntil([&] { return !peek().active(); }, 10));
    EXPECT_FALSE(peek().mainFigureHidden());
    EXPECT_FALSE(figureHiddenOnStage());
    EXPECT_FALSE(peek().giantScene());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_peek_completed:cancelled"));
    run(10);
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_peek_completed:cancelled")) << "nothing follows";
}

TEST_F(DoruPeek, ACancelWhileTheGiantIsBuiltDropsItAndRecordsOnlyTheCancel)
{
    stage().setDesktopCompanionProgress(0.3);
    peek().begin(true);
    ASSERT_TRUE(runUntil([&] { return peek().mainFigureHidden(); }, 15));
    cancelAll();
    EXPECT_FALSE(peek().active());
    EXPECT_FALSE(peek().mainFigureHidden());
    // The build finishes on its worker and finds the run gone.
    QThreadPool::globalInstance()->waitForDone(20000);
    QCoreApplication::processEvents();
    run(10);
    EXPECT_FALSE(peek().giantScene());
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_peek_started:true"),
                                       QStringLiteral("doru_peek_completed:cancelled")}));
}

TEST_F(DoruPeek, TheDeveloperStartAsksThePanelToCloseAndKeepsEveryCheck)
{
    int closes = 0;
    QObject::connect(&peek(), &DoruPeekSession::menuPanelCloseRequested, [&closes] { ++closes; });
    dynamic_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceMotion(true);
    peek().devForcePeek();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(peek().active());
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_peek_skipped:reduce_motion")}));
}

} // namespace
} // namespace plumora::testing
