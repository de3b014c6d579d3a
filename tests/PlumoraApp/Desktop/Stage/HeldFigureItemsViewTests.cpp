// While the figure walks in a window of its own, the overlay's items that follow it hold still and
// the overlay draws no frame for the walk: the figure's window (with the shadow under the figure,
// or the shadow's own window when the figure is high above it), the input region and the figure's
// hit test follow the figure instead, until the pointer comes over the overlay.

#include "../../Companion/CompanionTestPacks.h"
#include "../../Companion/OverlayCompanionFixture.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionItem.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayClickThroughTracker.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace plumora::testing {
namespace {

constexpr QSize kOverlaySize(1000, 700);

// The offscreen platform alone would keep the figure in the overlay's scene.
class OwnWindowChosen
{
public:
    OwnWindowChosen() { qputenv("PLUMORA_FIGURE_WINDOW", "1"); }
    ~OwnWindowChosen() { qunsetenv("PLUMORA_FIGURE_WINDOW"); }
};

// The overlay's root on a real overlay window with its input region and click-through tracker,
// the test pack's skeletal figure standing on the stage floor, drawn in its own window.
class HeldFigureItems : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        pointer = dynamic_cast<SimPointerSource*>(platform.pointer.get());
        ASSERT_NE(pointer, nullptr);
        model = std::make_unique<AppModel>(environment());
        loadPackWithScene(companion.scene, pebblePack());
        stage.renderPlayback()->follow(companion.scene);
        stage.measureFeetOf(companion.scene);
        stage.setDesktopCompanionScale(1);
        stage.setDesktopCompanionProgress(0.3);
        stageState.setPack(companion.scene.selectedPackIDText(), 1);
        OverlayLayerSlots::RootFacts facts;
        facts.overlayShouldBeVisible = true;
        rootState.setFacts(facts);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const DesktopOverlayParts parts{.companionStage = &companion.scene,
                                        .companionPosition = stage.positionModel(),
                                        .stageModel = &stage,
                                        .rootState = &rootState,
                                        .stageState = &stageState,
                                        .desktopInteraction =
                                            model->desktopInteractionParts().desktopInteraction.get()};
        overlay = std::make_unique<OverlayWindowController>(OverlayWindowController::Parts{
            .engine = engine,
            .clock = clock,
            .windowManager = hints,
            .frame = QRect(QPoint(), kOverlaySize),
            .root = QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
            .rootProperties = {{QStringLiteral("parts"), QVariant::fromValue(parts)}}});
        ASSERT_TRUE(overlay->window().isRootLoaded());
        tracker = std::make_unique<DesktopOverlayClickThroughTracker>(
            DesktopOverlayClickThroughTracker::Parts{.clock = clock, .pointer = *pointer});
        tracker->attach(&overlay->window());
        overlay->orderFront();
        ASSERT_TRUE(waitUntil([&] { return overlay->window().isExposed(); }));

