// The companion view over real scenes of the generated test pack, drawn offscreen by the
// processor rasteriser (the test main's software scene graph).

#include "../Scene/SceneFixtures.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionStage.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSignalSpy>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

using namespace plumora;
using plumora::testing::waitUntil;

namespace {

class CompanionView : public plumora::testing::VirtualClockTest
{
protected:
    CompanionView()
    {
        window.resize(300, 300);
        window.setColor(Qt::transparent);
        view = new NativeSpineCompanionView(window.contentItem());
        view->setSize(QSizeF(300, 300));
        view->setHost(&stage);
        window.show();
    }

    // Applies the update and waits until the view has asked its source for the frame; true when
    // a new frame was drawn.
    bool showUpdate(const NativeSpineCompanionViewUpdate& update)
    {
        const int drawn = view->drawnFrameCount();
        const int asked = view->sceneFrameSource().requestCount();
        view->applyUpdate(update);
        EXPECT_TRUE(waitUntil([&] { return view->sceneFrameSource().requestCount() > asked; }));
        clock.runDue();
        return view->drawnFrameCount() > drawn;
    }

    NativeSpineCompanionViewUpdate update(double time,
                                          const QString& animation = QStringLiteral("pebble_idle_A")) const
    {
        NativeSpineCompanionViewUpdate values;
        values.scene = scene;
        values.animationName = animation;
        values.timelineTime = time;
        values.buildsLiveHitMask = true;
        return values;
    }

    int coveredPixels(const QImage& picture) const
    {
        int covered = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                covered += picture.pixelColor(x, y) != QColor(0, 0, 0);
        return covered;
    }

    CompanionPack pack = plumora::testing::pebblePack();
    std::shared_ptr<NativeSpineScene> scene = plumora::testing::loadScene(pack);
    SimAudioOutput output{clock};
    PackSoundBank sounds{output};
    SpineEventAudioPlayer eventAudio{{.output = output, .sounds = sounds}};
    NativeSpineCompanionStage stage{{.clock = clock, .eventAudio = &eventAudio}};
    QQuickWindow window;
    NativeSpineCompanionView* view = nullptr;
};

TEST_F(CompanionView, DrawsTheFigureOfTheRealScene)
{
    ASSERT_TRUE(scene);
    ASSERT_TRUE(showUpdate(update(0)));
    const QImage picture = window.grabWindow();
    const int covered = coveredPixels(picture);
    // The figure stands in the middle of the view, on its lower part, and leaves the corners free.
    EXPECT_GT(covered, picture.width() * picture.height() / 10);
    EXPECT_LT(covered, picture.width() * picture.height() * 9 / 10);
    EXPECT_NE(picture.pixelColor(picture.width() / 2, picture.height() * 2 / 3), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 0));
    // The live mask sees the same figure, in item coordinates (y down).
    ASSERT_TRUE(view->hasLiveHitMask());
    EXPECT_TRUE(view->hitTest({150, 200}));
    EXPECT_FALSE(view->hitTest({2, 2}));
}

TEST_F(CompanionView, FacingRightMirrorsTheFigure)
{
    ASSERT_TRUE(showUpdate(update(0)));
    const QImage left = window.grabWindow();
    NativeSpineCompanionViewUpdate mirrored = update(0);
    mirrored.facing = DesktopCompanionFacing::right;
    ASSERT_TRUE(showUpdate(mirrored));
    const QImage right = window.grabWindow();
    EXPECT_NE(left, right);
    EXPECT_LT(std::abs(coveredPixels(left) - coveredPixels(right)), coveredPixels(left) / 20);
}

// The same timeline time again poses the same figure: the view asks, and draws nothing new.
TEST_F(CompanionView, AnUnchangedPoseDrawsNoNewFrame)
{
    ASSERT_TRUE(showUpdate(update(1.0)));
    const int drawn = view->drawnFrameCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(showUpdate(update(1.0)));
    EXPECT_EQ(view->drawnFrameCount(), drawn);
    EXPECT_TRUE(showUpdate(update(1.05)));
}

// On its own clock at 30 frames a second, as the overlay runs it: once a one-shot clip has ended
// and the figure holds its last pose, the view looks only four times a second, draws nothing and
// asks the window for nothing; a looping idle draws again, a frame per visible step.
TEST_F(CompanionView, OnItsOwnClockAHeldPoseDrawsNoNewFrames)
{
    view->setMaximumFrameRate(30);
    auto run = [&](double duration) {
        for (int i = 0; i < std::lround(duration * 30); ++i) {
            clock.advance(seconds(1.0 / 30.0));
            QCoreApplication::processEvents();
        }
    };
    NativeSpineCompanionViewUpdate held = update(0, QStringLiteral("pebble_idle_stretch"));
    held.animationLoops = false;
    held.usesInternalPlaybackClock = true;
    ASSERT_TRUE(showUpdate(held));
    // The clip lasts 1.9 s; run past its end.
    run(2.5);
    const int drawnAtRest = view->drawnFrameCount();
    const int askedAtRest = view->sceneFrameSource().requestCount();
    const int windowAtRest = view->windowRequestCount();
    run(2.0);
    EXPECT_GT(view->sceneFrameSource().requestCount(), askedAtRest);
    EXPECT_LE(view->sceneFrameSource().requestCount(), askedAtRest + 9);
    EXPECT_EQ(view->drawnFrameCount(), drawnAtRest);
    // Nor is the window asked to draw: a held figure costs it nothing.
    EXPECT_EQ(view->windowRequestCount(), windowAtRest);

    NativeSpineCompanionViewUpdate breathing = held;
    breathing.animationName = QStringLiteral("pebble_idle_A");
    breathing.animationLoops = true;
    view->applyUpdate(breathing);
    run(1.0);
    EXPECT_GE(view->drawnFrameCount(), drawnAtRest + 3);
}

