// The figure drawn in a window of its own: the same pixels as its scene would show, and back in
// the scene as soon as another item is drawn over it.

#include "RenderViewFixtures.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowFit.h"
#include "bench_render/PackRenderFrames.h"

#include "TestSupport/EventLoopWait.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace plumora;
using namespace plumora::renderviewtest;
using plumora::testing::waitUntil;

namespace {

// The test runs on the offscreen platform, where the platform rule alone would keep the figure in
// its scene.
class OwnWindowChosen
{
public:
    OwnWindowChosen() { qputenv("PLUMORA_FIGURE_WINDOW", "1"); }
    ~OwnWindowChosen() { qunsetenv("PLUMORA_FIGURE_WINDOW"); }
};

// The test pack's idle figure at `place` in a 200 × 200 window, in its own window or not.
struct PackFigure
{
    PackFigure(bool ownWindow, QPointF place)
    {
        auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
        if (!figure)
            return;
        source = std::make_shared<renderfixtures::PackFrameSource>(std::move(*figure), "pebble_idle_A");
        fixture.view->setPosition(place);
        fixture.view->setSize(QSizeF(160, 190));
        fixture.view->setMayDrawInOwnWindow(ownWindow);
        fixture.view->setFrameSource(source);
    }

    bool show(double time)
    {
        const int drawn = fixture.view->drawnFrameCount();
        fixture.view->setTimelineTime(time);
        return waitUntil([&] { return fixture.view->drawnFrameCount() > drawn; });
    }

    // The next frame of the scene's window is out.
    bool sceneFrame()
    {
        QSignalSpy swapped(&fixture.window, &QQuickWindow::frameSwapped);
        fixture.window.update();
        return waitUntil([&] { return !swapped.isEmpty(); });
    }

    bool ownWindowShows() const
    {
        const NativeSpineFigureWindow* own = fixture.view->ownWindow();
        return fixture.view->drawsInOwnWindow() && own && own->isVisible() && own->showsPicture();
    }

    // What a person sees: the scene's window over black, the own window (while it shows) over that.
    QImage screen()
    {
        QImage seen = fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const NativeSpineFigureWindow* own = fixture.view->ownWindow();
        if (own && own->isVisible()) {
            const QPixmap picture = own->screen()->grabWindow(own->winId());
            QPainter(&seen).drawPixmap(own->position() - fixture.window.position(), picture);
        }
        return seen;
    }

    OwnWindowChosen chosen;
    RenderViewWindow fixture;
    std::shared_ptr<renderfixtures::PackFrameSource> source;
};

// Standing inside the window, and with its feet's margin past the window's bottom edge, which
// the scene cuts off.
TEST(FigureOwnWindow, FixedPosesLookExactlyAsTheSceneDrawsThem)
{
    for (const QPointF place : {QPointF(20, 6), QPointF(20, 30)}) {
        PackFigure scene(false, place), own(true, place);
        ASSERT_TRUE(scene.source) << "the test pack was not generated";
        for (const double time : {0.1, 0.25, 0.5, 0.9}) {
            ASSERT_TRUE(scene.show(time));
            ASSERT_TRUE(own.show(time));
            ASSERT_TRUE(waitUntil([&] { return own.ownWindowShows(); })) << "at " << time;
            // The scene dropped its own copy of the figure once the window showed it.
            ASSERT_TRUE(own.sceneFrame());
            const QImage withoutFigure =
                own.fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32);
            QImage black(withoutFigure.size(), QImage::Format_RGB32);
            black.fill(Qt::black);
            EXPECT_TRUE(withoutFigure == black) << "the scene still draws the figure at " << time;
            EXPECT_TRUE(own.screen() ==
                        scene.fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32))
                << "the own window's pixels differ at " << time << " placed at " << place.y();
        }
    }
}

// What the own window sends the window server: a pose that changes part of the picture sends
// only the tiles it changed, and a move alone sends nothing but the window's new place.
TEST(FigureOwnWindow, APoseChangeSendsOnlyTheTilesItChanged)
{
    PackFigure figure(true, {20, 6});
    ASSERT_TRUE(figure.source) << "the test pack was not generated";
    ASSERT_TRUE(figure.show(0.1));
    ASSERT_TRUE(waitUntil([&] { return figure.ownWindowShows(); }));
    const NativeSpineFigureWindow& own = *figure.fixture.view->ownWindow();
    const qint64 whole = qint64(own.width()) * own.height();
    const qint64 before = own.sentPixelCount();
    ASSERT_TRUE(figure.show(0.25));
    const qint64 sent = own.sentPixelCount() - before;
    EXPECT_GT(sent, 0) << "the new pose was not sent";
    EXPECT_LT(sent, whole) << "the whole picture was sent again for a pose that changed a part of it";
}

