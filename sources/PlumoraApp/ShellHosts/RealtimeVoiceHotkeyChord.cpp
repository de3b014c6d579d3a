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

QString longChordHint(RealtimeVoiceHotkeyChord chord)
{
    switch (chord) {
    case RealtimeVoiceHotkeyChord::controlOption:
        return QStringLiteral("Ctrl + Alt");
    case RealtimeVoiceHotkeyChord::controlShift:
        return QStringLiteral("Ctrl + Shift");
    case RealtimeVoiceHotkeyChord::optionCommand:
        return QStringLiteral("Alt + Super");
    }
    return QStringLiteral("Ctrl + Alt");
}

QString storedRealtimeVoiceHotkeyLabel(const UserDefaults& userDefaults)
{
    return longChordHint(storedRealtimeVoiceHotkeyChord(userDefaults));
}

} // namespace plumora
