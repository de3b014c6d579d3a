#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionController.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora {
namespace {

// Presses on the figure, with a scripted global pointer for the tracking ticks.
class CompanionGestures : public ::testing::Test, public DesktopCompanionGestureHost
{
protected:
    void companionTapped() override { log.push_back("tap"); }
    void companionSecondaryTapped() override { log.push_back("secondary"); }
    void companionDragBegan(const DesktopCompanionDragState&) override { log.push_back("began"); }
    void companionDragChanged(const DesktopCompanionDragState&) override { log.push_back("changed"); }
    void companionDragEnded(const DesktopCompanionDragState& state) override
    {
        log.push_back("ended");
        ended = state;
    }
    void companionDragCancelled() override { log.push_back("cancelled"); }
    void companionDragReplaced() override { log.push_back("replaced"); }
    DesktopCompanionPointerReading readGlobalPointer() const override { return {pointer, buttonDown}; }
    void tick() { clock.advance(seconds(DesktopCompanionInteractionController::trackingInterval)); }
    // Long enough without an event that the ticks take over from the events, and one tick of theirs.
    void waitOutTheEvents()
    {
        clock.advance(seconds(DesktopCompanionInteractionController::deliveryAllowance +
                              DesktopCompanionInteractionController::trackingInterval));
    }

    VirtualClock clock;
    DesktopCompanionInteractionController gestures{{.clock = clock, .host = *this}};
    std::vector<std::string> log;
    std::optional<DesktopCompanionDragState> ended;
    std::optional<QPointF> pointer;
    bool buttonDown = true;
};

// The windowing system delivered a throw late and all at once: each sample keeps the time the
// event carries, so the release speed is the hand's (10 points every 40 ms), not the burst's.
TEST_F(CompanionGestures, EventsAreStampedWhenTheyHappenedNotWhenTheyArrived)
{
    constexpr quint64 pressed = 5'000'000;
    gestures.mouseDown({100, 100}, pressed);
    clock.advance(seconds(0.2));
    for (int step = 1; step <= 4; ++step)
        gestures.mouseDragged({100.0 + 10 * step, 100}, pressed + 40 * quint64(step));
    gestures.mouseUp({150, 100}, pressed + 200);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(ended->velocity.x(), 250, 1);
    EXPECT_NEAR(ended->velocity.y(), 0, 1e-9);
}

TEST_F(CompanionGestures, AnEventWithoutATimeIsStampedOnArrival)
{
    gestures.mouseDown({100, 100}, 0);
    clock.advance(seconds(0.05));
    gestures.mouseDragged({110, 100}, 0);
    clock.advance(seconds(0.05));
    gestures.mouseDragged({120, 100});
    clock.advance(seconds(0.05));
    gestures.mouseUp({130, 100});
    ASSERT_TRUE(ended);
    EXPECT_NEAR(ended->velocity.x(), 200, 1);
}

TEST_F(CompanionGestures, APressThatMovesThreePointsIsATap)
{
    gestures.mouseDown({100, 100});
    gestures.mouseDragged({103, 100});
    gestures.mouseUp({103, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    EXPECT_FALSE(gestures.trackingTimerRunning());
}

TEST_F(CompanionGestures, AHeldPressReleasedInPlaceIsStillATap)
{
    gestures.mouseDown({100, 100});
    pointer = QPointF(100, 100);
    clock.advance(seconds(5));
    gestures.mouseUp({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST_F(CompanionGestures, APressAndAReleaseFarApartWithNothingBetweenGiveNothing)
{
    gestures.mouseDown({100, 100});
    gestures.mouseUp({110, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(CompanionGestures, ADragBeginsChangesAndEndsWithoutATap)
{
    gestures.mouseDown({100, 100});
    clock.advance(seconds(0.01));
    gestures.mouseDragged({105, 100});
    clock.advance(seconds(0.01));
    gestures.mouseDragged({110, 100});
    // Jitter below a quarter point is ignored.
    gestures.mouseDragged({110.2, 100});
    clock.advance(seconds(0.01));
    gestures.mouseUp({115, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "changed", "ended"}));
    ASSERT_TRUE(ended);
    EXPECT_GT(ended->velocity.x(), 0);
}

TEST_F(CompanionGestures, ALostReleaseEndsTheDragWhereThePointerIsOnceTheEventsHaveStopped)
{
    gestures.mouseDown({100, 100});
    clock.advance(seconds(0.01));
    gestures.mouseDragged({110, 100});
    pointer = QPointF(130, 100);
    buttonDown = false;
    waitOutTheEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"began"})) << "one tick alone took the release for lost";
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->point, QPointF(130, 100));
    EXPECT_LE(std::hypot(ended->velocity.x(), ended->velocity.y()), 2400.0 + 1e-9);
    EXPECT_FALSE(gestures.trackingTimerRunning());
}

TEST_F(CompanionGestures, ALostReleaseOfAPressGivesNoTap)
{
    gestures.mouseDown({100, 100});
    buttonDown = false;
    waitOutTheEvents();
    tick();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(gestures.gesturePending());
    EXPECT_FALSE(gestures.trackingTimerRunning());
}

TEST_F(CompanionGestures, TicksAloneFollowThePointerWhenNoEventsArrive)
{
    gestures.mouseDown({100, 100});
    pointer = QPointF(120, 100);
    waitOutTheEvents();
    pointer = QPointF(140, 100);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"began", "changed"}));
}

// The desktop's reading is ahead of the events still on their way: the hand has already let go
// (and moved on) while the program has only heard of the press. Each row is a reading taken by
// the ticks before the release arrives; none may turn the click into a drag or lose it.
struct ReadingAheadOfTheEvents
{
    const char* name;
    std::optional<QPointF> pointer;
    bool buttonDown;