        QQuickItem* avatar = find<QQuickItem>("desktopCompanion");
        ASSERT_NE(avatar, nullptr);
        figure = avatar->property("renderView").value<NativeSpineCompanionView*>();
        ASSERT_NE(figure, nullptr);
        frame = find<QQuickItem>("desktopCompanionFrame");
        shadow = find<QQuickItem>("companionGroundShadow");
        shadowWindow = find<GroundShadowWindow>("companionGroundShadowWindow");
        surface = find<DesktopCompanionInteractionItem>("desktopCompanionInteraction");
        ASSERT_TRUE(frame && shadow && shadowWindow && surface);
        ASSERT_TRUE(waitUntil([&] {
            const NativeSpineFigureWindow* own = figure->ownWindow();
            return figure->drawsInOwnWindow() && own && own->isVisible() && own->showsPicture();
        })) << "the figure never went into its own window";
        // The offscreen platform's pointer rests on the overlay as it shows: it goes elsewhere.
        pointerLeaves();
        ASSERT_TRUE(settled());
    }

    // The first object of that name among the overlay's items and what each holds.
    template <typename T> T* find(const char* name) const
    {
        return qobject_cast<T*>(findIn(overlay->window().contentItem(), QString::fromLatin1(name)));
    }
    static QObject* findIn(QQuickItem* item, const QString& name)
    {
        if (item->objectName() == name)
            return item;
        if (QObject* held = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return held;
        for (QQuickItem* child : item->childItems())
            if (QObject* found = findIn(child, name))
                return found;
        return nullptr;
    }

    // The overlay drew what it was asked for and asks for nothing more.
    bool settled()
    {
        QSignalSpy swapped(&overlay->window(), &QQuickWindow::frameSwapped);
        for (int quiet = 0, tries = 0; quiet < 3 && tries < 60; ++tries) {
            const qsizetype before = swapped.size();
            waitUntil([] { return false; }, std::chrono::milliseconds(30));
            quiet = swapped.size() == before ? quiet + 1 : 0;
            if (quiet == 3)
                return true;
        }
        return false;
    }

    // The figure's frame, where it stands now in the overlay (the stage's own answer).
    QPoint figurePlace() const
    {
        const QSizeF figureSize = stageState.avatarSize();
        const QPointF origin = stage.positionModel()->figureOrigin(
            QSizeF(kOverlaySize), figureSize, stage.positionModel()->progress(),
            stage.positionModel()->lift(), companion.scene.selectedPackIDText(),
            stage.positionModel()->groundRevision());
        const double turn = stage.positionModel()->turnCorrection(stage.positionModel()->facingRight(),
                                                                  companion.scene.selectedPackIDText());
        return QPoint(int(std::round(origin.x() + turn)), int(std::round(origin.y())));
    }

    // A step of a walk, and the time the overlay would take to draw a frame for it.
    void walkTo(double progress)
    {
        stage.setDesktopCompanionProgress(progress);
        waitUntil([] { return false; }, std::chrono::milliseconds(40));
    }

    // A point of the figure's silhouette, from its frame's top left.
    std::optional<QPoint> pointOnSilhouette() const
    {
        for (int y = 20; y < int(figure->height()); y += 4)
            for (int x = 20; x < int(figure->width()); x += 4)
                if (figure->hitTest(QPointF(x, y)))
                    return figure->mapToItem(frame, QPointF(x, y)).toPoint();
        return std::nullopt;
    }

    void pointerComesOver(QPoint at)
    {
        QEnterEvent enter(at, at, overlay->window().mapToGlobal(at));
        QCoreApplication::sendEvent(&overlay->window(), &enter);
    }
    void pointerLeaves()
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&overlay->window(), &leave);
    }

    bool takes(QPoint point) const { return hints.takesClickAt(overlay->window(), point); }

    OwnWindowChosen chosen;
    OverlayCompanion companion;
    DesktopStageModel stage{{.clock = companion.clock, .overlay = companion.overlayRelay}};
    OverlayLayerRegistry stageLayers;
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = companion.clock, .layers = stageLayers, .actions = stageActions}};
    OverlayRootState rootState;
    std::unique_ptr<AppModel> model;
    SimWindowManagerHints hints;
    SimPointerSource* pointer = nullptr;
    QQmlEngine engine;
    std::unique_ptr<OverlayWindowController> overlay;
    std::unique_ptr<DesktopOverlayClickThroughTracker> tracker;
    NativeSpineCompanionView* figure = nullptr;
    QQuickItem* frame = nullptr;
    QQuickItem* shadow = nullptr;
    GroundShadowWindow* shadowWindow = nullptr;
    DesktopCompanionInteractionItem* surface = nullptr;
};

