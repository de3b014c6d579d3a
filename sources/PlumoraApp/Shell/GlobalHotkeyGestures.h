#pragma once

#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Input/ModifierKeys.h"

#include <optional>

namespace plumora {

// The modifier keys a voice chord is made of.
ModifierKeys realtimeVoiceHotkeyModifiers(RealtimeVoiceHotkeyChord chord);

// A double tap of Alt on its own. A tap is a press of Alt while Shift, Control and Super are up,
// released with no other key and no pointer button pressed while Alt was held, so shortcuts
// such as Alt+Tab never count. Two taps whose presses lie at most the double-click interval
// apart make a double tap, recognised at the second release; how long a tap is held is never
// timed. Keys typed between the taps do not break the pair, and an Alt press while another
// modifier is held leaves a pending first tap pending; a tap spoiled by another key or button
// drops it.
class OptionDoubleTapGesture
{
public:
    // Returns true when the change completes a double tap. `now` is monotonic time.
    bool handleModifierFlagsChanged(ModifierKeys modifiers, Duration now, Duration doubleClickInterval);
    // A key that is no modifier, or a pointer button, was pressed.
    void handleNonModifierInput();

    // Whether Alt is held, as the last change said.
    bool optionHotkeyOptionIsDown() const { return m_optionIsDown; }
    // When the pending first tap was pressed; none while no first tap waits for its pair.
    std::optional<Duration> optionHotkeyLastPressAt() const { return m_lastPressAt; }

private:
    bool finishTap(Duration doubleClickInterval);

    bool m_optionIsDown = false;
    std::optional<Duration> m_lastPressAt;
    // The held press of Alt that may still become a tap, and whether something spoiled it.
    std::optional<Duration> m_tapPressedAt;
    bool m_tapSpoiled = false;
};

// The voice chord: its modifier keys held together, with no other modifier, and all released
// again with no other key and no pointer button pressed between the first key going down and
// the last coming up. Recognised once per hold, at the release, so holding never repeats and
// Ctrl+Alt+Right or Ctrl+Shift+C never count.
class RealtimeVoiceChordGesture
{
public:
    // Returns true when the change releases a clean chord.
    bool handleRealtimeVoiceHotkeyFlagsChanged(ModifierKeys modifiers, RealtimeVoiceHotkeyChord chord);
    void handleNonModifierInput();

    // Whether the chord has been completed in the current hold and nothing spoiled it yet.
    bool voiceHoldEngaged() const { return m_voiceHoldEngaged; }

private:
    void spoil();

    ModifierKeys m_held;
    bool m_voiceHoldEngaged = false;
    bool m_holdSpoiled = false;
};

} // namespace plumora