TEST(FigureOwnWindow, AMoveAloneMovesTheWindowAndSendsNoPixels)
{
    PackFigure scene(false, {23, 8}), own(true, {20, 6});
    ASSERT_TRUE(scene.source) << "the test pack was not generated";
    ASSERT_TRUE(scene.show(0.5));
    ASSERT_TRUE(own.show(0.5));
    ASSERT_TRUE(waitUntil([&] { return own.ownWindowShows(); }));
    const NativeSpineFigureWindow& window = *own.fixture.view->ownWindow();
    const QPoint before = window.position();
    const qint64 sent = window.sentPixelCount();

    own.fixture.view->setPosition({23, 8});
    ASSERT_TRUE(own.sceneFrame());
    EXPECT_EQ(window.position(), before + QPoint(3, 2));
    EXPECT_EQ(window.sentPixelCount(), sent) << "the moved figure was drawn again";
    EXPECT_TRUE(own.ownWindowShows());
    EXPECT_TRUE(own.screen() == scene.fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32))
        << "the moved window does not show what the scene shows there";
}

TEST(FigureOwnWindow, AHalfPixelPlaceStaysInTheScene)
{
    PackFigure figure(true, {20.5, 6});
    ASSERT_TRUE(figure.source) << "the test pack was not generated";
    ASSERT_TRUE(figure.show(0.5));
    ASSERT_TRUE(figure.sceneFrame());
    ASSERT_TRUE(figure.sceneFrame());
    EXPECT_FALSE(figure.fixture.view->drawsInOwnWindow()) << "a smoothed picture cannot be copied";
}

TEST(FigureOwnWindow, AnItemOverTheFigureTakesItBackToTheSceneAndLeavingFreesIt)
{
    PackFigure scene(false, {20, 6}), own(true, {20, 6});
    ASSERT_TRUE(scene.source) << "the test pack was not generated";
    ASSERT_TRUE(scene.show(0.5));
    ASSERT_TRUE(own.show(0.5));
    ASSERT_TRUE(waitUntil([&] { return own.ownWindowShows(); }));

    // A bubble over the figure's head, drawn after it.
    auto* bubble = new QQuickItem(own.fixture.window.contentItem());
    bubble->setFlag(QQuickItem::ItemHasContents);
    bubble->setPosition({90, 10});
    bubble->setSize({60, 30});
    ASSERT_TRUE(own.sceneFrame());
    EXPECT_FALSE(own.fixture.view->drawsInOwnWindow()) << "the bubble would be drawn under the figure";
    // The frame that drew the figure again into the scene is out: the own window is gone.
    ASSERT_TRUE(own.sceneFrame());
    ASSERT_NE(own.fixture.view->ownWindow(), nullptr);
    EXPECT_FALSE(own.fixture.view->ownWindow()->isVisible());
    EXPECT_TRUE(own.screen() == scene.fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32))
        << "the scene does not show the figure as before";

    bubble->setVisible(false);
    ASSERT_TRUE(own.sceneFrame());
    EXPECT_TRUE(own.fixture.view->drawsInOwnWindow()) << "the figure stays in the scene with nothing over it";
    ASSERT_TRUE(waitUntil([&] { return own.ownWindowShows(); }));
}

TEST(FigureOwnWindow, AHiddenFigureHidesItsWindow)
{
    PackFigure figure(true, {20, 6});
    ASSERT_TRUE(figure.source) << "the test pack was not generated";
    ASSERT_TRUE(figure.show(0.5));
    ASSERT_TRUE(waitUntil([&] { return figure.ownWindowShows(); }));
    figure.fixture.view->setVisible(false);
    EXPECT_FALSE(figure.fixture.view->ownWindow()->isVisible());
    figure.fixture.view->setVisible(true);
    ASSERT_TRUE(figure.sceneFrame());
    EXPECT_TRUE(waitUntil([&] { return figure.ownWindowShows(); }));
}

