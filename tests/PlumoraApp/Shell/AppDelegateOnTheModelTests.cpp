// The shell over the real model, handed the model's parts by the same list the program uses:
// quitting waits for the chat's writes, and leaving the program stops the microphone. The Sim
// platform, a virtual clock and the build's generated packs.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuPanelAttention.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/ShellStartUpServices.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace plumora::testing {
namespace {

const QString kUser = QStringLiteral("user-1");
const QString kCompanion = QStringLiteral("companion-a");

class ShellOnTheModel : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        platform = makeSimPlatformServices(clock, &sim);
        AppModelEnvironment env = environment();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Parts{.services = {clock, random, paths, *defaults, platform, configuration},
                               .model = startUp.partsOf(*model)});
    }
    void TearDown() override
    {
        delegate.reset();
        model.reset();
    }

    // A launch whose companion picker was offered already, then signed in: a guest's panel stays
    // open, a signed-in person's closes.
    void launchSignedIn()
    {
        model->onboardingParts().session->preAuthIntroShownThisLaunch = true;
        delegate->applicationDidFinishLaunching();
        signIn();
    }
    void signIn()
    {
        const PlumoraUserProfile profile{.id = kUser, .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    // Runs the application's event loop until something ends it, or gives up after 5 s and
    // answers -1.
    static int runEventLoop()
    {
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        safetyNet.start(5000);
        return QCoreApplication::exec();
    }
    // Advances the clock in small steps, delivering queued reports between them, until `done`
    // holds or `limit` seconds have passed.
    bool runUntil(const std::function<bool()>& done, double limit = 3)
    {
        for (double spent = 0; spent <= limit; spent += 0.05) {
            for (int hop = 0; hop < 4; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            if (done())
                return true;
            clock.advance(seconds(0.05));
        }
        return done();
    }
    void signInWithACompanion()
    {
        signIn();
        model->companionParts().companionSelection->setSelectedPack(pebblePack(), std::nullopt, true);
        ASSERT_TRUE(
            waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
    }
    // Opens the conversation, waiting by processing events: a shell test before this one may have
    // quit with no event loop running, which leaves a nested loop told to return at once.
    void load(CompanionChatSessionController& session)
    {
        bool loaded = false;
        startTask(clock, nullptr, QStringLiteral("test.load"), [&](TaskContext) -> QCoro::Task<> {
            co_await session.loadMessages(kUser, kCompanion);
            loaded = true;
        });
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
    }
    void startDictation()
    {
        sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::speechRecognition, true);
        sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::microphone, true);
        startTask(clock, nullptr, QStringLiteral("test.speech"), [this](TaskContext) -> QCoro::Task<> {
            co_await model->desktopInteractionParts().desktopInteraction->toggleSpeechInput(
                SpeechCaptureFocusSurface::overlay, SpeechCapturePresentation::composer);
        });
    }

    SimPlatform sim;
    SimSecretStore chatHistorySecrets;
    ShellStartUpServices startUp{clock, paths};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppDelegate> delegate;
};

// The overlay's side tells the model's stage the screen it is placed on: during a move between the
// desktop and the top panel the stage keeps clear of that screen's panels.
TEST_F(ShellOnTheModel, TheStageLearnsTheScreenTheOverlayIsPlacedOn)
{
    connectOverlayToModel(delegate->desktopOverlay(), *model);
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    DesktopStageFacts facts = stage.facts();
    facts.portalMove = CompanionPlacementTransition{};
    stage.setFacts(facts);
    stage.setContainerSize({1200, 800});
    ASSERT_EQ(stage.stageViewport(), QRectF(0, 0, 1200, 800)) << "no screen yet";

    Q_EMIT delegate->desktopOverlay().overlayScreenPlaced(SimScreenProvider::makeScreen(
        QStringLiteral("eDP-1"), QRectF(0, 0, 1200, 800), EdgeInsets{.top = 28}));
    EXPECT_EQ(stage.stageViewport(), QRectF(0, 28, 1200, 772));
}

// The panel's views cost about as much as a figure to build: they wait for its first showing,
// and then get the model's parts all the same.
TEST_F(ShellOnTheModel, MenuPanelViewsAreBuiltOnFirstShowingWithTheModelsParts)
{
    // A launch whose companion picker has been offered already opens no panel by itself.
    model->onboardingParts().session->preAuthIntroShownThisLaunch = true;
    delegate->applicationDidFinishLaunching();
    MenuPanelWindow& panel = delegate->statusBarController()->menuPanel();
    EXPECT_FALSE(panel.isRootLoaded());
    EXPECT_EQ(panel.rootObject(), nullptr);

    delegate->statusBarController()->showMenuPanel();
    ASSERT_TRUE(panel.isRootLoaded());
    const auto parts = panel.rootObject()->property("parts").value<MenuPanelParts>();
    EXPECT_EQ(parts.menu, model->menuParts().menu.get());
    EXPECT_NE(parts.scaffold, nullptr);
}

// The first start's signed-out panel stays up: once no one has looked at it for a while (no focus,
// no pointer over it) its window draws no frame at all, and it draws again as soon as the pointer
// comes or it takes the focus.
TEST_F(ShellOnTheModel, APanelNoOneLooksAtDrawsNoFrameUntilThePointerOrTheFocusComes)
{
    model->onboardingParts().session->preAuthIntroShownThisLaunch = true;
    delegate->applicationDidFinishLaunching();
    StatusBarController& tray = *delegate->statusBarController();
    tray.showMenuPanel();
    MenuPanelWindow& panel = tray.menuPanel();
    int drawn = 0;
    QObject::connect(&panel, &QQuickWindow::frameSwapped, [&] { ++drawn; });
    const auto drawnOver = [&](std::chrono::milliseconds stretch) {
        const int before = drawn;
        QTest::qWait(int(stretch.count()));
        return drawn - before;
    };
    const auto drawsAgain = [&] {
        const int before = drawn;
        return waitUntil([&] { return drawn > before; });
    };
    // The entrance's springs run on Qt's own animation clock and end in their own time; then the
    // window draws nothing more for half a second.
    const auto fallsStill = [&] {
        for (int stretch = 0; stretch < 10; ++stretch) {
            if (drawnOver(std::chrono::milliseconds(500)) == 0)
                return true;
        }
        return false;
    };
    const auto advanceInSteps = [&](Duration span) {
        for (Duration spent{0}; spent < span; spent += seconds(0.05)) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            clock.advance(seconds(0.05));
        }
    };
    // Another window takes the focus: the panel keeps only the pointer, which is elsewhere.
    QWindow elsewhere;
    elsewhere.show();
    elsewhere.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return !panel.isActive(); }));
    advanceInSteps(seconds(2));
    ASSERT_TRUE(waitUntil([&] {
        const auto* video = panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("headerBackdropVideo"));
        return video && video->property("hasFrame").toBool();
    })) << "the header's video never showed";
    EXPECT_GT(drawnOver(std::chrono::milliseconds(500)), 0) << "the video does not play";

    advanceInSteps(MenuPanelAttention::lookAwayDelay);
    ASSERT_TRUE(fallsStill()) << "a panel no one looks at still draws";
    EXPECT_EQ(drawnOver(std::chrono::milliseconds(1500)), 0);

    // In the panel's margin, where nothing lights up under the pointer.
    const QPointF inside(4, 4);
    QEnterEvent enter(inside, inside, panel.mapToGlobal(inside));
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(drawsAgain()) << "the pointer came and the video stayed still";

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    advanceInSteps(MenuPanelAttention::lookAwayDelay);
    ASSERT_TRUE(fallsStill()) << "the pointer left and the video went on";
    EXPECT_EQ(drawnOver(std::chrono::milliseconds(1500)), 0);

    panel.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return panel.isActive(); }));
    EXPECT_TRUE(drawsAgain()) << "the panel took the focus and the video stayed still";
}

