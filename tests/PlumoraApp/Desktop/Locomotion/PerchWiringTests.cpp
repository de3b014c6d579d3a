#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

constexpr double kWiringPanel = 70;
const QRectF kWiringScreen(0, 0, 1512, 944);
// Over the middle of the stage, so the Dock lies under it.
const QRectF kWiringEditor(560, 300, 400, 300);

// The perch and the stage's autonomy as the hub wires them: the real model on a Sim screen of
// 1512 x 944 with a 70-point bottom panel and one 400 x 300 window of another program.
class PerchWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        ScreenInfo screen = SimScreenProvider::makeScreen(QStringLiteral("DP-1"), kWiringScreen,
                                                          EdgeInsets{.bottom = kWiringPanel});
        screen.bottomPanelSpan = std::pair<double, double>(0, kWiringScreen.width());
        dynamic_cast<SimScreenProvider&>(*platform.screens).setScreens({screen});
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(zuvaPack());
        CompanionRuntimeState state = model->companionParts().companionScene->state();
        state.activePlacement = CompanionPlacement::desktop;
        model->companionParts().companionScene->setState(state);
        model->desktopSubsystemParts().locomotion->desktopLocomotion.get()->refreshWalkablePlatforms();
        stage().setDesktopCompanionProgress(0.2);
        setEditorOpen(true);
        run(0.5);
    }

    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    DesktopSnapPerchController& perch()
    {
        return (*model->desktopSubsystemParts().locomotion->desktopSnapPerch);
    }
    void setEditorOpen(bool open)
    {
        std::vector<WindowListEntry> entries;
        if (open) {
            WindowListEntry entry;
            entry.windowID = 4711;
            entry.ownerProcessID = 321;
            entry.ownerBundleIdentifier = QStringLiteral("org.example.Editor");
            entry.ownerApplicationName = QStringLiteral("Editor");
            entry.title = QStringLiteral("a window");
            entry.frame = kWiringEditor;
            entries.push_back(entry);
        }
        dynamic_cast<SimWindowListSource&>(*platform.windowList).setWindows(entries);
    }
    std::optional<QString> editorPlatform()
    {
        for (const auto& platform : stage().desktopWalkablePlatforms())
            if (platform.id.startsWith(QStringLiteral("win:4711:")))
                return platform.id;
        return std::nullopt;
    }
    void run(double seconds)
    {
        for (double spent = 0; spent < seconds; spent += 0.016)
            clock.advance(std::chrono::milliseconds(16));
    }
};

TEST_F(PerchWiring, TheStageAsksAutonomyForLandingLinesAndTheQuietPerchPose)
{
    const DesktopAutonomyRelay& autonomy = *model->desktopSubsystemParts().stage->autonomy;
    ASSERT_EQ(autonomy.joined(), model->desktopAutonomyParts().autonomy.get());
    const QStringList lines = autonomy.landingReactionCandidates(DesktopLandingResponseContext::gentle);
    EXPECT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 96) << line.toStdString();

    const std::optional<CompanionAnimationPlayback> quiet = autonomy.quietPerchPlayback();
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(quiet->emote, QStringLiteral("rest"));
    EXPECT_TRUE(quiet->loops);

    model->desktopSubsystemParts().stage->autonomyRequests->setUserHotspotProgress(0.37);
    EXPECT_EQ(model->desktopAutonomyParts().autonomy.get()->userHotspotProgress(),
              std::optional<double>(0.37));
}

TEST_F(PerchWiring, AHoldDuringAConversationWaitsAndAHopDownItRefusesFallsToTheFloor)
{
    const auto editor = editorPlatform();
    ASSERT_TRUE(editor) << "the window became a platform";
    ASSERT_TRUE(perch().beginAutonomousSnapPerch(*editor));
    run(2.5);
    ASSERT_EQ(stage().desktopActivePerchPlatformID(), editor);
    const double perchedLift = stage().desktopCompanionLift();
    EXPECT_GT(perchedLift, 300) << "on the window's top edge";

    model->companionParts().desktopChat->setDesktopConversationPending(true);
    run(60);
    EXPECT_EQ(stage().desktopActivePerchPlatformID(), editor) << "no hold runs out during a conversation";

    setEditorOpen(false);
    run(2.5);
    EXPECT_FALSE(stage().desktopActivePerchPlatformID());
    EXPECT_TRUE((*model->desktopSubsystemParts().responses->desktopLanding).desktopPhysicsRunning() ||
                stage().desktopCompanionLift() < perchedLift)
        << "it falls instead of hanging where the window was";
    run(5);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0) << "onto the work area's floor under the window";
    EXPECT_FALSE(stage().desktopIsAirborne());
}

// After a gift's reveal the receiver comes down off the window it perches on, through the
// locomotion's own perch.
TEST_F(PerchWiring, AGiftsReceiverSettlingAfterTheRevealLeavesTheWindowPerch)
{
    const auto editor = editorPlatform();
    ASSERT_TRUE(editor) << "the window became a platform";
    ASSERT_TRUE(perch().beginAutonomousSnapPerch(*editor));
    run(2.5);
    ASSERT_EQ(stage().desktopActivePerchPlatformID(), editor);

    model->socialSubsystemParts().gifts->receiver->settleFriendGiftReceiverOnDock();
    EXPECT_FALSE(stage().desktopActivePerchPlatformID());
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0);
}

TEST_F(PerchWiring, AnAutonomousPerchCountsOnTheNeedsAndSpacesTheNextOne)
{
    const QDateTime before = clock.now();
    perch().devTriggerAutonomousPerch();
    run(0.1);
    ASSERT_TRUE(stage().desktopActivePerchPlatformID());
    EXPECT_GE(model->desktopAutonomyParts().autonomy.get()->choice().desktopLastAutonomousPerchAt(), before);
    EXPECT_EQ(perch().desktopLastAutonomousPerchAt(),
              model->desktopAutonomyParts().autonomy.get()->choice().desktopLastAutonomousPerchAt());
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::windowPerch);
}

} // namespace
} // namespace plumora::testing
