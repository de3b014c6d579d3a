// The render view on the software scene graph (the test main's backend): frames are drawn by
// the processor rasteriser.

#include "RenderViewFixtures.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "bench_render/PackRenderFrames.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace plumora;
using namespace plumora::renderviewtest;
using plumora::testing::waitUntil;

namespace {

class RenderView : public ::testing::Test
{
protected:
    void showFrameAt(double time)
    {
        const int drawn = fixture.view->drawnFrameCount();
        fixture.view->setTimelineTime(time);
        ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() > drawn; }));
    }
    std::size_t requestCount() const { return source->requests.size(); }

    // Declared before the window, so a view on it never outlives it.
    VirtualClock ownClock;
    RenderViewWindow fixture;
    std::shared_ptr<ScriptedFrameSource> source = std::make_shared<ScriptedFrameSource>();
};

TEST_F(RenderView, DrawsTheFrameOnTheProcessorUnderTheSoftwareSceneGraph)
{
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    EXPECT_TRUE(fixture.view->drawsOnProcessor());
    const QImage picture = fixture.window.grabWindow();
    EXPECT_EQ(picture.pixelColor(100, 100), QColor(255, 0, 0));
    // The offscreen window has no alpha channel: uncovered pixels show the transparent clear
    // colour as black.
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(190, 190), QColor(0, 0, 0));
    ASSERT_FALSE(source->requests.empty());
    EXPECT_EQ(source->requests.back().drawableSize,
              QSizeF(200, 200) * fixture.window.effectiveDevicePixelRatio());
    EXPECT_EQ(source->requests.back().time, 1.0);
    EXPECT_FALSE(source->requests.back().internalClock);
}

// Only the part the figure covers is drawn, and it lands where the whole frame would have put it:
// a rectangle near the view's top left (y up in the frame) shows there, edge pixels included.
TEST_F(RenderView, TheDrawnPartKeepsItsPlaceInTheView)
{
    source->rectangle = {0.1f, 0.6f, 0.3f, 0.9f};
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    const QImage picture = fixture.window.grabWindow();
    const qreal ratio = fixture.window.effectiveDevicePixelRatio();
    const auto at = [&](int x, int y) { return picture.pixelColor(QPoint(x, y) * ratio); };
    for (const QPoint inside : {QPoint(20, 20), QPoint(59, 20), QPoint(20, 79), QPoint(59, 79)})
        EXPECT_EQ(at(inside.x(), inside.y()), QColor(255, 0, 0)) << inside.x() << "," << inside.y();
    for (const QPoint outside :
         {QPoint(19, 50), QPoint(60, 50), QPoint(40, 19), QPoint(40, 80), QPoint(140, 140)})
        EXPECT_EQ(at(outside.x(), outside.y()), QColor(0, 0, 0)) << outside.x() << "," << outside.y();
}

// A figure that holds still asks for frames but draws none; a changed frame is drawn.
TEST_F(RenderView, DrawsOnlyChangedFrames)
{
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    for (double time : {1.1, 1.2, 1.3}) {
        const std::size_t asked = requestCount();
        fixture.view->setTimelineTime(time);
        ASSERT_TRUE(waitUntil([&] { return requestCount() > asked; }));
    }
    EXPECT_EQ(fixture.view->drawnFrameCount(), 1);
    source->changesEveryFrame = true;
    source->color = {0, 0, 1, 1};
    showFrameAt(1.4);
    EXPECT_EQ(fixture.view->drawnFrameCount(), 2);
    EXPECT_EQ(fixture.window.grabWindow().pixelColor(100, 100), QColor(0, 0, 255));
}

TEST_F(RenderView, WithoutASourceTheViewIsTransparent)
{
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    fixture.view->setFrameSource(nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return fixture.window.grabWindow().pixelColor(100, 100) == QColor(0, 0, 0); }));
}

