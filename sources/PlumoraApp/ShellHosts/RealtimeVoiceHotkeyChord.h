#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

class UserDefaults;

// The modifier chord that starts or ends the realtime voice conversation, as the user chose it
// in the settings. Option is Alt and Command is Super.
enum class RealtimeVoiceHotkeyChord {
    controlOption, // Ctrl + Alt
    controlShift,  // Ctrl + Shift
    optionCommand, // Alt + Super
};
PLUMORA_JSON_TEXT_ENUM(RealtimeVoiceHotkeyChord, {RealtimeVoiceHotkeyChord::controlOption, "controlOption"},
                       {RealtimeVoiceHotkeyChord::controlShift, "controlShift"},
                       {RealtimeVoiceHotkeyChord::optionCommand, "optionCommand"})

// The user-defaults key holding the chord's raw value; the settings page writes it.
inline constexpr auto realtimeVoiceHotkeyModifiersKey = "plumora.realtimeVoiceHotkeyModifiers";

// The stored chord; Ctrl + Alt when nothing, or an unknown text, is stored (which stays as it is).
RealtimeVoiceHotkeyChord storedRealtimeVoiceHotkeyChord(const UserDefaults& userDefaults);

// The chord as every text spells it: "Ctrl + Alt", "Ctrl + Shift", "Alt + Super".
QString longChordHint(RealtimeVoiceHotkeyChord chord);
// The stored chord's label, read anew on each call.
QString storedRealtimeVoiceHotkeyLabel(const UserDefaults& userDefaults);

} // namespace plumora
