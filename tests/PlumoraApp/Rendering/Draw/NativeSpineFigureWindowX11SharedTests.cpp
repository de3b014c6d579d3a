// The memory the figure window shares with a private X server that can share it: room the server
// may still read is never handed out again until the server has answered a request sent after it.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Shared.h"

#include "TestSupport/TestMain.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

using namespace plumora;

namespace {

constexpr std::size_t kRing = 64 * 1024;
constexpr std::size_t kQuarter = kRing / 4;
constexpr std::size_t kHalf = kRing / 2;

class SharedRoomOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no private X server";
        connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        shared = NativeSpineFigureWindowX11Shared::attach(connection, kRing);
        ASSERT_NE(shared, nullptr) << "the private server shares no memory";
    }

    // Waits for the server to answer a request of its own, and with it every one sent before.
    void roundTrip()
    {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_connection_t* connection = nullptr;
    std::unique_ptr<NativeSpineFigureWindowX11Shared> shared;
};

TEST_F(SharedRoomOnX11, RoomComesBackOnlyOnceTheServerAnsweredAfterIt)
{
    for (std::size_t quarter = 0; quarter < 4; ++quarter)
        EXPECT_EQ(shared->take(kQuarter), quarter * kQuarter);
    EXPECT_EQ(shared->take(4), std::nullopt) << "the whole ring is still the server's";
    // Answered before the fence the frame's end sends: nothing comes back yet.
    roundTrip();
    EXPECT_EQ(shared->take(4), std::nullopt);
    shared->endFrame();
    roundTrip();
    EXPECT_EQ(shared->take(kQuarter), 0u);
}

TEST_F(SharedRoomOnX11, RoomThatDoesNotFitBeforeTheEndStartsAtTheBeginning)
{
    EXPECT_EQ(shared->take(kRing - 1000), 0u);
    shared->endFrame();
    roundTrip();
    // The 1000 bytes left at the end are too few; the room the server is done with is enough.
    EXPECT_EQ(shared->take(2000), 0u);
    EXPECT_EQ(shared->take(kRing + 4), std::nullopt) << "more than the ring holds";
}

// Frames too small to fence each (a breathing figure's): no answer is asked for until half the
// ring went out, so the X thread does not wake for every frame.
TEST_F(SharedRoomOnX11, SmallFramesAskForNoAnswerEach)
{
    constexpr std::size_t kFrame = kHalf / 8;
    for (int frame = 0; frame < 7; ++frame) {
        ASSERT_TRUE(shared->take(kFrame));
        shared->endFrame();
    }
    ASSERT_TRUE(shared->take(kRing - 7 * kFrame));
    roundTrip();
    EXPECT_EQ(shared->take(4), std::nullopt) << "a small frame asked for an answer";
    // The eighth makes half.
    shared->endFrame();
    roundTrip();
    EXPECT_TRUE(shared->take(kFrame));
}

} // namespace
