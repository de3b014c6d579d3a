#pragma once

#include "PlumoraApp/Shell/GlobalHotkeyGestures.h"
#include "PlumoraAppSupport/Clock.h"

#include <QObject>

namespace plumora {

class ModifierKeyMonitor;
class OverlayHost;
class PointerSource;
class UserDefaults;

// The two gestures that work from any application: a double tap of Alt opens or closes the
// desktop chat, and the chosen modifier chord starts or ends the realtime voice conversation.
// Both listen to the platform's modifier-key monitor, which sees the keys whichever window has
// the focus, and never take a key from anyone.
class GlobalHotkeys : public QObject
{
    Q_OBJECT

public:
    // All outlive the part.
    struct Parts
    {
        ModifierKeyMonitor& modifierKeys;
        const Clock& clock;
        // The chosen voice chord.
        const UserDefaults& userDefaults;
        // Where the double tap leads.
        OverlayHost& overlay;
        // Its double-click interval, asked at each tap, spaces the Alt double tap.
        const PointerSource& pointer;
    };

    explicit GlobalHotkeys(Parts parts, QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    // Start listening; each at most once.
    void installOptionDoubleTapChatHotkey();
    void installRealtimeVoiceHotkey();
    // Stops both gestures (at termination).
    void removeHotkeyMonitors();

    const OptionDoubleTapGesture& optionDoubleTap() const { return m_optionDoubleTap; }
    const RealtimeVoiceChordGesture& realtimeVoiceChord() const { return m_voiceChord; }

Q_SIGNALS:
    // The voice chord was released: the realtime voice conversation starts or ends on it.
    void realtimeVoiceChordReleased();

private:
    void handleModifierFlagsChanged(ModifierKeys modifiers);
    void handleRealtimeVoiceHotkeyFlagsChanged(ModifierKeys modifiers);

    ModifierKeyMonitor& m_modifierKeys;
    const Clock& m_clock;
    const UserDefaults& m_userDefaults;
    OverlayHost& m_overlay;
    const PointerSource& m_pointer;

    OptionDoubleTapGesture m_optionDoubleTap;
    RealtimeVoiceChordGesture m_voiceChord;
    QMetaObject::Connection m_doubleTapModifiers, m_doubleTapOtherInput;
    QMetaObject::Connection m_voiceModifiers, m_voiceOtherInput;
};

} // namespace plumora