// A walk moves the figure by the view's shift alone, drawing no frame of the scene: an item the
// scene showed since the figure's last step is still found over the place it steps to.
TEST(FigureOwnWindow, AStepUnderAnItemShownSinceTheLastStepTakesItBackToTheScene)
{
    PackFigure figure(true, {20, 6});
    ASSERT_TRUE(figure.source) << "the test pack was not generated";
    ASSERT_TRUE(figure.show(0.5));
    ASSERT_TRUE(waitUntil([&] { return figure.ownWindowShows(); }));
    NativeSpineRenderView& view = *figure.fixture.view;
    const QPoint before = view.ownWindow()->position();
    view.setPlaceShift({5, 0});
    ASSERT_TRUE(waitUntil([&] { return view.ownWindow()->position() == before + QPoint(5, 0); }));

    // Just right of the figure's frame (20 to 180 across, then 25 to 185).
    auto* bubble = new QQuickItem(figure.fixture.window.contentItem());
    bubble->setFlag(QQuickItem::ItemHasContents);
    bubble->setPosition({190, 10});
    bubble->setSize({10, 30});
    ASSERT_TRUE(figure.sceneFrame());
    ASSERT_TRUE(view.drawsInOwnWindow()) << "the bubble beside the figure sent it back";

    view.setPlaceShift({15, 0});
    EXPECT_TRUE(waitUntil([&] { return !view.drawsInOwnWindow(); }))
        << "the figure stepped under the bubble in its own window";
}

// While the figure breathes in its own window the scene draws no frame, and each pose keeps the
// place the last look found: a change of the figure's place or bounds, of its scene's window or of
// the items over it is still followed.
struct BreathingChange
{
    const char* name;
    std::function<void(PackFigure&)> change;
    bool staysInOwnWindow;
};

class FigureBreathingInItsWindow : public ::testing::TestWithParam<BreathingChange>
{
};

TEST_P(FigureBreathingInItsWindow, FollowsAChangeAsTheSceneShowsIt)
{
    const BreathingChange& row = GetParam();
    PackFigure scene(false, {20, 6}), own(true, {20, 6});
    ASSERT_TRUE(scene.source) << "the test pack was not generated";
    ASSERT_TRUE(own.show(0.1));
    ASSERT_TRUE(waitUntil([&] { return own.ownWindowShows(); }));
    ASSERT_TRUE(own.sceneFrame());
    for (const double time : {0.25, 0.5})
        ASSERT_TRUE(own.show(time));

    row.change(scene);
    row.change(own);
    ASSERT_TRUE(scene.show(0.9));
    ASSERT_TRUE(own.show(0.9));
    ASSERT_TRUE(own.sceneFrame());
    ASSERT_TRUE(own.sceneFrame());
    EXPECT_EQ(own.ownWindowShows(), row.staysInOwnWindow);
    EXPECT_TRUE(own.screen() == scene.fixture.window.grabWindow().convertToFormat(QImage::Format_RGB32))
        << "the screen differs from the scene's";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FigureBreathingInItsWindow,
    ::testing::Values(BreathingChange{"TheFigureMoves",
                                      [](PackFigure& f) {
                                          f.fixture.view->setPosition({23, 8});
                                      },
                                      true},
                      // Its feet's margin then lies past the window's bottom edge.
                      BreathingChange{"TheFigureGrowsPastTheWindow",
                                      [](PackFigure& f) { f.fixture.view->setSize(QSizeF(176, 209)); }, true},
                      BreathingChange{"TheSceneWindowMoves",
                                      [](PackFigure& f) {
                                          f.fixture.window.setPosition(f.fixture.window.position() +
                                                                       QPoint(9, 4));
                                      },
                                      true},
                      BreathingChange{"AnItemComesOverIt",
                                      [](PackFigure& f) {
                                          auto* bubble = new QQuickItem(f.fixture.window.contentItem());
                                          bubble->setFlag(QQuickItem::ItemHasContents);
                                          bubble->setPosition({190, 10});
                                          bubble->setSize({10, 30});
                                          // Beside it first, and moved over it before the scene drew it.
                                          bubble->setPosition({90, 10});
                                      },
                                      false}),
    [](const ::testing::TestParamInfo<BreathingChange>& info) { return std::string(info.param.name); });

