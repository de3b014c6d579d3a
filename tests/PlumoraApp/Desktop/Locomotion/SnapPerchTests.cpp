#include "PlumoraApp/Desktop/Locomotion/SnapPerchHarness.h"
#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLinesItem.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QRectF kEditorFrame(500, 300, 400, 300);

class WindowPerch : public SnapPerchTest
{
public:
    explicit WindowPerch(AccessibilityAccess* access = nullptr) : SnapPerchTest(access)
    {
        windows.setWindows({perchWindow(4711, 321, kEditorFrame)});
        editor = platformOf(4711, 321);
    }
    void moveEditor(const QRectF& frame) { windows.setWindows({perchWindow(4711, 321, frame)}); }
    // The stage point a pointer holding the figure at its grip must have for the figure's feet to
    // stand on the line at stage y `lineY`, at `progress`.
    QPointF cursorFeetOn(double progress, double lineY) const
    {
        const QSizeF stageSize(kStageWidth, kStageHeight);
        const QSizeF avatar(kAvatar, kAvatar);
        return {DesktopStageMath::originX(progress, stageSize, avatar) + 0.5 * kAvatar,
                lineY - kAvatar + DesktopSnapPreview::gripYShare * kAvatar};
    }

    QString editor;
};

TEST_F(WindowPerch, FliesOntoTheTopEdgeFollowsTheWindowAndHopsDownWhenItCloses)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    advanceSeconds(2.5);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 644) << "on the window's top edge";
    EXPECT_FALSE(stage.desktopIsAirborne());
    const double perchedProgress = stage.desktopCompanionProgress();
    const double leading = platform(editor)->leadingEdgeProgress;

    moveEditor(kEditorFrame.translated(150, -100));
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 744);
    EXPECT_NEAR(stage.desktopCompanionProgress() - platform(editor)->leadingEdgeProgress,
                perchedProgress - leading, 1e-9)
        << "keeps its place along the edge";

    windows.setWindows({});
    advanceSeconds(0.9);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor)
        << "a window missing under 60 polls keeps the perch";
    advanceSeconds(3);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 0) << "hopped down to the floor";
    EXPECT_EQ(locomotion.idleRestores, 1);
    EXPECT_FALSE(windowCatalog.isBurstActive()) << "the tracker gave its fast polling back";
}

TEST_F(WindowPerch, AWindowBackWithinSixtyPollsKeepsThePerch)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(2.5);
    windows.setWindows({});
    advanceSeconds(0.016 * 55);
    moveEditor(kEditorFrame);
    advanceSeconds(0.5);
    windows.setWindows({});
    advanceSeconds(0.016 * 55);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 644);
}

TEST_F(WindowPerch, ADragOverTheTopShowsTheLineAndTheReleasePerches)
{
    SnapPlatformLinesItem lines;
    lines.setSize(QSizeF(kStageWidth, kStageHeight));
    lines.setAvatarSize(QSizeF(kAvatar, kAvatar));
    lines.setStage(&stage);
    EXPECT_TRUE(lines.currentLines().empty()) << "no lines without a drag";

    stage.setDesktopIsDragging(true);
    const QSizeF stageSize(kStageWidth, kStageHeight);
    const QSizeF avatar(kAvatar, kAvatar);
    preview.evaluateSpatialSnapPreview(cursorFeetOn(0.45, 300 + 10), {}, stageSize, avatar);
    ASSERT_EQ(stage.desktopActiveSnapPreviewPlatformID(), editor);
    const auto drawn = lines.currentLines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(drawn[0].centerY, 300);
    EXPECT_DOUBLE_EQ(drawn[0].activeFraction, 0) << "it brightens over a quarter second";
    lines.setTime(0.25);
    EXPECT_DOUBLE_EQ(lines.currentLines()[0].activeFraction, 1);

    const auto released = preview.takeSnapPreviewForRelease();
    stage.setDesktopIsDragging(false);
    ASSERT_EQ(released, editor);
    EXPECT_FALSE(stage.desktopActiveSnapPreviewPlatformID());
    ASSERT_TRUE(perch.commitSnapToPlatform(*released, 0.99, false, false, 1, std::nullopt));
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 644);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionProgress(), platform(editor)->trailingEdgeProgress)
        << "a drop beyond the edge's end perches at its end";
    advanceSeconds(120);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor) << "a perch the user made has no hold time";
}

