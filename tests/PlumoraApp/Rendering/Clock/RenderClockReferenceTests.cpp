#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderClockReference.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace plumora;
using plumora::testing::waitUntil;

namespace {

const QDateTime kReferenceStart(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

TEST(RenderClockReference, NotifiesOnlyWhenTheDateChanges)
{
    RenderClockReference reference(kReferenceStart);
    QSignalSpy changed(&reference, &RenderClockReference::dateChanged);
    reference.setDate(kReferenceStart);
    EXPECT_EQ(changed.count(), 0);
    reference.setDate(kReferenceStart.addMSecs(16));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDateTime(), kReferenceStart.addMSecs(16));
    EXPECT_EQ(reference.date(), kReferenceStart.addMSecs(16));
}

TEST(RenderClockReference, QmlBindingsFollowEachTick)
{
    RenderClockReference reference(kReferenceStart);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject { required property var reference\n"
                      "           property int evaluations: 0\n"
                      "           property date shown: { evaluations += 1; return reference.date } }",
                      QUrl());
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{"reference", QVariant::fromValue(&reference)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("shown").toDateTime(), kReferenceStart);
    const int evaluations = view->property("evaluations").toInt();

    reference.setDate(kReferenceStart);
    EXPECT_EQ(view->property("evaluations").toInt(), evaluations) << "an unchanged date wakes nothing";
    reference.setDate(kReferenceStart.addSecs(1));
    EXPECT_EQ(view->property("shown").toDateTime(), kReferenceStart.addSecs(1));
    EXPECT_EQ(view->property("evaluations").toInt(), evaluations + 1);
}

// The window's own frames drive the clock: live, each swapped frame ticks and asks for the next;
// at rest the window is left alone.
TEST(WindowFrameSource, TicksOnTheWindowsFramesOnlyWhileActive)
{
    RealClock clock;
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    int ticks = 0;
    WindowFrameSource frames(&window, clock);
    QObject::connect(&frames, &RenderFrameSource::frame, [&] { ++ticks; });

    frames.setActive(true);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 5; })) << "frames keep coming while active";

    frames.setActive(false);
    const int pausedAt = ticks;
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    ASSERT_TRUE(waitUntil([&] { return swapped.count() >= 1; }));
    // The swap reaches the source through a queued call; one more wait lets it through.
    QSignalSpy later(&window, &QQuickWindow::frameSwapped);
    window.update();
    ASSERT_TRUE(waitUntil([&] { return later.count() >= 1; }));
    EXPECT_EQ(ticks, pausedAt);
}

TEST(WindowFrameSource, RenderClockTicksFromAWindowOnceTheStageIsLive)
{
    RealClock clock;
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    int ticks = 0;
    RenderClock renderClock(
        clock, [] { return true; }, [&] { ++ticks; });
    renderClock.start(&window);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(renderClock.isLive());
    renderClock.stop();
}

} // namespace
