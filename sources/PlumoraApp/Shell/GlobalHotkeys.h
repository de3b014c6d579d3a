#pragma once

#include "PlumoraApp/Shell/GlobalHotkeyGestures.h"
#include "PlumoraAppSupport/Clock.h"

#include <QObject>

#include <functional>

namespace plumora {

class ModifierKeyMonitor;
class OverlayHost;
class UserDefaults;

// The two gestures that work from any application: a double tap of Alt opens or closes the
// desktop chat, and the chosen modifier chord starts or ends the realtime voice conversation.
// Both listen to the platform's modifier-key monitor, which sees the keys whichever window has
// the focus, and never take a key from anyone.
class GlobalHotkeys : public QObject
{
    Q_OBJECT

public:
    // `doubleClickInterval` is asked at each tap, so a change in the desktop's settings counts
    // from the next one.
    GlobalHotkeys(ModifierKeyMonitor& modifierKeys, const Clock& clock, const UserDefaults& userDefaults,
                  std::function<Duration()> doubleClickInterval, QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    // The desktop's double-click interval (its settings daemon's, through Qt), or Qt's default.
    static Duration desktopDoubleClickInterval();

    // Where the double tap leads; may be null (the tap then does nothing).
    void setOverlayHost(OverlayHost* overlayHost) { m_overlayHost = overlayHost; }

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
    std::function<Duration()> m_doubleClickInterval;
    OverlayHost* m_overlayHost = nullptr;

    OptionDoubleTapGesture m_optionDoubleTap;
    RealtimeVoiceChordGesture m_voiceChord;
    QMetaObject::Connection m_doubleTapModifiers, m_doubleTapOtherInput;
    QMetaObject::Connection m_voiceModifiers, m_voiceOtherInput;
};

} // namespace plumora