TEST_F(RenderView, BuildsTheLiveHitMaskWhenAsked)
{
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    EXPECT_FALSE(fixture.view->hasLiveHitMask());
    fixture.view->setBuildsLiveHitMask(true);
    ASSERT_TRUE(waitUntil([&] { return fixture.view->hasLiveHitMask(); }));
    EXPECT_TRUE(fixture.view->hitTest(QPointF(100, 100)));
    EXPECT_TRUE(fixture.view->hitTest(QPointF(148, 52)));
    EXPECT_FALSE(fixture.view->hitTest(QPointF(10, 190)));
    EXPECT_FALSE(fixture.view->hitTest(QPointF(300, 100)));

    // Another figure drops the mask of the last one; switching the mask off drops it too.
    QSignalSpy changed(fixture.view, &NativeSpineRenderView::liveHitMaskChanged);
    fixture.view->setFrameSource(std::make_shared<ScriptedFrameSource>());
    EXPECT_FALSE(fixture.view->hasLiveHitMask());
    ASSERT_TRUE(waitUntil([&] { return fixture.view->hasLiveHitMask(); }));
    fixture.view->setBuildsLiveHitMask(false);
    EXPECT_FALSE(fixture.view->hasLiveHitMask());
    EXPECT_EQ(changed.count(), 3);
}

// Each drawn frame brings its own mask, built only when someone asks: a figure drawn with the
// pointer elsewhere costs no mask, and the mask asked for is always of the frame on screen.
TEST_F(RenderView, TheMaskOfADrawnFrameIsBuiltWhenAskedFor)
{
    fixture.view->setBuildsLiveHitMask(true);
    source->changesEveryFrame = true;
    fixture.view->setFrameSource(source);
    showFrameAt(1.0);
    QSignalSpy changed(fixture.view, &NativeSpineRenderView::liveHitMaskChanged);
    for (double time : {1.1, 1.2, 1.3})
        showFrameAt(time);
    EXPECT_EQ(fixture.view->builtHitMaskCount(), 0u);

    source->rectangle = {0.5f, 0.5f, 0.9f, 0.9f};
    showFrameAt(1.4);
    EXPECT_TRUE(fixture.view->hitTest(QPointF(160, 40)));
    EXPECT_FALSE(fixture.view->hitTest(QPointF(60, 150)));
    EXPECT_TRUE(fixture.view->hasLiveHitMask());
    EXPECT_EQ(fixture.view->builtHitMaskCount(), 1u);

    // The next frame's mask, the moment it is drawn; no announcement, as the window draws it.
    source->rectangle = {0.0f, 0.0f, 0.4f, 0.4f};
    showFrameAt(1.5);
    EXPECT_FALSE(fixture.view->hitTest(QPointF(160, 40)));
    EXPECT_TRUE(fixture.view->hitTest(QPointF(60, 150)));
    EXPECT_EQ(fixture.view->builtHitMaskCount(), 2u);
    EXPECT_EQ(changed.count(), 0);
}

// With its own clock the view asks for a frame once per screen refresh, at the clock's time.
TEST_F(RenderView, InternalClockTicksAtTheRefreshRate)
{
    VirtualClock clock;
    fixture.view->setClock(&clock);
    fixture.view->setFrameSource(source);
    fixture.view->setUsesInternalPlaybackClock(true);
    ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() == 1; }));
    const double refresh =
        fixture.window.screen()->refreshRate() > 1 ? fixture.window.screen()->refreshRate() : 60.0;
    const std::size_t asked = requestCount();

    // Half a refresh: no tick yet. The other half: one.
    clock.advance(seconds(0.5 / refresh));
    clock.advance(seconds(0.5 / refresh));
    ASSERT_TRUE(waitUntil([&] { return requestCount() > asked; }));
    EXPECT_EQ(requestCount(), asked + 1);
    EXPECT_TRUE(source->requests.back().internalClock);
    EXPECT_DOUBLE_EQ(source->requests.back().time, toSeconds(clock.monotonicNow()));
    // The figure held still: nothing new was drawn.
    EXPECT_EQ(fixture.view->drawnFrameCount(), 1);

    fixture.view->setUsesInternalPlaybackClock(false);
    const std::size_t afterStop = requestCount();
    clock.advance(seconds(1.0));
    fixture.view->setTimelineTime(5.0);
    ASSERT_TRUE(waitUntil([&] { return requestCount() > afterStop; }));
    EXPECT_EQ(requestCount(), afterStop + 1);
    EXPECT_FALSE(source->requests.back().internalClock);
}

