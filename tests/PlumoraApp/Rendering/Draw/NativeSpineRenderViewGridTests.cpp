// The view's own clock over slow motion: looks come as a pose sampled on the slow grid reaches
// its next point, so the figure steps at the slow rate without resting between points, and a
// breathing loop draws the same few frames every loop.

#include "RenderViewFixtures.h"

#include "../Scene/SceneFixtures.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"
#include "bench_render/PackRenderFrames.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace plumora;
using namespace plumora::renderviewtest;
using plumora::testing::waitUntil;

namespace {

constexpr double kViewGridStep = 1.0 / 12.0;

// Every vertex of a frame: its pose and place, whichever scene it was loaded in.
std::string vertexBytes(const NativeSpineRenderFrame& frame)
{
    std::string bytes;
    for (const NativeSpineRenderPass& pass : frame.passes)
        bytes.append(reinterpret_cast<const char*>(pass.vertices.data()),
                     pass.vertices.size() * sizeof(NativeSpineRenderVertex));
    return bytes;
}

// A frame source that hands through another's frames and keeps what the view asked and got.
class RecordingGridSource : public NativeSpineRenderFrameSource
{
public:
    explicit RecordingGridSource(std::shared_ptr<NativeSpineRenderFrameSource> inner)
        : m_inner(std::move(inner))
    {
    }

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& asked) override
    {
        NativeSpineFrameRequest request = asked;
        if (!onGrid)
            request.samplingStep = 0;
        NativeSpineFrameResult result = m_inner->frame(request);
        ++looks;
        if (result.frame)
            seen.push_back(
                {request.time, result.changed, std::hash<std::string>{}(vertexBytes(*result.frame))});
        if (marksFramesApart && result.frame && result.changed) {
            // An empty pass on a page of its own: drawn the same, never the same contents.
            auto marked = std::make_shared<NativeSpineRenderFrame>(*result.frame);
            marked->passes.push_back({QImage(), 1000 + looks, NativeSpineBlendMode::normal, {}});
            m_marked = marked;
        }
        if (marksFramesApart && result.frame)
            result.frame = m_marked;
        sampledLooks += request.samplingStep > 0;
        if (result.changed && result.frame)
            distinct.insert(vertexBytes(*result.frame));
        return result;
    }
    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override
    {
        return m_inner->atlasTextureCache();
    }

    struct Look
    {
        double time;
        bool changed;
        std::size_t contents; // of the vertices
    };

    // Off: the view's requests are posed at their exact times, as without a grid.
    bool onGrid = true;
    // On: every changed frame is handed on marked apart from all others, as frames that never
    // come back; what is recorded are the frames as posed.
    bool marksFramesApart = false;
    std::vector<Look> seen;
    int looks = 0;
    int sampledLooks = 0;
    std::set<std::string> distinct;

private:
    std::shared_ptr<NativeSpineRenderFrameSource> m_inner;
    std::shared_ptr<const NativeSpineRenderFrame> m_marked;
};

// A figure moving at `speed` pixels a second, on the view's grid when asked: its pose is that of
// the last grid point, and it says when the next one comes.
class SteadyGridSource : public NativeSpineRenderFrameSource
{
public:
    explicit SteadyGridSource(double speed) : m_speed(speed)
    {
        QImage page(4, 4, QImage::Format_ARGB32);
        page.fill(Qt::white);
        m_cache = std::make_shared<NativeSpineAtlasTextureCache>(QList<QImage>{page}, false);
    }

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) override
    {
        requests.push_back(request);
        if (!m_start)
            m_start = request.time;
        double time = request.time - *m_start;
        std::optional<NativeSpineGridSample> sample;
        if (request.samplingStep > 0) {
            const double point = std::floor(time / request.samplingStep + 1e-9);
            sample = NativeSpineGridSample{(point + 1) * request.samplingStep - time, point == m_lastPoint};
            m_lastPoint = point;
            time = point * request.samplingStep;
        } else {
            m_lastPoint = -1;
        }
        const float x = static_cast<float>(20 + time * m_speed);
        auto next = std::make_shared<NativeSpineRenderFrame>();
        next->size = request.drawableSize;
        NativeSpineRenderPass pass;
        pass.image = m_cache->pageImages().front();
        for (const auto& [px, py] : {std::pair{x, 20.0f}, std::pair{x + 40, 20.0f}, std::pair{x, 60.0f}}) {
            NativeSpineRenderVertex vertex;
            vertex.position = {px, py};
            pass.vertices.push_back(vertex);
        }
        next->passes.push_back(pass);
        const std::optional<float> moved =
            m_last ? nativeSpineFrameDisplacement(*m_last, *next) : std::optional<float>{};
        if (moved && *moved < request.stillWithin)
            return {m_last, false, moved, sample};
        m_last = next;
        return {m_last, true, moved, sample};
    }
    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override { return m_cache; }

    std::vector<NativeSpineFrameRequest> requests;