TEST_F(HeldFigureItems, AWalkInTheFiguresOwnWindowDrawsNoOverlayFrame)
{
    const QPoint heldAt = frame->position().toPoint();
    const QPoint ownWindowAt = figure->ownWindow()->position();
    const QPoint startPlace = figurePlace();
    QSignalSpy overlayFrames(&overlay->window(), &QQuickWindow::frameSwapped);
    for (const double progress : {0.31, 0.32, 0.34, 0.37, 0.4}) {
        walkTo(progress);
        const QPoint walked = figurePlace() - startPlace;
        ASSERT_NE(walked, QPoint());
        EXPECT_EQ(frame->position().toPoint(), heldAt) << "the figure's frame moved in the overlay";
        EXPECT_EQ(figure->placeShift().toPoint(), walked);
        EXPECT_EQ(figure->ownWindow()->position(), ownWindowAt + walked)
            << "the figure's window stayed behind";
    }
    EXPECT_EQ(overlayFrames.size(), 0) << "the overlay drew frames for the walk";
    EXPECT_FALSE(shadow->isVisible()) << "the overlay still draws the shadow";
    // One window moves a step: the shadow is drawn in the figure's.
    EXPECT_TRUE(shadowWindow->drawnWithFigure());
    EXPECT_FALSE(figure->ownWindow()->underlayRect().isEmpty());
    EXPECT_FALSE(shadowWindow->window() && shadowWindow->window()->isVisible())
        << "the shadow's own window shows as well";
}

// A window's pixels as the window server holds them.
QImage grabbed(const QWindow& window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The figure's window shows the overlay's shadow with the figure over it, as the two windows did
// together: the same size, softness, place and opacity, up to rounding.
TEST_F(HeldFigureItems, TheFiguresWindowShowsTheOverlaysShadowUnderTheFigure)
{
    pointerComesOver(QPoint(1, 1));
    walkTo(0.4137); // a place whose shadow box starts between pixels
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shadow->isVisible());
    ASSERT_FALSE(shadowWindow->drawnWithFigure());
    const QImage overlayPicture =
        overlay->window().grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QWindow& window = *figure->ownWindow();
    const QImage figureAlone = grabbed(window);
    const QPoint figureAloneAt = window.position();

    pointerLeaves();
    ASSERT_TRUE(waitUntil([&] { return shadowWindow->drawnWithFigure(); }));
    const QImage both = grabbed(window);
    ASSERT_FALSE(figure->ownWindow()->underlayRect().isEmpty());
    // What the overlay's shadow and the figure's window over it made.
    QImage expected =
        overlayPicture.copy(QRect(window.position() - overlay->window().position(), window.size()));
    QPainter painter(&expected);
    painter.drawImage(figureAloneAt - window.position(), figureAlone);
    painter.end();
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x) {
            const QRgb a = both.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int off = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (off > worst) {
                worst = off;
                worstAt = QPoint(x, y);
            }
        }
    EXPECT_LE(worst, 1) << "the figure's window differs from the two windows' composite at " << worstAt.x()
                        << ", " << worstAt.y();
}

// High above its shadow (a jump, a fall) the figure's window does not grow: the shadow shows in a
// window of its own, the very pixels the overlay drew for the same place, blur and size.
TEST_F(HeldFigureItems, FarBelowTheFigureTheShadowsOwnWindowShowsTheOverlaysShadowPixelForPixel)
{
    pointerComesOver(QPoint(1, 1));
    walkTo(0.4137);
    // In the air, the shadow stays on the floor.
    stage.setDesktopIsAirborne(true);
    stage.setDesktopCompanionLift(300);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shadow->isVisible());
    const QImage overlayPicture =
        overlay->window().grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    pointerLeaves();
    // Made now, the window is drawn once it is exposed.
    ASSERT_TRUE(waitUntil([&] {
        const auto* own = qobject_cast<const NativeSpineFigureWindow*>(shadowWindow->window());
        return own && own->isVisible() && own->showsPicture();
    }));
    EXPECT_FALSE(shadowWindow->drawnWithFigure());
    EXPECT_TRUE(figure->ownWindow()->underlayRect().isEmpty());
    const QWindow& window = *shadowWindow->window();
    const QImage own = grabbed(window);
    ASSERT_FALSE(own.isNull());
    const QRect inOverlay(window.position() - overlay->window().position(), window.size());
    EXPECT_TRUE(own == overlayPicture.copy(inOverlay))
        << "the shadow's window differs from the overlay's shadow at " << inOverlay.x() << ", "
        << inOverlay.y();
    EXPECT_GT(qAlpha(own.pixel(own.width() / 2, own.height() / 2)), 0) << "the window shows no shadow";
}