// A frame the window draws for something else takes in a look due before the next refresh, and
// so does a walk's step, which comes before the frame it asks for: the pose and the move share
// one picture. A look too far off waits, and the frame that carries a look never looks again.
TEST_F(RenderView, AWindowFrameOrAMoveTakesInALookDueBeforeTheNextRefresh)
{
    VirtualClock& clock = ownClock;
    fixture.view->setClock(&clock);
    fixture.view->setMaximumFrameRate(20);
    source->changesEveryFrame = true;
    fixture.view->setFrameSource(source);
    fixture.view->setUsesInternalPlaybackClock(true);
    ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() >= 1; }));
    const double refresh =
        fixture.window.screen()->refreshRate() > 1 ? fixture.window.screen()->refreshRate() : 60.0;
    QSignalSpy swapped(&fixture.window, &QQuickWindow::frameSwapped);
    const auto drawAFrame = [&] {
        const int before = swapped.count();
        fixture.window.update();
        ASSERT_TRUE(waitUntil([&] { return swapped.count() > before; }));
    };
    const auto move = [&] { fixture.view->joinMove(); };
    // Let the frames the first look asked for pass.
    drawAFrame();
    struct Join
    {
        const char* name;
        std::function<void()> join;
        // What follows the look it took in: its own frame and more.
        std::function<void()> after;
    };
    const Join joins[] = {
        {"a frame for something else", drawAFrame,
         [&] {
             drawAFrame();
             drawAFrame();
         }},
        {"a step of a walk", move,
         [&] {
             move();
             drawAFrame();
         }},
    };
    // Each case begins a look's interval after the last look.
    for (const Join& join : joins) {
        const std::size_t asked = requestCount();
        clock.advance(seconds(1.0 / 20 - 2.0 / refresh));
        join.join();
        EXPECT_EQ(requestCount(), asked)
            << join.name << ": two refreshes early the look waits for its own time";

        clock.advance(seconds(1.5 / refresh));
        join.join();
        EXPECT_EQ(requestCount(), asked + 1) << join.name << ": half a refresh early it takes the look in";
        EXPECT_DOUBLE_EQ(source->requests.back().time, toSeconds(clock.monotonicNow()));

        join.after();
        EXPECT_EQ(requestCount(), asked + 1)
            << join.name << ": the look's own frame and the next look nothing again";
    }
}

// At the full refresh rate every look is due within a refresh of the frame it drew: that frame
// still takes in no further look, or each picture would ask for the next at once.
TEST_F(RenderView, ALooksOwnFrameTakesInNoFurtherLook)
{
    VirtualClock& clock = ownClock;
    fixture.view->setClock(&clock);
    source->changesEveryFrame = true;
    fixture.view->setFrameSource(source);
    fixture.view->setUsesInternalPlaybackClock(true);
    ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() >= 1; }));
    QSignalSpy swapped(&fixture.window, &QQuickWindow::frameSwapped);
    const std::size_t asked = requestCount();
    for (int frame = 0; frame < 3; ++frame) {
        const int before = swapped.count();
        fixture.window.update();
        ASSERT_TRUE(waitUntil([&] { return swapped.count() > before; }));
    }
    EXPECT_LE(requestCount(), asked + 1) << "looks without the clock moving";
}

// The test pack's idle figure in a window of its own, placed at `x` in the window.
struct PackFigureWindow
{
    explicit PackFigureWindow(double x)
    {
        auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
        if (!figure)
            return;
        source = std::make_shared<renderfixtures::PackFrameSource>(std::move(*figure), "pebble_idle_A");
        fixture.view->setX(x);
        fixture.view->setSize(QSizeF(160, 190));
        fixture.view->setFrameSource(source);
    }