private:
    double m_speed;
    std::optional<double> m_start;
    double m_lastPoint = -1;
    std::shared_ptr<const NativeSpineRenderFrame> m_last;
    std::shared_ptr<NativeSpineAtlasTextureCache> m_cache;
};

struct GridRun
{
    int drawn = 0;
    double longestGap = 0; // seconds between two drawn frames
};

// Runs the view's own clock for `seconds`, timer by timer.
GridRun runViewClock(VirtualClock& clock, NativeSpineRenderView& view, double seconds)
{
    GridRun run;
    const int drawnBefore = view.drawnFrameCount();
    const double start = toSeconds(clock.monotonicNow());
    double lastDrawn = start;
    int drawn = drawnBefore;
    while (toSeconds(clock.monotonicNow()) - start < seconds) {
        const std::optional<Duration> due = clock.nextDueIn();
        if (!due)
            break;
        clock.advance(*due);
        QCoreApplication::processEvents();
        if (view.drawnFrameCount() != drawn) {
            drawn = view.drawnFrameCount();
            const double now = toSeconds(clock.monotonicNow());
            run.longestGap = std::max(run.longestGap, now - lastDrawn);
            lastDrawn = now;
        }
    }
    run.drawn = view.drawnFrameCount() - drawnBefore;
    return run;
}

// Slow motion steps at the first grid point a pixel or more on, never resting between points:
// each point at 1.25 px a point, every second one at 0.75 px a point, with a look a step.
TEST(RenderViewGrid, SlowMotionIsSampledOnTheGridAndStepsAtTheFirstPointAPixelOn)
{
    struct Row
    {
        const char* name;
        double speed; // pixels a second
        int pointsAStep;
        int fewestDrawn;
        int mostDrawn;
    };
    for (const Row& row : {Row{"aPixelAndAQuarterAPoint", 15.0, 1, 34, 37},
                           Row{"threeQuartersOfAPixelAPoint", 9.0, 2, 17, 19}}) {
        SCOPED_TRACE(row.name);
        VirtualClock clock;
        RenderViewWindow fixture;
        auto source = std::make_shared<SteadyGridSource>(row.speed);
        fixture.view->setClock(&clock);
        fixture.view->setFrameSource(source);
        fixture.view->setUsesInternalPlaybackClock(true);
        ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() >= 1; }));
        runViewClock(clock, *fixture.view, 0.5);
        const std::size_t settled = source->requests.size();
        const GridRun run = runViewClock(clock, *fixture.view, 3.0);
        EXPECT_GE(run.drawn, row.fewestDrawn);
        EXPECT_LE(run.drawn, row.mostDrawn);
        EXPECT_LT(run.longestGap, row.pointsAStep * kViewGridStep + 0.005);
        for (std::size_t i = settled; i < source->requests.size(); ++i)
            EXPECT_DOUBLE_EQ(source->requests[i].samplingStep, kViewGridStep) << "look " << i;
        EXPECT_LE(source->requests.size() - settled, static_cast<std::size_t>(row.mostDrawn + 3))
            << "a look a step";
    }
}