// A closed panel gives back the header video's pictures at once, and its next showing makes them
// again.
TEST_F(ShellOnTheModel, AClosedPanelLetsTheHeaderVideosPicturesGo)
{
    launchSignedIn();
    StatusBarController& tray = *delegate->statusBarController();
    MenuPanelWindow& panel = tray.menuPanel();
    const auto backdropPictures = [&] {
        return panel.rootObject()
                   ? panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("headerBackdropVideo"))
                   : nullptr;
    };
    const auto showsAPicture = [&] {
        const QQuickItem* pictures = backdropPictures();
        return pictures && pictures->property("hasFrame").toBool();
    };
    tray.showMenuPanel();
    ASSERT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    ASSERT_TRUE(waitUntil(showsAPicture)) << "the header's video never showed";

    tray.closeMenuPanel();
    ASSERT_TRUE(runUntil([&] { return !panel.isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return backdropPictures() == nullptr; }))
        << "the hidden panel keeps its pictures";
    clock.advance(MenuPanelRelease::settleDelay);

    tray.showMenuPanel();
    EXPECT_TRUE(waitUntil(showsAPicture)) << "the reopened panel shows no video";
}

// A panel closed for a moment reopens on the surface it had; one that stayed closed lets the
// surface go (its items, their nodes, the memory they held) and builds it again when it shows.
TEST_F(ShellOnTheModel, APanelThatStayedClosedLetsItsSurfaceGoAndBuildsItAgainToShow)
{
    launchSignedIn();
    StatusBarController& tray = *delegate->statusBarController();
    MenuPanelWindow& panel = tray.menuPanel();
    const auto surface = [&]() -> QQuickItem* {
        return panel.rootObject() ? panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("menuSurface"))
                                  : nullptr;
    };
    const auto closeAndWait = [&](Duration hidden) {
        tray.closeMenuPanel();
        EXPECT_TRUE(runUntil([&] { return !panel.isVisible(); }));
        clock.advance(hidden);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    tray.showMenuPanel();
    ASSERT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    const QPointer<QQuickItem> shown = surface();
    ASSERT_NE(shown, nullptr);

    closeAndWait(MenuPanelRelease::settleDelay / 2);
    EXPECT_EQ(surface(), shown.data()) << "a moment's close let the surface go";
    tray.showMenuPanel();
    ASSERT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    EXPECT_EQ(surface(), shown.data());
    const QRect shownFrame = panel.geometry();

    closeAndWait(MenuPanelRelease::settleDelay);
    EXPECT_TRUE(shown.isNull()) << "the closed panel keeps its surface";
    EXPECT_EQ(surface(), nullptr);

    tray.showMenuPanel();
    ASSERT_NE(surface(), nullptr) << "the panel shows without its surface";
    EXPECT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    EXPECT_TRUE(surface()->isVisible());
    // The release draws the hidden window at its smallest, so that its backing store lets the
    // panel-sized picture go: the reopened panel is where and as large as it was.
    EXPECT_TRUE(runUntil([&] { return panel.geometry() == shownFrame; }))
        << "reopened at " << panel.width() << "x" << panel.height() << ", shown at " << shownFrame.width()
        << "x" << shownFrame.height();
}