// Which items of a scene are drawn over a figure's view (its bounds at 50, 50, 100 × 100).
struct DrawnOverCase
{
    const char* name;
    QRectF other;     // the other item's bounds in the scene
    double z = 0;     // its z among the view's siblings
    bool addedBefore; // made before the view
    bool hasContents = true;
    bool visible = true;
    bool drawnOver;
    // The bounds in the scene of the item holding the other one, when it clips it.
    std::optional<QRectF> clippedBy = std::nullopt;
};

class FigureDrawnOver : public ::testing::TestWithParam<DrawnOverCase>
{
};

TEST_P(FigureDrawnOver, FollowsThePaintOrder)
{
    const DrawnOverCase& row = GetParam();
    QQuickWindow window;
    window.resize(300, 300);
    QQuickItem* root = window.contentItem();
    auto place = [&](QQuickItem* item, const QRectF& bounds) {
        item->setPosition(bounds.topLeft());
        item->setSize(bounds.size());
    };
    QQuickItem* other = nullptr;
    auto makeOther = [&] {
        // Held in a plain item, as a layer holds its views.
        auto* holder = new QQuickItem(root);
        holder->setZ(row.z);
        place(holder, row.clippedBy.value_or(QRectF(0, 0, 300, 300)));
        holder->setClip(row.clippedBy.has_value());
        other = new QQuickItem(holder);
        other->setFlag(QQuickItem::ItemHasContents, row.hasContents);
        other->setVisible(row.visible);
        place(other, row.other.translated(-holder->position()));
    };
    if (row.addedBefore)
        makeOther();
    auto* view = new QQuickItem(root);
    place(view, {50, 50, 100, 100});
    if (!row.addedBefore)
        makeOther();
    const QRectF bounds = view->mapRectToScene(view->boundingRect());
    EXPECT_EQ(nativeSpineItemDrawnOver(*view, bounds) != nullptr, row.drawnOver);
    // Kept for the steps of a walk, the items answer alike.
    EXPECT_EQ(NativeSpineItemsDrawnOver(*view).over(bounds) != nullptr, row.drawnOver) << "kept";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FigureDrawnOver,
    ::testing::Values(
        DrawnOverCase{"ABubbleMadeAfterOverlaps", {120, 20, 60, 40}, 0, false, true, true, true},
        DrawnOverCase{"ABubbleMadeAfterBesideIt", {160, 20, 60, 40}, 0, false, true, true, false},
        DrawnOverCase{"AShadowMadeBeforeUnderIt", {60, 140, 80, 20}, 0, true, true, true, false},
        DrawnOverCase{"ALayerMadeBeforeWithAHigherZ", {60, 60, 10, 10}, 1, true, true, true, true},
        DrawnOverCase{"ALayerMadeAfterWithALowerZ", {60, 60, 10, 10}, -1, false, true, true, false},
        DrawnOverCase{"AHiddenBubble", {120, 20, 60, 40}, 0, false, true, false, false},
        DrawnOverCase{"AnInputAreaWithNothingToDraw", {50, 50, 100, 100}, 0, false, false, true, false},
        DrawnOverCase{"ABubbleClippedAwayFromIt",
                      {120, 20, 60, 40},
                      0,
                      false,
                      true,
                      true,
                      false,
                      QRectF(160, 0, 140, 300)},
        DrawnOverCase{"ABubbleClippedWhereItStillOverlaps",
                      {120, 20, 60, 40},
                      0,
                      false,
                      true,
                      true,
                      true,
                      QRectF(140, 0, 160, 300)}),
    [](const ::testing::TestParamInfo<DrawnOverCase>& info) { return std::string(info.param.name); });

TEST(FigureOwnWindowPlatform, HoldsOnX11OnlyUnlessChosen)
{
    using Choice = NativeSpineFigureWindowChoice;
    EXPECT_TRUE(nativeSpineFigureWindowPlatformHolds(Choice::wherePlatformHolds, u"xcb"));
    EXPECT_FALSE(nativeSpineFigureWindowPlatformHolds(Choice::wherePlatformHolds, u"wayland"));
    EXPECT_FALSE(nativeSpineFigureWindowPlatformHolds(Choice::wherePlatformHolds, u"offscreen"));
    EXPECT_FALSE(nativeSpineFigureWindowPlatformHolds(Choice::never, u"xcb"));
    EXPECT_TRUE(nativeSpineFigureWindowPlatformHolds(Choice::always, u"offscreen"));
}

} // namespace