// A figure that moves across the scene (carried, walking) is posed on the grid of its frame rate:
// as many poses a second as at its exact times, none held longer, so its feet keep to its path.
// Standing in place, fast motion is posed on the finer in-place grid; a host's timeline never.
TEST(RenderViewGrid, FastMotionIsSampledOnTheFrameRateGridMovingTheInPlaceGridStandingATimelineNever)
{
    VirtualClock clock;
    RenderViewWindow fixture;
    auto fast = std::make_shared<SteadyGridSource>(120.0);
    fixture.view->setMaximumFrameRate(30);
    fixture.view->setClock(&clock);
    fixture.view->setFrameSource(fast);
    fixture.view->setUsesInternalPlaybackClock(true);
    ASSERT_TRUE(waitUntil([&] { return fixture.view->drawnFrameCount() >= 1; }));
    // Carried by an item that moves, as the stage moves the figure: the view itself keeps its
    // geometry, and only the scene's frames tell it moved.
    auto* carrier = new QQuickItem(fixture.window.contentItem());
    fixture.view->setParentItem(carrier);
    const int drawnBefore = fixture.view->drawnFrameCount();
    const std::size_t askedBefore = fast->requests.size();
    int sceneFrames = 0;
    QObject::connect(&fixture.window, &QQuickWindow::afterAnimating, [&] { ++sceneFrames; });
    for (int step = 0; step < 30; ++step) {
        const int framesBefore = sceneFrames;
        carrier->setX(carrier->x() + 2);
        ASSERT_TRUE(waitUntil([&] { return sceneFrames > framesBefore; })) << "the move draws a frame";
        runViewClock(clock, *fixture.view, 1.0 / 30.0);
    }
    // The first look judges the motion; a move shows in the look after the scene's frame.
    int onFrameRateGrid = 0, inPlace = 0;
    for (std::size_t index = askedBefore; index < fast->requests.size(); ++index) {
        const double step = fast->requests[index].samplingStep;
        EXPECT_TRUE(step == 0.0 || step == 1.0 / 30.0 || step == 1.0 / 24.0) << step;
        onFrameRateGrid += step == 1.0 / 30.0;
        inPlace += step == 1.0 / 24.0;
    }
    EXPECT_LE(inPlace, 2);
    EXPECT_GE(onFrameRateGrid, 25) << "once the motion is judged, every look is on the grid";
    EXPECT_GE(fixture.view->drawnFrameCount() - drawnBefore, 28) << "a pose every frame of the rate";

    runViewClock(clock, *fixture.view, 1.0);
    EXPECT_DOUBLE_EQ(fast->requests.back().samplingStep, 1.0 / 24.0);

    auto slow = std::make_shared<SteadyGridSource>(12.0);
    fixture.view->setFrameSource(slow);
    runViewClock(clock, *fixture.view, 1.0);
    ASSERT_GT(slow->requests.back().samplingStep, 0.0);
    // The host's timeline drives the figure: its times are drawn as they come.
    fixture.view->setUsesInternalPlaybackClock(false);
    const std::size_t asked = slow->requests.size();
    fixture.view->setTimelineTime(10.0);
    ASSERT_TRUE(waitUntil([&] { return slow->requests.size() > asked; }));
    EXPECT_EQ(slow->requests.back().samplingStep, 0.0);
}

struct BreathingMinute
{
    GridRun run;
    int looks = 0;
    int sampledLooks = 0;
    std::size_t distinct = 0;
    int points = 0;
};

// The default companion's breathing idle in a view on its own clock, as the desktop shows it,
// once the view has drawn its first frame.
struct BreathingView
{
    explicit BreathingView(QString clipName = QStringLiteral("mochi_idle_A"))
        : clip(std::move(clipName)),
          scene(plumora::testing::loadScene(plumora::testing::packAt(renderfixtures::defaultPackFolder())))
    {
        if (!scene)
            return;
        auto inner = std::make_shared<NativeSpineSceneFrameSource>();
        inner->setScene(scene);
        inner->setUsesInternalPlaybackClock(true);
        inner->setAnimationName(clip);
        source = std::make_shared<RecordingGridSource>(inner);
    }

    // Shows the figure; false when it never drew.
    bool start()
    {
        if (!source)
            return false;
        fixture.view->setSize(QSizeF(123, 200));
        fixture.view->setClock(&clock);
        fixture.view->setFrameSource(source);
        fixture.view->setUsesInternalPlaybackClock(true);
        return waitUntil([&] { return fixture.view->drawnFrameCount() >= 1; });
    }

    const QString clip;
    std::shared_ptr<NativeSpineScene> scene;
    std::shared_ptr<RecordingGridSource> source;
    VirtualClock clock;
    RenderViewWindow fixture;
};