TEST_F(HeldFigureItems, TheInputRegionAndTheHitTestFollowTheHeldFigure)
{
    const std::optional<QPoint> onFigure = pointOnSilhouette();
    ASSERT_TRUE(onFigure) << "no point of the figure takes a hit";
    const QPoint heldPoint = frame->mapToScene(QPointF(*onFigure)).toPoint();
    // Farther than the figure is wide, so the held frame and the figure share no point.
    walkTo(0.7);
    const QPoint realPoint = heldPoint + figure->placeShift().toPoint();
    ASSERT_GT(std::abs(realPoint.x() - heldPoint.x()), int(frame->width()));

    EXPECT_TRUE(surface->companionRegionContains(realPoint))
        << "the figure's hit test stayed at the held place";
    EXPECT_FALSE(surface->companionRegionContains(heldPoint));
    pointer->moveTo(realPoint);
    EXPECT_TRUE(takes(realPoint)) << "a click on the walked figure falls through";
    EXPECT_FALSE(takes(heldPoint));
    pointer->moveTo(heldPoint);
    EXPECT_FALSE(takes(realPoint));
    EXPECT_FALSE(takes(heldPoint)) << "the held frame takes clicks where no figure is";

    // The figure walks on under a resting pointer: the region follows it without a frame.
    pointer->moveTo(realPoint + QPoint(40, 0));
    walkTo(0.74);
    EXPECT_EQ(takes(realPoint + QPoint(40, 0)), surface->companionRegionContains(realPoint + QPoint(40, 0)));
}

// The held figure walks under a pointer resting ahead of it and on past it: at every step the
// clicks there are taken exactly while the silhouette lies under the pointer. Held again from
// another place (the items went to the figure meanwhile), it does the same walking back.
TEST_F(HeldFigureItems, AHeldFigureTakesTheClicksOfARestingPointerExactlyWhileOnIt)
{
    const std::optional<QPoint> onFigure = pointOnSilhouette();
    ASSERT_TRUE(onFigure) << "no point of the figure takes a hit";
    walkTo(0.55);
    const QPoint resting = frame->mapToScene(QPointF(*onFigure)).toPoint() + figure->placeShift().toPoint();
    walkTo(0.3);
    ASSERT_GT(std::abs(figurePlace().x() + onFigure->x() - resting.x()), int(frame->width()))
        << "the walk starts with the pointer on the figure";
    pointer->moveTo(resting);

    const auto walkOver = [&](double from, double to) {
        int onIt = 0;
        const double step = (to - from) / 40;
        for (int i = 1; i <= 40; ++i) {
            walkTo(from + step * i);
            const bool truth = surface->companionRegionContains(resting);
            EXPECT_EQ(takes(resting), truth) << "at progress " << from + step * i;
            onIt += truth ? 1 : 0;
        }
        return onIt;
    };
    EXPECT_GT(walkOver(0.3, 0.7), 0) << "the walk never came under the pointer";
    EXPECT_FALSE(takes(resting));

    // The items go to the figure and hold there once the pointer is gone.
    pointerComesOver(QPoint(1, 1));
    walkTo(0.72);
    pointerLeaves();
    ASSERT_TRUE(settled());
    pointer->moveTo(resting);
    EXPECT_GT(walkOver(0.72, 0.3), 0) << "the walk back never came under the pointer";
}

// The screen reader meets the figure where it walked, not at the held place, and where it stands
// once the hold ends; it reads and presses it as before.
TEST_F(HeldFigureItems, TheScreenReaderFindsTheFigureWhereItIs)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(surface);
    ASSERT_NE(node, nullptr);
    const auto globalPlace = [&](QPoint inOverlay) { return overlay->window().mapToGlobal(inOverlay); };
    walkTo(0.7);
    ASSERT_NE(figure->placeShift(), QPointF());
    EXPECT_EQ(node->rect(), QRect(globalPlace(figurePlace()), frame->size().toSize()))
        << "the screen reader finds the figure at the held place";
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name), companion.scene.selectedPackDisplayName());
    ASSERT_NE(node->actionInterface(), nullptr);
    EXPECT_EQ(node->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    pointerComesOver(figurePlace() + QPoint(10, 10));
    ASSERT_EQ(figure->placeShift(), QPointF());
    EXPECT_EQ(node->rect(), QRect(globalPlace(figurePlace()), frame->size().toSize()));
}

