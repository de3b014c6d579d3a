// The view's pixels as a window keeps them between frames: the software scene graph repaints
// only the parts of a frame that changed into a picture that holds every earlier frame's
// pixels, as a window's backing store (and the window server behind it) does. After every frame
// that picture must equal a full redraw of the same state: a figure that moved, shrank, left
// its view or moved its view along leaves nothing of itself behind.

#include "RenderViewFixtures.h"

#include "bench_render/PackRenderFrames.h"

#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace plumora;
using namespace plumora::renderviewtest;

namespace {

constexpr QSize kScreenSize(240, 220);

// A window drawn by hand into a kept picture; transparent where nothing shows.
struct KeptScreen
{
    explicit KeptScreen(std::shared_ptr<NativeSpineRenderFrameSource> source) : window(&control)
    {
        window.setColor(Qt::transparent);
        window.resize(kScreenSize);
        window.contentItem()->setSize(kScreenSize);
        screen = QImage(kScreenSize, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::transparent);
        window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&screen));
        // The software scene graph needs no graphics device, so the control is not initialised.
        ready = window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        view = new NativeSpineRenderView(window.contentItem());
        view->setSize(QSizeF(160, 190));
        view->setFrameSource(std::move(source));
    }

    // One frame of the window: only what changed is painted over the kept pixels.
    void draw()
    {
        control.polishItems();
        control.beginFrame();
        control.sync();
        control.render();
        control.endFrame();
    }

    QQuickRenderControl control;
    QQuickWindow window;
    QImage screen;
    bool ready = false;
    NativeSpineRenderView* view = nullptr;
};

// What the figure's view shows at one step: the scripted figure's rectangle and colour, and
// where the view stands in its window.
struct ScriptedStep
{
    const char* name;
    std::array<float, 4> rectangle; // left, bottom, right, top as fractions of the view (y up)
    std::array<float, 4> color;
    QPointF viewPosition;
};

void apply(KeptScreen& screen, ScriptedFrameSource& source, const ScriptedStep& step)
{
    source.rectangle = step.rectangle;
    source.color = step.color;
    screen.view->setPosition(step.viewPosition);
    screen.view->setTimelineTime(screen.view->timelineTime() + 1.0);
    screen.draw();
}

TEST(RenderViewKeptScreen, EveryFrameOfAMovingFigureMatchesAFullRedraw)
{
    constexpr std::array<float, 4> red{1, 0, 0, 1}, blue{0, 0, 1, 0.6f};
    const ScriptedStep steps[] = {
        {"first frame", {0.1f, 0.1f, 0.5f, 0.6f}, red, {10, 10}},
        {"the figure grows across tiles", {0.1f, 0.1f, 0.9f, 0.9f}, red, {10, 10}},
        {"only its colour changes", {0.1f, 0.1f, 0.9f, 0.9f}, blue, {10, 10}},
        {"it shrinks into one corner", {0.05f, 0.7f, 0.2f, 0.95f}, red, {10, 10}},
        {"it flies to the other corner", {0.7f, 0.05f, 0.95f, 0.3f}, red, {10, 10}},
        {"it moves by a few pixels", {0.68f, 0.07f, 0.93f, 0.32f}, blue, {10, 10}},
        {"the view moves by whole pixels", {0.68f, 0.07f, 0.93f, 0.32f}, blue, {47, 3}},
        {"the view moves by half a pixel", {0.3f, 0.3f, 0.6f, 0.7f}, red, {47.5, 3}},
        {"back to whole pixels", {0.3f, 0.3f, 0.6f, 0.7f}, red, {20, 12}},
        {"it shrinks to a speck", {0.5f, 0.5f, 0.52f, 0.52f}, blue, {20, 12}},
        {"it leaves the view", {1.2f, 1.2f, 1.4f, 1.4f}, red, {20, 12}},
        {"it comes back whole", {0.0f, 0.0f, 1.0f, 1.0f}, red, {0, 0}},
    };
    auto source = std::make_shared<ScriptedFrameSource>();
    source->changesEveryFrame = true;
    KeptScreen kept(source);
    ASSERT_TRUE(kept.ready);
    for (const ScriptedStep& step : steps) {
        apply(kept, *source, step);
        auto freshSource = std::make_shared<ScriptedFrameSource>();
        KeptScreen fresh(freshSource);
        apply(fresh, *freshSource, step);
        ASSERT_TRUE(kept.screen == fresh.screen) << step.name;
    }
    // The last step shows something: the comparison above is not between two empty pictures.
    EXPECT_EQ(kept.screen.pixelColor(80, 95), QColor(255, 0, 0));
}

// The test pack's breathing idle, frame after frame, each frame redrawn and repainted only where
// it changed: every kept picture is the pose's own full redraw, at whole and at half pixels.
TEST(RenderViewKeptScreen, ABreathingFigureMatchesAFullRedrawAtEveryFrame)
{
    for (const double x : {20.0, 20.5}) {
        auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
        ASSERT_TRUE(figure) << "the test pack was not generated";
        KeptScreen kept(
            std::make_shared<renderfixtures::PackFrameSource>(std::move(*figure), "pebble_idle_A"));
        ASSERT_TRUE(kept.ready);
        kept.view->setX(x);
        QImage empty(kScreenSize, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        bool showedSomething = false;
        for (int step = 0; step <= 24; ++step) {
            const double time = step / 12.0;
            kept.view->setTimelineTime(time);
            kept.draw();
            auto freshFigure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
            ASSERT_TRUE(freshFigure);
            KeptScreen fresh(
                std::make_shared<renderfixtures::PackFrameSource>(std::move(*freshFigure), "pebble_idle_A"));
            fresh.view->setX(x);
            fresh.view->setTimelineTime(time);
            fresh.draw();
            ASSERT_TRUE(kept.screen == fresh.screen) << "at " << time << " s, placed at " << x;
            showedSomething = showedSomething || kept.screen != empty;
        }
        EXPECT_TRUE(showedSomething);
    }
}

} // namespace