BreathingMinute breatheForAMinute(bool onGrid)
{
    BreathingView breathing;
    if (breathing.source)
        breathing.source->onGrid = onGrid;
    if (!breathing.start())
        return {};
    BreathingMinute minute;
    minute.run = runViewClock(breathing.clock, *breathing.fixture.view, 60.0);
    minute.looks = breathing.source->looks;
    minute.sampledLooks = breathing.source->sampledLooks;
    minute.distinct = breathing.source->distinct.size();
    minute.points = static_cast<int>(std::ceil(breathing.scene->duration(breathing.clip) / kViewGridStep));
    std::printf("60 s of %s %s: %d frames drawn (%.1f a second), %zu distinct, %d of %d looks on the "
                "grid, longest gap %.3f s\n",
                qPrintable(breathing.clip), onGrid ? "on the grid" : "at exact times", minute.run.drawn,
                minute.run.drawn / 60.0, minute.distinct, minute.sampledLooks, minute.looks,
                minute.run.longestGap);
    return minute;
}

// A minute of the default companion breathing in a view on its own clock, as the desktop shows
// it: nearly as many frames as at exact times, and no more distinct frames than the loop has grid
// points (and the few drawn before the motion was judged slow).
TEST(RenderViewGrid, AMinuteOfBreathingDrawsTheLoopsFramesAgainAndAgain)
{
    const BreathingMinute exact = breatheForAMinute(false);
    const BreathingMinute grid = breatheForAMinute(true);
    ASSERT_GT(exact.run.drawn, 0);
    ASSERT_GT(grid.run.drawn, 0);
    EXPECT_GE(exact.distinct, static_cast<std::size_t>(exact.run.drawn * 9 / 10)) << "frames seldom repeat";
    // A step on the grid shows at the first point it is reached, up to a point later than at
    // exact times.
    EXPECT_GE(grid.run.drawn, exact.run.drawn * 8 / 10);
    EXPECT_LE(grid.run.drawn, exact.run.drawn * 11 / 10);
    EXPECT_LE(grid.distinct, static_cast<std::size_t>(grid.points + 10));
    EXPECT_LE(grid.run.longestGap, exact.run.longestGap + 2 * kViewGridStep);
}

struct WalkingRun
{
    int drawn = 0;
    std::size_t distinct = 0;
    int points = 0; // of the loop's frame-rate grid
    double longestGap = 0;
};

// The default companion's walk in a view on its own clock at the desktop's frame rate, the view
// moved a little at every look as a walk moves it, for `loops` loops of the clip.
WalkingRun walkLoops(bool onGrid, int loops)
{
    BreathingView walking(QStringLiteral("mochi_walking_A_loop"));
    if (!walking.source)
        return {};
    walking.source->onGrid = onGrid;
    walking.fixture.view->setMaximumFrameRate(30);
    if (!walking.start())
        return {};
    const double loop = walking.scene->duration(walking.clip);
    if (!(loop > 0))
        return {};
    walking.source->distinct.clear();
    WalkingRun run;
    const int drawnBefore = walking.fixture.view->drawnFrameCount();
    const double start = toSeconds(walking.clock.monotonicNow());
    double lastDrawn = start;
    int drawn = drawnBefore;
    while (toSeconds(walking.clock.monotonicNow()) - start < loops * loop) {
        const std::optional<Duration> due = walking.clock.nextDueIn();
        if (!due)
            break;
        walking.fixture.view->setX(walking.fixture.view->x() + 0.5);
        walking.clock.advance(*due);
        QCoreApplication::processEvents();
        if (walking.fixture.view->drawnFrameCount() != drawn) {
            drawn = walking.fixture.view->drawnFrameCount();
            const double now = toSeconds(walking.clock.monotonicNow());
            run.longestGap = std::max(run.longestGap, now - lastDrawn);
            lastDrawn = now;
        }
    }
    run.drawn = walking.fixture.view->drawnFrameCount() - drawnBefore;
    run.distinct = walking.source->distinct.size();
    run.points = static_cast<int>(std::ceil(loop * 30.0));
    std::printf("%d loops of %s %s: %d frames drawn, %zu distinct, longest gap %.3f s\n", loops,
                qPrintable(walking.clip), onGrid ? "on the grid" : "at exact times", run.drawn, run.distinct,
                run.longestGap);
    return run;
}