// What the release cuts (the surface, its compiled files, the symbols' pictures) comes back with
// the next showing: the same texts laid out as wide, every picture drawn at its size again.
TEST_F(ShellOnTheModel, APanelReopenedAfterItsReleaseShowsWhatItShowedBefore)
{
    launchSignedIn();
    StatusBarController& tray = *delegate->statusBarController();
    MenuPanelWindow& panel = tray.menuPanel();
    tray.showMenuPanel();
    const QQuickItem* root = panel.rootObject();
    ASSERT_NE(root, nullptr);
    // Each shown picture's address, state and size, and each shown text with its width.
    const auto shown = [&] {
        QStringList seen;
        const auto* surface = root->findChild<QQuickItem*>(QStringLiteral("menuSurface"));
        if (!surface)
            return seen;
        for (const QQuickItem* item : surface->findChildren<QQuickItem*>()) {
            if (!item->isVisible())
                continue;
            if (item->inherits("QQuickImage"))
                seen << QStringLiteral("picture %1 status %2 %3x%4")
                            .arg(item->property("source").toUrl().toString())
                            .arg(item->property("status").toInt())
                            .arg(item->property("paintedWidth").toReal())
                            .arg(item->property("paintedHeight").toReal());
            else if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
                seen << QStringLiteral("text %1 %2")
                            .arg(item->property("text").toString())
                            .arg(item->property("contentWidth").toReal());
        }
        seen.sort();
        return seen;
    };
    ASSERT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    const QStringList before = shown();
    ASSERT_TRUE(before.filter(QStringLiteral("picture image://")).size() > 0) << "the panel shows no symbol";
    ASSERT_TRUE(before.filter(QStringLiteral("text ")).size() > 0) << "the panel shows no text";

    tray.closeMenuPanel();
    ASSERT_TRUE(runUntil([&] { return !panel.isVisible(); }));
    clock.advance(MenuPanelRelease::settleDelay);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown().isEmpty()) << "the closed panel kept its surface";
    const QObject* loader = root->findChild<QObject*>(QStringLiteral("menuSurfaceLoader"));
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->property("source").toUrl().isEmpty() &&
                loader->property("sourceComponent").value<QObject*>() == nullptr)
        << "the closed panel's loader holds on to the surface's component";

    tray.showMenuPanel();
    ASSERT_TRUE(runUntil([&] { return panel.opacity() == 1; }));
    EXPECT_EQ(shown(), before);
}