    bool show(double time)
    {
        const int drawn = fixture.view->drawnFrameCount();
        fixture.view->setTimelineTime(time);
        return waitUntil([&] { return fixture.view->drawnFrameCount() > drawn; });
    }

    RenderViewWindow fixture;
    std::shared_ptr<renderfixtures::PackFrameSource> source;
};

// The picture of a fixed pose is the same whether the view came to it through a run of frames,
// each redrawn only where it changed, or showed it first: where the figure lands pixel for pixel
// that is the pose's own raster, and elsewhere (half a pixel off, one smoothed image) the same
// smoothed picture.
TEST(RenderViewKeptPicture, AFixedPoseAfterARunOfFramesLooksExactlyAsWhenShownFirst)
{
    for (const double x : {20.0, 20.5}) {
        PackFigureWindow animated(x), fresh(x);
        ASSERT_TRUE(animated.source) << "the test pack was not generated";
        for (int step = 1; step <= 12; ++step)
            ASSERT_TRUE(animated.show(step / 24.0));
        ASSERT_TRUE(fresh.show(0.5));
        const QImage picture = animated.fixture.window.grabWindow();
        EXPECT_TRUE(picture == fresh.fixture.window.grabWindow()) << "placed at " << x;

        if (x != std::round(x))
            continue;
        auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
        ASSERT_TRUE(figure);
        renderfixtures::PackFrameSource reference(std::move(*figure), "pebble_idle_A");
        const QImage raster = NativeSpineSnapshotRenderer::snapshot(reference, QSizeF(160, 190), 0.5);
        // The window has no alpha channel: the figure shows over black.
        QImage expected(picture.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter(&expected).drawImage(static_cast<int>(x), 0, raster);
        // The whole frame's raster rounds a smoothed channel from other coordinates than the part
        // the view draws: a last bit apart at most.
        int wrong = 0;
        for (int py = 0; py < picture.height(); ++py) {
            for (int px = 0; px < picture.width(); ++px) {
                const QRgb a = picture.pixel(px, py), b = expected.pixel(px, py);
                wrong += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                         std::abs(qBlue(a) - qBlue(b)) > 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels unlike the pose's own raster";
    }
}

TEST(AtlasTextureCache, SharesOneTextureListPerWindow)
{
    QImage page(2, 2, QImage::Format_ARGB32);
    page.fill(Qt::red);
    NativeSpineAtlasTextureCache cache({page, page}, false);
    QQuickWindow first, second;
    const auto a = cache.textures(&first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), 2);
    EXPECT_EQ(cache.textures(&first), a);
    const auto b = cache.textures(&second);
    ASSERT_TRUE(b);
    EXPECT_NE(b->front(), a->front());
    EXPECT_EQ(cache.textures(&first), a);
}

TEST(AtlasTextureCache, APageThatCannotBeMadeKeepsNothing)
{
    QImage page(2, 2, QImage::Format_ARGB32);
    page.fill(Qt::red);
    NativeSpineAtlasTextureCache cache({page, QImage()}, false);
    QQuickWindow window;
    EXPECT_FALSE(cache.textures(&window));
    EXPECT_FALSE(cache.textures(&window));
}

TEST(AtlasTextureCache, PremultipliedAtlasPagesAreRelabelled)
{
    QImage page(1, 1, QImage::Format_ARGB32);
    page.setPixel(0, 0, qRgba(100, 0, 0, 128));
    NativeSpineAtlasTextureCache premultiplied({page}, true);
    NativeSpineAtlasTextureCache straight({page}, false);
    EXPECT_EQ(premultiplied.premultipliedPages().front().pixel(0, 0), qRgba(100, 0, 0, 128));
    EXPECT_EQ(qRed(straight.premultipliedPages().front().pixel(0, 0)), 50);
}

} // namespace
