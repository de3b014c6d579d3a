#include "PlumoraPlatformKit/Pointer/DesktopPointerSource.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

class SimPointer
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    PointerSource& subject() { return m_pointer; }

    void moveTo(QPoint position) { m_pointer.moveTo(position); }
    void warpTo(QPoint position) { m_pointer.moveTo(position); }
    void warpOntoAWindowThatTakesThePointer(QRect, QPoint position) { m_pointer.moveTo(position); }
    void setButton(Qt::MouseButton button, bool pressed)
    {
        const Qt::MouseButtons held = m_pointer.state().buttons;
        m_pointer.setPressedButtons(pressed ? held | button : held & ~Qt::MouseButtons(button));
    }

private:
    SimPointerSource m_pointer;
};

class DesktopPointer : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopPointer()
    {
        if (OnPrivateXServer::problem().empty())
            m_pointer = std::make_unique<DesktopPointerSource>(x11());
    }

    PointerSource& subject() { return *m_pointer; }

    void moveTo(QPoint position) { client().fakeMotion(position); }
    void warpTo(QPoint position) { client().warpPointer(position); }
    void warpOntoAWindowThatTakesThePointer(QRect window, QPoint position)
    {
        client().selectPointerEvents(client().createWindow(window));
        client().warpPointer(position);
    }
    void setButton(Qt::MouseButton button, bool pressed)
    {
        client().fakeButton(button == Qt::LeftButton ? 1 : button == Qt::MiddleButton ? 2 : 3, pressed);
    }

private:
    std::unique_ptr<DesktopPointerSource> m_pointer;
};

template <typename Side> using PointerSourceContract = ContractTest<Side>;
using PointerSourceSides = ::testing::Types<SimPointer, DesktopPointer>;
TYPED_TEST_SUITE(PointerSourceContract, PointerSourceSides, testing::SideNames);

TYPED_TEST(PointerSourceContract, ReportsWhereThePointerIsAndWhichButtonsAreHeld)
{
    const PointerSource& pointer = this->side->subject();
    this->side->moveTo(QPoint(123, 45));
    EXPECT_TRUE(waitUntil([&] { return pointer.location() == QPointF(123, 45); })) << pointer.location().x();
    // Read again after it was read at rest: a kept location gives way to the new one.
    this->side->moveTo(QPoint(300, 200));
    EXPECT_TRUE(waitUntil([&] { return pointer.location() == QPointF(300, 200); })) << pointer.location().x();

    this->side->setButton(Qt::LeftButton, true);
    this->side->setButton(Qt::RightButton, true);
    EXPECT_TRUE(waitUntil([&] { return pointer.state().buttons == (Qt::LeftButton | Qt::RightButton); }));
    this->side->setButton(Qt::LeftButton, false);
    EXPECT_TRUE(waitUntil([&] { return pointer.state().buttons == Qt::RightButton; }));
    this->side->setButton(Qt::RightButton, false);
    EXPECT_TRUE(waitUntil([&] { return pointer.state().buttons == Qt::NoButton; }));
}

// A press is judged on where the pointer is when it is read, before the program has heard of
// the move that brought it there: a place kept from before the move would make a click at the
// new place look like a drag from the old one.
TYPED_TEST(PointerSourceContract, ItsStateIsWhereThePointerIsNowNotWhereItWasLastRead)
{
    const PointerSource& pointer = this->side->subject();
    this->side->moveTo(QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return pointer.location() == QPointF(40, 40); }));
    this->side->moveTo(QPoint(90, 60));
    this->side->setButton(Qt::LeftButton, true);
    // Read at once: no event has been delivered since the moves and the press were made.
    const PointerState now = pointer.state();
    EXPECT_EQ(now.location, QPointF(90, 60));
    EXPECT_EQ(now.buttons, Qt::LeftButton);
    this->side->setButton(Qt::LeftButton, false);
}

// Followers of the pointer rest until it moves instead of polling it.
TYPED_TEST(PointerSourceContract, AnnouncesEachMove)
{
    PointerSource& pointer = this->side->subject();
    ASSERT_TRUE(pointer.reportsMotion());
    int moves = 0;
    QObject::connect(&pointer, &PointerSource::moved, [&] { ++moves; });
    this->side->moveTo(QPoint(10, 20));
    EXPECT_TRUE(waitUntil([&] { return moves > 0; }));
    const int afterFirst = moves;
    this->side->moveTo(QPoint(200, 120));
    EXPECT_TRUE(waitUntil([&] { return moves > afterFirst; }));
}

// A warp (keynav, xdotool, an accessibility tool) moves no device: the pointer is followed all
// the same, over the bare desktop and onto another program's window.
TYPED_TEST(PointerSourceContract, FollowsAWarpedPointer)
{
    PointerSource& pointer = this->side->subject();
    int moves = 0;
    QObject::connect(&pointer, &PointerSource::moved, [&] { ++moves; });
    // Read at rest once the move has been announced, so the kept location is this one.
    this->side->moveTo(QPoint(20, 30));
    ASSERT_TRUE(waitUntil([&] { return moves > 0 && pointer.location() == QPointF(20, 30); }));

    int before = moves;
    this->side->warpTo(QPoint(260, 140));
    EXPECT_TRUE(waitUntil([&] { return pointer.location() == QPointF(260, 140); })) << pointer.location().x();
    EXPECT_GT(moves, before) << "followers were not told of the warp";

    before = moves;
    this->side->warpOntoAWindowThatTakesThePointer(QRect(400, 300, 100, 80), QPoint(450, 340));
    EXPECT_TRUE(waitUntil([&] { return pointer.location() == QPointF(450, 340); })) << pointer.location().x();
    EXPECT_GT(moves, before) << "followers were not told of the warp onto the window";
}

} // namespace
} // namespace plumora