TEST_F(WindowPerch, ThePreviewFollowsTheDragAndPullsTheFigureTowardTheTop)
{
    const QSizeF stageSize(kStageWidth, kStageHeight);
    const QSizeF avatar(kAvatar, kAvatar);
    QSignalSpy previewChanges(&stage, &DesktopStageModel::desktopActiveSnapPreviewPlatformIDChanged);
    preview.evaluateSpatialSnapPreview(cursorFeetOn(0.45, 300), {}, stageSize, avatar);
    EXPECT_EQ(previewChanges.count(), 0) << "nothing while no drag runs";

    stage.setDesktopIsDragging(true);
    stage.setDesktopCompanionLift(638);
    for (int sample = 0; sample < 3; ++sample)
        preview.evaluateSpatialSnapPreview(cursorFeetOn(0.45, 300), {}, stageSize, avatar);
    EXPECT_EQ(previewChanges.count(), 1) << "one change for the same platform";
    preview.applySnapMagnetismIfNeeded(stageSize, avatar);
    EXPECT_NEAR(stage.desktopCompanionLift(), 639.65, 1e-9) << "six points below: a pull of 0.275";
    stage.setDesktopCompanionLift(600);
    preview.applySnapMagnetismIfNeeded(stageSize, avatar);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 600) << "no pull from 12 points or more";

    preview.evaluateSpatialSnapPreview(cursorFeetOn(0.9, 300), {}, stageSize, avatar);
    EXPECT_FALSE(stage.desktopActiveSnapPreviewPlatformID()) << "off the window's span";
    stage.setDesktopIsDragging(false);
}

TEST_F(WindowPerch, CommitsToUnknownPlatformsOrOwnerlessWindowsChangeNothing)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(2.5);
    EXPECT_FALSE(perch.commitSnapToPlatform(QStringLiteral("win:1:1"), 0.5, true, false, 1, std::nullopt));
    WindowSnapTarget ownerless = *spatial.cachedTarget(editor);
    ownerless.id = QStringLiteral("win:5:0");
    ownerless.windowID = 5;
    ownerless.ownerProcessID.reset();
    ownerless.screenRect = {100, 200, 300, 300};
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::added(ownerless));
    ASSERT_TRUE(platform(QStringLiteral("win:5:0")));
    EXPECT_FALSE(perch.commitSnapToPlatform(QStringLiteral("win:5:0"), 0.5, true, false, 1, std::nullopt))
        << "a window without an owning process";
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 644);
}

TEST_F(WindowPerch, ANewerPerchKeepsTheFigureAnOlderFlightLetGoOf)
{
    windows.setWindows(
        {perchWindow(4711, 321, kEditorFrame), perchWindow(88, 400, QRectF(1000, 500, 400, 300))});
    const QString other = platformOf(88, 400);
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(0.4);
    const double midAir = stage.desktopCompanionLift();
    ASSERT_GT(midAir, 50);
    stage.setDesktopIsAirborne(false);
    ASSERT_TRUE(perch.commitSnapToPlatform(other, 0.8, true, false, 1, std::nullopt));
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), other);
    EXPECT_GT(stage.desktopCompanionLift(), 50) << "the older flight's recovery did not drop the figure";
    advanceSeconds(2.5);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), other);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), platform(other)->height);
}

TEST_F(WindowPerch, APickupInFlightPutsTheFigureDownWithoutAFall)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(0.4);
    perch.cancelActiveSnapPerch(SnapPerchExitReason::pickedUp);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_EQ(locomotion.idleRestores, 1);
    EXPECT_FALSE(landing.desktopPhysicsRunning());
}

TEST_F(WindowPerch, AHopDownRefusedDuringAConversationFallsToTheFloor)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(2.5);
    gate.conversation = true;
    windows.setWindows({});
    advanceSeconds(1.2);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID());
    EXPECT_TRUE(landing.desktopPhysicsRunning()) << "it falls instead of hanging where the window was";
    advanceSeconds(5);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 0) << "onto the floor under the window";
}

TEST_F(WindowPerch, TheHoldRunsOutOnlyAfterAConversation)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(2.5);
    gate.conversation = true;
    advanceSeconds(60);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    gate.conversation = false;
    advanceSeconds(3);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 0);
}

TEST_F(WindowPerch, LeavingTheDesktopCancelsThePerchInPlace)
{
    ASSERT_TRUE(perch.beginAutonomousSnapPerch(editor));
    advanceSeconds(2.5);
    placeIn(CompanionPlacement::notch);
    advanceSeconds(0.05);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID());
    EXPECT_FALSE(perch.perchTaskRunning());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 644) << "the move to the notch takes the figure from here";
}

class AutonomousPerch : public WindowPerch
{
};

