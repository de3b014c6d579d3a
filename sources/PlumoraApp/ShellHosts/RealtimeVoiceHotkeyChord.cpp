#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"

#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

RealtimeVoiceHotkeyChord storedRealtimeVoiceHotkeyChord(const UserDefaults& userDefaults)
{
    if (const std::optional<QString> stored =
            userDefaults.string(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey))) {
        if (const auto chord = fromRawValue<RealtimeVoiceHotkeyChord>(*stored))
            return *chord;
    }
    return RealtimeVoiceHotkeyChord::controlOption;
}

} // namespace plumora
