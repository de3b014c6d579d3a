#include "PlumoraApp/Desktop/DesktopPartsHarness.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchAutonomyRelay.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/SnapPerchHarness.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/WindowCatalog/DesktopWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {

// The window list is read from a real X server: the program's private Xvfb.
PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {

// Another program's window, shown by the test client, which plays the window manager too.
class PerchOnRealWindow : public DesktopPartsTest
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(privateXServer(), nullptr) << privateXServerError().toStdString();
        client = std::make_unique<TestXClient>(privateXServer()->displayName());
        ASSERT_TRUE(client->isValid());
        auto index = std::make_shared<DesktopFileIndex>(QStringList{applicationsFolder.path()});
        listConnection = X11Connection::open(privateXServer()->displayName());
        ASSERT_TRUE(listConnection);
        windows = std::make_unique<DesktopWindowListSource>(listConnection, index);
        applications = std::make_unique<DesktopApplicationMonitor>(
            X11Connection::open(privateXServer()->displayName()), index);
        windowCatalog = std::make_unique<WindowSnapTargetCatalog>(WindowSnapTargetCatalog::Parts{
            .ownProcessIdentifier = std::int32_t(QCoreApplication::applicationPid()),
            .windows = *windows,
            .applications = *applications,
            .clock = clock});
        spatial = std::make_unique<DesktopSpatialCatalog>(DesktopSpatialCatalog::Parts{
            .stage = stage, .stageFacts = facts, .clock = clock, .catalog = windowCatalog.get()});
        flight = std::make_unique<DesktopArcTraversal>(
            DesktopArcTraversal::Parts{stage, scene, playback, fakes.animationChoice, motion});
        perch = std::make_unique<DesktopSnapPerchController>(
            DesktopSnapPerchController::Parts{.stage = stage,
                                              .scene = scene,
                                              .chat = chat,
                                              .playback = playback,
                                              .resolution = resolution,
                                              .catalog = *spatial,
                                              .flight = *flight,
                                              .motion = motion,
                                              .random = random,
                                              .settling = locomotion,
                                              .responses = motionParts.responses,
                                              .landing = motionParts.landing,
                                              .autonomy = perchAutonomy,
                                              .status = &status});
        placeIn(CompanionPlacement::desktop);
        stage.setDesktopCompanionProgress(0.2);
        spatial->startSpatialCatalog();
    }

    QTemporaryDir applicationsFolder;
    std::unique_ptr<TestXClient> client;
    std::shared_ptr<X11Connection> listConnection;
    std::unique_ptr<DesktopWindowListSource> windows;
    std::unique_ptr<DesktopApplicationMonitor> applications;
    std::unique_ptr<WindowSnapTargetCatalog> windowCatalog;
    PerchStageFacts facts;
    StoredPlaceLocomotion locomotion;
    ConversationGate motion{stage};
    // Unjoined: the perch holds the stage's quiet pose.
    DesktopSnapPerchAutonomyRelay perchAutonomy{{.answers = fakes.autonomy}};
    // The responses and the landing a perch ends and falls through.
    PlacementTestParts motionParts{*this};
    SeededRandomSource random{3};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    std::unique_ptr<DesktopSpatialCatalog> spatial;
    std::unique_ptr<DesktopArcTraversal> flight;
    std::unique_ptr<DesktopSnapPerchController> perch;
};

TEST_F(PerchOnRealWindow, ARealWindowBecomesAPlatformTheCompanionPerchesOn)
{
    const xcb_window_t window = client->createWindow(QRect(500, 300, 400, 300));
    client->setWmClass(window, "plumora-editor", "PlumoraEditor");
    client->setProcessId(window, 4321);
    client->setClientList({window});
    client->setStackingList({window});

    const QString platformID = QStringLiteral("win:%1:4321").arg(window);
    ASSERT_TRUE(waitUntil([&] {
        const auto& platforms = stage.desktopWalkablePlatforms();
        return std::any_of(platforms.begin(), platforms.end(),
                           [&](const WalkablePlatform& platform) { return platform.id == platformID; });
    })) << "the window's top edge is walkable";
    ASSERT_TRUE(perch->beginAutonomousSnapPerch(platformID));
    advanceSeconds(2.5);
    EXPECT_EQ(stage.desktopActivePerchPlatformID(), platformID);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), kStageHeight - 300);

    client->moveWindow(window, QRect(500, 250, 400, 300));
    ASSERT_TRUE(waitUntil([&] {
        const WindowSnapTarget* target = spatial->cachedTarget(platformID);
        return target && target->screenRect.y == 250;
    }));
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), kStageHeight - 250)
        << "the companion follows the moved window";
}

} // namespace
} // namespace plumora::testing