TEST_F(AutonomousPerch, CandidatesAreOwnedWindowTopsAndTheFrontmostIsFavoured)
{
    windows.setWindows(
        {perchWindow(4711, 321, kEditorFrame),
         perchWindow(88, 400, QRectF(1000, 500, 400, 300), QStringLiteral("org.example.Viewer"))});
    // A centre target of the catalog is never a candidate.
    WindowSnapTarget centre = *spatial.cachedTarget(editor);
    centre.id = QStringLiteral("centre");
    centre.kind = WindowSnapTarget::Kind::windowCenter;
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::added(centre));
    auto candidates = perch.autonomousPerchCandidates();
    ASSERT_EQ(candidates.size(), 2u);
    // Two equally relevant windows, the first in front: it is drawn eight times in nine.
    for (auto& candidate : candidates)
        candidate.relevance = 0.5;
    candidates[0].isFrontmost = true;
    int frontmostChosen = 0;
    for (int draw = 0; draw < 900; ++draw) {
        if (perch.chooseAutonomousPerchTarget(candidates)->id == candidates[0].id)
            ++frontmostChosen;
    }
    EXPECT_NEAR(frontmostChosen / 900.0, 8.0 / 9.0, 0.04);
    EXPECT_FALSE(perch.selectAutonomousPerchTarget(QStringLiteral("org.example.Absent")));
    EXPECT_EQ(perch.selectAutonomousPerchTarget(QStringLiteral("org.example.Editor"))->id, editor);
}

TEST_F(AutonomousPerch, HobbyPerchesWaitNinetySecondsAndAvoidHighWindowsAndMusicPlayers)
{
    ReviewedBriskoDesktopActivityDescriptor hobby;
    hobby.emote = QStringLiteral("read");
    hobby.phase2Loops = {{QStringLiteral("read_loop"), 1}};
    windows.setWindows({perchWindow(1, 10, QRectF(100, 50, 400, 300)),
                        perchWindow(2, 11, QRectF(1000, 500, 400, 300), QStringLiteral("spotify"),
                                    QStringLiteral("Spotify"))});
    perch.setDesktopLastAutonomousPerchAt(clock.now());
    advanceSeconds(90);
    EXPECT_FALSE(perch.beginAutonomousHobbyPerch(hobby, 20)) << "exactly 90 seconds is too soon";
    advanceSeconds(0.1);
    EXPECT_FALSE(perch.beginAutonomousHobbyPerch(hobby, 20))
        << "one window is too high, the other plays music";
    windows.setWindows({perchWindow(3, 12, QRectF(1000, 500, 400, 300))});
    EXPECT_FALSE(perch.beginAutonomousHobbyPerch(ReviewedBriskoDesktopActivityDescriptor{}, 20))
        << "no loops to perform";
    ASSERT_TRUE(perch.beginAutonomousHobbyPerch(hobby, 20));
    advanceSeconds(2.5);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), platformOf(3, 12));
    advanceSeconds(15);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), platformOf(3, 12));
    advanceSeconds(8);
    EXPECT_FALSE(stage.desktopActivePerchPlatformID()) << "the hobby's own length ends the perch";
}

// Other programs' accessibility trees, made before the perch that reads them.
struct ElementPerchTrees
{
    SimAccessibilityAccess access;
};

class AutonomousElementPerch : protected ElementPerchTrees, public WindowPerch
{
protected:
    AutonomousElementPerch() : WindowPerch(&access) {}
};

TEST_F(AutonomousElementPerch, StandsOnAControlOfTheFrontmostWindow)
{
    SimAccessibilityTree& tree = access.tree();
    applications.activate(RunningApplication{QStringLiteral("org.example.Editor"), {}, {}, 321, {}});
    auto window = tree.addApplication(321, QStringLiteral("Editor"))
                      ->add(SimAccessibleElement::make(AccessibleRole::window, QStringLiteral("Doc")));
    window->setState(AccessibleState::active);
    window->add(SimAccessibleElement::make(AccessibleRole::button, QStringLiteral("Save")))
        ->setExtents(QRectF(560, 400, 80, 24));

    bool started = false;
    startTask(clock, nullptr, QStringLiteral("element perch"),
              [&](TaskContext) -> QCoro::Task<> { started = co_await perch.beginAutonomousElementPerch(); });
    advanceSeconds(0.01);
    ASSERT_TRUE(started);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    EXPECT_EQ(perch.desktopActivePerchElementRelRect(), QRectF(60, 100, 80, 24));
    advanceSeconds(2.5);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 944 - 400);
    moveEditor(kEditorFrame.translated(0, -50));
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 944 - 350) << "the element moves with its window";
}

TEST_F(AutonomousPerch, TheDeveloperTriggerNeedsTheDesktop)
{
    placeIn(CompanionPlacement::notch);
    perch.devTriggerAutonomousPerch();
    EXPECT_TRUE(status.statusMessage().startsWith(QStringLiteral("Move ")));
    EXPECT_TRUE(status.statusMessage().endsWith(QStringLiteral(" to the desktop to autoperch")));
    placeIn(CompanionPlacement::desktop);
    perch.devTriggerAutonomousPerch();
    advanceSeconds(0.01);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), editor);
    EXPECT_EQ(gate.outcomes, 1);
    ASSERT_TRUE(perch.desktopLastAutonomousPerchAt());
}

} // namespace
} // namespace plumora::testing
