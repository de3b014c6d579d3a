#include "ShellHarness.h"

#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"

namespace plumora::testing {
namespace {

using StartedShell = ShellTest;

TEST_F(StartedShell, ListensForTheGlobalGesturesOnThePlatformKeys)
{
    EXPECT_EQ(delegate().globalHotkeys(), nullptr);
    delegate().applicationDidFinishLaunching();
    ASSERT_NE(delegate().globalHotkeys(), nullptr);

    sim.modifierKeys->press(ModifierKey::alt);
    sim.modifierKeys->release(ModifierKey::alt);
    EXPECT_TRUE(delegate().globalHotkeys()->optionDoubleTap().optionHotkeyLastPressAt())
        << "a first tap waits";

    sim.modifierKeys->press(ModifierKey::control);
    sim.modifierKeys->press(ModifierKey::alt);
    EXPECT_TRUE(delegate().globalHotkeys()->realtimeVoiceChord().voiceHoldEngaged());
    sim.modifierKeys->release(ModifierKey::alt);
    sim.modifierKeys->release(ModifierKey::control);
}

} // namespace
} // namespace plumora::testing
