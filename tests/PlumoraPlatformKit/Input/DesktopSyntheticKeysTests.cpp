#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Input/DesktopSyntheticKeys.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::waitUntil;

// The Return the music search presses arrives as a key press on the X server, which the
// program's own key monitor hears as the person's typing would be heard.
class DesktopSyntheticKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = testing::OnPrivateXServer::skipReason())
            GTEST_SKIP() << *reason;
        server = std::make_unique<testing::OnPrivateXServer>();
        ASSERT_EQ(server->problem(), "");
    }

    std::unique_ptr<testing::OnPrivateXServer> server;
};

TEST_F(DesktopSyntheticKeysTest, ReturnIsPressedAndReleased)
{
    DesktopModifierKeyMonitor monitor(server->x11());
    QSignalSpy presses(&monitor, &ModifierKeyMonitor::nonModifierInputPressed);
    DesktopSyntheticKeys keys(server->x11());

    ASSERT_TRUE(keys.pressReturn());
    ASSERT_TRUE(waitUntil([&] { return presses.count() == 1; }));
    EXPECT_EQ(presses.at(0).at(0).value<NonModifierInput>(), NonModifierInput::key);
    // Released: a second press is a press again, not a key still held.
    ASSERT_TRUE(keys.pressReturn());
    EXPECT_TRUE(waitUntil([&] { return presses.count() == 2; }));
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys{});
}

} // namespace
} // namespace plumora