// On its own clock the view paces its frames by the figure's motion; a host that pushes the same
// values again (as a binding does when anything it reads changes) draws no frames between them.
TEST_F(CompanionView, OnItsOwnClockRepeatedSameUpdatesDrawNoExtraFrames)
{
    NativeSpineCompanionViewUpdate breathing = update(0);
    breathing.usesInternalPlaybackClock = true;
    ASSERT_TRUE(showUpdate(breathing));
    auto run = [&](double duration, bool poke) {
        const int drawn = view->drawnFrameCount();
        for (int i = 0; i < std::lround(duration * 60); ++i) {
            clock.advance(seconds(1.0 / 60.0));
            if (poke && i % 3 == 0)
                view->applyUpdate(breathing);
            QCoreApplication::processEvents();
        }
        return view->drawnFrameCount() - drawn;
    };
    run(1.0, false);
    const int paced = run(3.0, false);
    ASSERT_GT(paced, 3) << "the idle does not move";
    EXPECT_LE(run(3.0, true), paced + 1);

    // A changed update is still seen at once.
    NativeSpineCompanionViewUpdate facingRight = breathing;
    facingRight.facing = DesktopCompanionFacing::right;
    EXPECT_TRUE(showUpdate(facingRight));
}

// A figure nobody sees wakes nobody: its own clock rests while the view or its window is hidden
// and picks up again when it shows.
TEST_F(CompanionView, AHiddenViewRestsItsOwnClock)
{
    NativeSpineCompanionViewUpdate breathing = update(0);
    breathing.usesInternalPlaybackClock = true;
    ASSERT_TRUE(showUpdate(breathing));
    ASSERT_TRUE(view->isTicking());
    view->setVisible(false);
    EXPECT_FALSE(view->isTicking());
    view->setVisible(true);
    EXPECT_TRUE(view->isTicking());
    window.hide();
    EXPECT_FALSE(view->isTicking());
    window.show();
    EXPECT_TRUE(view->isTicking());
}

// Every user event of a drawn frame plays once, however many updates come between two drawn
// frames.
TEST_F(CompanionView, PlaysEachDrawnFramesEventsOnce)
{
    stage.show(scene, pack, QStringLiteral("pebble_walking_A_loop"));
    QSignalSpy framesTold(&stage, &NativeSpineCompanionStage::companionFrameDrawn);
    std::set<std::uint64_t> generations;
    std::size_t footsteps = 0;
    // Every frame step is seen: each asked-for frame is read as soon as the view has it.
    auto countFrame = [&] {
        const NativeSpineScene::FrameEvents frame = scene->lastFrameEventsWithGeneration();
        if (generations.insert(frame.generation).second)
            for (const NativeSpineAnimationEvent& event : frame.events)
                footsteps += event.type == NativeSpineAnimationEventType::userEvent &&
                             event.eventName == QStringLiteral("footstep");
    };
    for (int step = 0; step <= 16; ++step) {
        showUpdate(update(step * 0.05, QStringLiteral("pebble_walking_A_loop")));
        countFrame();
        showUpdate(update(step * 0.05, QStringLiteral("pebble_walking_A_loop")));
        countFrame();
    }
    clock.runDue();
    ASSERT_GT(footsteps, 0u);
    EXPECT_EQ(output.played().size(), footsteps);
    for (const auto& played : output.played())
        EXPECT_TRUE(played.source.endsWith(QStringLiteral("footstep.wav"))) << played.source.toStdString();
    EXPECT_EQ(stage.desktopCompanionMaskRenderView(), view);
    // The host hears of each drawn frame: a launch waits for the first.
    EXPECT_GT(framesTold.size(), 0);
}

// A figure that is not the desktop companion (a preview, the notch) neither registers for the hit
// test nor plays sounds.
TEST_F(CompanionView, AnotherScenePlaysNoSoundsAndKeepsTheHitTestAway)
{
    stage.show(plumora::testing::loadScene(pack), pack, QStringLiteral("pebble_walking_A_loop"));
    QSignalSpy framesTold(&stage, &NativeSpineCompanionStage::companionFrameDrawn);
    for (int step = 0; step <= 16; ++step)
        showUpdate(update(step * 0.05, QStringLiteral("pebble_walking_A_loop")));
    clock.runDue();
    EXPECT_TRUE(output.played().empty());
    EXPECT_EQ(stage.desktopCompanionMaskRenderView(), nullptr);
    EXPECT_EQ(framesTold.size(), 0);
}

// A name change restarts the playback clock unless a playback is set or changes cross-fade.
TEST_F(CompanionView, AnimationNameChangesRestartTheClockOnlyWithoutPlaybackOrCrossfade)
{
    struct Case
    {
        bool crossfades;
        bool withPlayback;
        bool restarts;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        NativeSpineSceneFrameSource source;
        source.setScene(scene);
        if (c.withPlayback)
            source.setPlayback(plumora::testing::basePlayback(QStringLiteral("pebble_idle_A")));
        source.setAnimationName(QStringLiteral("pebble_idle_A"));
        source.frame({QSizeF(100, 100), 1.0, false});
        source.frame({QSizeF(100, 100), 1.1, false});
        source.setCrossfadesAnimationChanges(c.crossfades);
        source.setAnimationName(QStringLiteral("pebble_idle_B"));
        EXPECT_EQ(!source.playbackClock().lastExternalTime().has_value(), c.restarts)
            << c.crossfades << c.withPlayback;
    }
}

} // namespace