    friend void PrintTo(const ReadingAheadOfTheEvents& reading, std::ostream* out) { *out << reading.name; }
};

class AClickRead : public CompanionGestures, public ::testing::WithParamInterface<ReadingAheadOfTheEvents>
{
};

TEST_P(AClickRead, BeforeItsReleaseArrivesIsStillATap)
{
    gestures.mouseDown({100, 100});
    pointer = GetParam().pointer;
    buttonDown = GetParam().buttonDown;
    tick();
    tick();
    gestures.mouseUp({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    EXPECT_FALSE(gestures.trackingTimerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    CompanionGestures, AClickRead,
    ::testing::Values(
        // A place kept from before the hand came to the figure, with the press still held.
        ReadingAheadOfTheEvents{"whereThePointerWasBeforeTheClick", QPointF(160, 40), true},
        // The release is made; its event has not arrived.
        ReadingAheadOfTheEvents{"alreadyLetGo", QPointF(100, 100), false},
        // Let go and moved on towards the next thing to click.
        ReadingAheadOfTheEvents{"letGoAndMovedOn", QPointF(180, 60), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Under load a release can take more than one tick to arrive: the first tick that finds the
// button up waits for the next, and an event between them starts the wait again.
TEST_F(CompanionGestures, AReleaseFoundOnceIsNotYetLost)
{
    gestures.mouseDown({100, 100});
    pointer = QPointF(100, 100);
    waitOutTheEvents();
    buttonDown = false;
    tick();
    EXPECT_TRUE(gestures.gesturePending());
    gestures.mouseUp({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST_F(CompanionGestures, ADragKeepsItsOwnEventsWhileTheyArrive)
{
    // The events trail the hand by a few samples; the desktop's reading is where the hand is.
    gestures.mouseDown({100, 100});
    pointer = QPointF(200, 100);
    for (int step = 1; step <= 10; ++step) {
        tick();
        gestures.mouseDragged({100.0 + 5 * step, 100});
    }
    gestures.mouseUp({150, 100});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->point, QPointF(150, 100));
    // Five points a tick: the events' pace, not a jump to where the hand already is.
    EXPECT_NEAR(ended->velocity.x(), 5 / DesktopCompanionInteractionController::trackingInterval, 1);
}

TEST_F(CompanionGestures, ANewPressReplacesADragInProgress)
{
    gestures.mouseDown({100, 100});
    gestures.mouseDragged({120, 100});
    gestures.mouseDown({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "replaced"}));
    ASSERT_TRUE(gestures.tracker().mouseDownSample);
    EXPECT_EQ(gestures.tracker().mouseDownSample->point, QPointF(50, 50));
    EXPECT_FALSE(gestures.tracker().isDragging);
}

TEST_F(CompanionGestures, ARightClickLeavesAPrimaryDragAlone)
{
    gestures.mouseDown({100, 100});
    gestures.mouseDragged({120, 100});
    gestures.rightMouseUp();
    gestures.mouseDragged({130, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "secondary", "changed"}));
}

} // namespace
} // namespace plumora