TEST_F(HeldFigureItems, ThePointerComingOverTheOverlayPutsTheItemsWhereTheFigureIs)
{
    walkTo(0.5);
    ASSERT_NE(figure->placeShift(), QPointF());
    const QPoint ownWindowAt = figure->ownWindow()->position();
    QSignalSpy overlayFrames(&overlay->window(), &QQuickWindow::frameSwapped);

    pointerComesOver(figurePlace() + QPoint(10, 10));
    EXPECT_EQ(frame->position().toPoint(), figurePlace()) << "a hover would find the frame at the held place";
    EXPECT_EQ(figure->placeShift(), QPointF());
    ASSERT_TRUE(waitUntil([&] { return shadow->isVisible(); }));
    EXPECT_EQ(figure->ownWindow()->position(), ownWindowAt) << "the figure's window jumped";
    ASSERT_TRUE(waitUntil([&] { return !shadowWindow->drawnWithFigure(); }));
    EXPECT_FALSE(overlayFrames.isEmpty())
        << "the figure's window dropped the shadow before the overlay drew it";
    EXPECT_TRUE(figure->ownWindow()->underlayRect().isEmpty());

    // Over the overlay, the items follow the walk as they always did.
    walkTo(0.52);
    EXPECT_EQ(frame->position().toPoint(), figurePlace());
    EXPECT_EQ(figure->placeShift(), QPointF());

    // Once the pointer is gone they hold again from where the figure stands then.
    pointerLeaves();
    const QPoint heldAt = frame->position().toPoint();
    walkTo(0.55);
    EXPECT_EQ(frame->position().toPoint(), heldAt);
    EXPECT_EQ(figure->placeShift().toPoint(), figurePlace() - heldAt);
}

// A hold's start: the figure's window takes the shadow only once the overlay drew a frame without
// its own, so no frame shows both.
TEST_F(HeldFigureItems, TheHoldsShadowShowsOnlyOnceTheOverlayDroppedItsOwn)
{
    pointerComesOver(QPoint(1, 1));
    ASSERT_TRUE(settled());
    ASSERT_FALSE(shadowWindow->drawnWithFigure());
    bool bothAtFirstFrame = false;
    bool framed = false;
    QObject::connect(&overlay->window(), &QQuickWindow::frameSwapped, &overlay->window(), [&] {
        if (!std::exchange(framed, true))
            bothAtFirstFrame = shadowWindow->drawnWithFigure();
    });
    pointerLeaves();
    ASSERT_TRUE(waitUntil([&] { return shadowWindow->drawnWithFigure(); }));
    EXPECT_TRUE(framed);
    EXPECT_FALSE(bothAtFirstFrame) << "the figure's window drew the shadow while the overlay still did";
}

// An item of the overlay drawn where the figure walks to (a note standing on the desktop) is over
// it there: the figure goes back to the overlay's scene, and its items to where it is.
TEST_F(HeldFigureItems, WalkingUnderAnItemOfTheOverlayBringsTheFigureBackToIt)
{
    const QPoint ahead = figurePlace() + QPoint(260, 60);
    auto* note = new QQuickItem(overlay->window().contentItem());
    note->setFlag(QQuickItem::ItemHasContents);
    note->setPosition(ahead);
    note->setSize({40, 40});
    ASSERT_TRUE(settled());
    ASSERT_TRUE(figure->drawsInOwnWindow()) << "the note is not over the figure yet";
    walkTo(0.5);
    ASSERT_TRUE(waitUntil([&] { return !figure->drawsInOwnWindow(); })) << "the figure walked over the note";
    EXPECT_EQ(frame->position().toPoint(), figurePlace());
    EXPECT_EQ(figure->placeShift(), QPointF());
    EXPECT_TRUE(waitUntil([&] { return shadow->isVisible(); }));
}

TEST_F(HeldFigureItems, ADragPutsTheItemsWhereTheFigureIs)
{
    walkTo(0.5);
    stage.setDesktopIsDragging(true);
    EXPECT_EQ(frame->position().toPoint(), figurePlace());
    EXPECT_EQ(figure->placeShift(), QPointF());
}

} // namespace
} // namespace plumora::testing