// A walk draws about as many poses as at its exact times, and from its second loop on shows the
// first loop's frames again, which the figure's kept pictures then hold. A look due between two
// points waits for the next one, so a hold may last up to two points longer (the loop's last
// point is short).
TEST(RenderViewGrid, AWalkDrawsItsFirstLoopsFramesAgainAtTheSamePace)
{
    const WalkingRun exact = walkLoops(false, 4);
    const WalkingRun grid = walkLoops(true, 4);
    ASSERT_GT(exact.drawn, 0);
    ASSERT_GT(grid.drawn, 0);
    EXPECT_GE(exact.distinct, static_cast<std::size_t>(exact.drawn * 9 / 10)) << "frames seldom repeat";
    EXPECT_GE(grid.drawn, exact.drawn * 9 / 10);
    EXPECT_LE(grid.drawn, exact.drawn * 11 / 10);
    EXPECT_LE(grid.distinct, static_cast<std::size_t>(grid.points + 5));
    EXPECT_LE(grid.longestGap, exact.longestGap + 2.0 / 30.0 + 1e-3);
}

struct BreathingLoop
{
    std::vector<std::pair<double, std::size_t>> drawn; // seconds into the loop, contents
    int passedOver = 0;                                // looks that drew nothing
};

// Six loops of the default companion's breathing idle in a view on its own clock.
std::vector<BreathingLoop> breatheSixLoops(bool marksFramesApart)
{
    BreathingView breathing;
    if (breathing.source)
        breathing.source->marksFramesApart = marksFramesApart;
    if (!breathing.start())
        return {};
    const double loop = breathing.scene->duration(breathing.clip);
    runViewClock(breathing.clock, *breathing.fixture.view, 6 * loop);
    if (breathing.source->seen.empty() || !(loop > 0))
        return {};
    std::vector<BreathingLoop> loops(6);
    const double start = breathing.source->seen.front().time;
    for (const RecordingGridSource::Look& look : breathing.source->seen) {
        const auto index = static_cast<std::size_t>((look.time - start) / loop);
        if (index >= loops.size())
            continue;
        if (look.changed)
            loops[index].drawn.emplace_back(look.time - start - index * loop, look.contents);
        else
            ++loops[index].passedOver;
    }
    return loops;
}

// A breathing loop draws the same frames at the same moments every loop, and the looks between
// them that found the figure short of a visible step find that again: once a loop is known the
// view wakes only for the looks that draw. What it draws, and when in the loop, is what a view
// that never saw a frame come back draws in some loop, and it holds no frame longer.
TEST(RenderViewGrid, AKnownLoopOfBreathingWakesOnlyForTheLooksThatDraw)
{
    const std::vector<BreathingLoop> fresh = breatheSixLoops(true);
    const std::vector<BreathingLoop> known = breatheSixLoops(false);
    ASSERT_EQ(fresh.size(), 6u);
    ASSERT_EQ(known.size(), 6u);
    const auto sameMoment = [](const std::pair<double, std::size_t>& a,
                               const std::pair<double, std::size_t>& b) {
        return a.second == b.second && std::abs(a.first - b.first) < 1e-6;
    };
    const auto longestHold = [](const std::vector<BreathingLoop>& loops) {
        double longest = 0;
        for (std::size_t index = 2; index < loops.size(); ++index)
            for (std::size_t frame = 1; frame < loops[index].drawn.size(); ++frame)
                longest =
                    std::max(longest, loops[index].drawn[frame].first - loops[index].drawn[frame - 1].first);
        return longest;
    };
    int freshPassedOver = 0, knownPassedOver = 0;
    for (std::size_t index = 2; index < known.size(); ++index) {
        SCOPED_TRACE(index);
        for (const auto& drawn : known[index].drawn) {
            const bool freshDrewIt = std::any_of(fresh.begin(), fresh.end(), [&](const BreathingLoop& loop) {
                return std::any_of(loop.drawn.begin(), loop.drawn.end(),
                                   [&](const auto& other) { return sameMoment(drawn, other); });
            });
            EXPECT_TRUE(freshDrewIt) << drawn.first << " s into the loop";
        }
        freshPassedOver += fresh[index].passedOver;
        knownPassedOver += known[index].passedOver;
    }
    std::printf("looks that drew nothing in loops 3 to 6: %d, %d with frames that never come back; "
                "longest hold %.3f s, %.3f s\n",
                knownPassedOver, freshPassedOver, longestHold(known), longestHold(fresh));
    EXPECT_LE(longestHold(known), longestHold(fresh) + 1e-6);
    EXPECT_GE(freshPassedOver, 20) << "the pacing looks between steps";
    EXPECT_LE(knownPassedOver, freshPassedOver / 2);
}

} // namespace
