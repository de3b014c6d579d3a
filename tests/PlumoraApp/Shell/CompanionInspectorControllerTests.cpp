// The floating inspector's window over the real model: made at the first show and placed once,
// 20 pixels inside the top-right of the primary screen's work area; faded in and out on the
// virtual clock; a quick off and on leaves it up; a hide before any window restores nothing.
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/CompanionInspectorController.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>

namespace plumora::testing {
namespace {

class InspectorWindow : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        model =
            std::make_unique<AppModel>(environment({QStringLiteral("fablewisp"), QStringLiteral("--dev")}));
        ScreenInfo screen;
        screen.name = QStringLiteral("main");
        screen.frame = QRectF(0, 0, 1600, 1000);
        screen.visibleFrame = QRectF(0, 32, 1540, 968);
        screen.isMain = true;
        ScreenInfo side = screen;
        side.name = QStringLiteral("side");
        side.frame = side.visibleFrame = QRectF(1600, 0, 800, 600);
        side.isMain = false;
        screens.setScreens({side, screen});
    }
    void TearDown() override
    {
        controller.reset();
        model.reset();
    }
    void makeController()
    {
        controller = std::make_unique<CompanionInspectorController>(CompanionInspectorController::Parts{
            .engine = engine,
            .clock = clock,
            .screens = screens,
            .windowManager = hints,
            .menu = menu(),
            .model = *model->menuPagesSubsystemParts().developer->inspector,
            .inspector = *model->companionLifecycleParts().companionInspector});
    }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }
    QString lastEmote() const { return model->companionParts().companionScene->state().lastEmote; }

    QQmlEngine engine;
    SimScreenProvider screens;
    SimWindowManagerHints hints;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CompanionInspectorController> controller;
};

TEST_F(InspectorWindow, TheFirstShowMakesAndPlacesThePanelLaterShowsKeepWhereItWasDragged)
{
    makeController();
    EXPECT_EQ(controller->panel(), nullptr) << "no window before the first show";

    menu().setInspectorPresented(true);
    QQuickView* panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->rootObject(), nullptr) << "the view loaded";
    EXPECT_EQ(panel->size(), QSize(340, 540));
    EXPECT_EQ(panel->position(), QPoint(1540 - 340 - 20, 32 + 20)) << "inside the primary screen's work area";
    EXPECT_TRUE(panel->flags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel->flags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_EQ(hints.onAllWorkspaces.size(), 1u);
    EXPECT_EQ(panel->opacity(), 0.0) << "the fade starts from nothing";
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(panel->opacity(), 1.0);
    EXPECT_TRUE(panel->isVisible());

    panel->setPosition(100, 200);
    menu().setInspectorPresented(false);
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(panel->isVisible()) << "still fading out";
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(panel->isVisible());

    menu().setInspectorPresented(true);
    EXPECT_EQ(controller->panel(), panel) << "the window is kept";
    EXPECT_EQ(panel->position(), QPoint(100, 200)) << "placed at the first show only";
}

TEST_F(InspectorWindow, OffAndOnWithinTheFadeLeavesThePanelUp)
{
    makeController();
    menu().setInspectorPresented(true);
    clock.advance(std::chrono::milliseconds(300));
    menu().setInspectorPresented(false);
    clock.advance(std::chrono::milliseconds(100));
    menu().setInspectorPresented(true);
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(controller->panel()->opacity(), 1.0);
    EXPECT_TRUE(menu().inspectorPresented());
}

TEST_F(InspectorWindow, WithoutAScreenAtTheFirstShowThePanelIsNeverPlaced)
{
    screens.setScreens({});
    makeController();
    menu().setInspectorPresented(true);
    ASSERT_NE(controller->panel(), nullptr);
    const QPoint first = controller->panel()->position();
    menu().setInspectorPresented(false);
    clock.advance(std::chrono::milliseconds(300));
    ScreenInfo screen;
    screen.name = QStringLiteral("late");
    screen.frame = screen.visibleFrame = QRectF(0, 0, 1000, 800);
    screen.isMain = true;
    screens.setScreens({screen});
    menu().setInspectorPresented(true);
    EXPECT_EQ(controller->panel()->position(), first);
    EXPECT_TRUE(controller->hasPositionedPanel());
}

TEST_F(InspectorWindow, HidingBeforeAnyWindowRestoresNothingAndClosingWritesOnlyWhenOn)
{
    model->companionLifecycleParts().companionInspector->inspectorPlayAnimation(QStringLiteral("any"), true);
    ASSERT_EQ(lastEmote(), QStringLiteral("inspector"));
    makeController();
    EXPECT_EQ(lastEmote(), QStringLiteral("inspector")) << "no window: the model is not called";

    QSignalSpy presented(&menu(), &MenuRoutingModel::inspectorPresentedChanged);
    model->menuPagesSubsystemParts().developer->inspector->close();
    EXPECT_EQ(presented.count(), 0);

    menu().setInspectorPresented(true);
    model->menuPagesSubsystemParts().developer->inspector->close();
    EXPECT_FALSE(menu().inspectorPresented());
    EXPECT_EQ(lastEmote(), QStringLiteral("idle")) << "closing puts the companion back to normal";
}

} // namespace
} // namespace plumora::testing