TEST_F(ShellOnTheModel, QuittingEndsTheProgramOnlyOnceTheChatLinesAreWritten)
{
    CompanionChatSessionController& session = *model->chatParts().chatSession;
    load(session);
    session.acceptUserMessage(QStringLiteral("see you tomorrow"), kUser, kCompanion);
    ASSERT_EQ(session.appends().pendingCount(), 1u);

    // The tray's Quit before the write is done: the event loop must run on until it is.
    delegate->quit();
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(session.appends().pendingCount(), 0u);

    CompanionChatSessionController reader(
        {.store = session.store(), .cloudStore = nullptr, .clock = clock, .diagnostics = nullptr});
    load(reader);
    EXPECT_EQ(reader.messageCount(), 1);
}

TEST_F(ShellOnTheModel, LeavingTheProgramStopsListeningAndComingBackListensAgain)
{
    signInWithACompanion();
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    startDictation();
    ASSERT_TRUE(runUntil([&] { return capture.desktopIsListening(); }, 1));

    delegate->applicationDidResignActive();
    EXPECT_TRUE(runUntil([&] { return !capture.desktopIsListening(); }));
    EXPECT_TRUE((*model->desktopInteractionParts().speechInput).desktopSpeechCapturePaused());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Voice input paused while Fablewisp is inactive"));

    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(runUntil([&] { return capture.desktopIsListening(); }));
    EXPECT_FALSE((*model->desktopInteractionParts().speechInput).desktopSpeechCapturePaused());
}

// The screensaver reaches the camera through the shell: the framing closes with its sentence and
// the overlay lets clicks through again.
TEST_F(ShellOnTheModel, TheScreensaverClosesTheCameraFraming)
{
    delegate->applicationDidFinishLaunching();
    ASSERT_NO_FATAL_FAILURE(signInWithACompanion());
    DesktopCameraController& camera = *model->cameraParts().camera;
    const DesktopCameraFraming& framing = *model->cameraParts().framingState;
    camera.openDesktopCameraCapture();
    ASSERT_TRUE(framing.presented());
    ASSERT_TRUE(model->desktopSubsystemParts()
                    .placement->desktopOverlay->overlayInteractionState()
                    .cameraCapturePresented);

    sim.screenInactivity->setScreensaverActive(true);
    EXPECT_TRUE(runUntil([&] { return !framing.presented(); }));
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Camera closed when the computer went inactive"));
    EXPECT_FALSE(model->desktopSubsystemParts()
                     .placement->desktopOverlay->overlayInteractionState()
                     .cameraCapturePresented);
}

// The tray's placement entry names the way back as soon as the companion has settled in the top
// panel, before the menu next opens: a tray that shows the menu over D-Bus sizes it from the text
// it holds then, and a longer text set as it opens is cut off.
TEST_F(ShellOnTheModel, TheTrayEntryNamesTheWayBackOnceTheCompanionSitsInTheTopPanel)
{
    ScreenInfo screen = SimScreenProvider::makeScreen(QStringLiteral("main"), QRectF(0, 0, 1600, 1000),
                                                      EdgeInsets{.top = 32});
    screen.isMain = true;
    sim.screens->setScreens({screen});
    // As the program joins them: the model's moves place the shell's overlay anew.
    std::optional<OverlayHostRelay::Joined> overlayJoined(std::in_place, overlayRelay,
                                                          delegate->desktopOverlay());
    delegate->applicationDidFinishLaunching();
    ASSERT_NO_FATAL_FAILURE(signInWithACompanion());
    const QMenu& menu = delegate->statusBarController()->contextMenu();
    const auto entryText = [&] {
        const QList<QAction*> actions = menu.actions();
        return actions.isEmpty() ? QString() : actions.first()->text();
    };
    ASSERT_EQ(entryText(), QStringLiteral("Send to the Top Panel"));

    model->desktopSubsystemParts().placement->placement->togglePlacement();

    EXPECT_TRUE(runUntil([&] { return entryText() == QStringLiteral("Bring Down to the Desktop"); }, 10))
        << "the entry still reads " << entryText().toStdString();
    overlayJoined.reset();
}

} // namespace
} // namespace plumora::testing
