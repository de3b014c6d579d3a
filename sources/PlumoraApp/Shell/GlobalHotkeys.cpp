#include "PlumoraApp/Shell/GlobalHotkeys.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

namespace plumora {

GlobalHotkeys::GlobalHotkeys(Parts parts, QObject* parent)
    : QObject(parent), m_modifierKeys(parts.modifierKeys), m_clock(parts.clock),
      m_userDefaults(parts.userDefaults), m_overlay(parts.overlay), m_pointer(parts.pointer)
{
}

GlobalHotkeys::~GlobalHotkeys() = default;

void GlobalHotkeys::installOptionDoubleTapChatHotkey()
{
    if (m_doubleTapModifiers)
        return;
    m_doubleTapModifiers = connect(&m_modifierKeys, &ModifierKeyMonitor::modifiersChanged, this,
                                   &GlobalHotkeys::handleModifierFlagsChanged);
    m_doubleTapOtherInput = connect(&m_modifierKeys, &ModifierKeyMonitor::nonModifierInputPressed, this,
                                    [this] { m_optionDoubleTap.handleNonModifierInput(); });
}

void GlobalHotkeys::installRealtimeVoiceHotkey()
{
    if (m_voiceModifiers)
        return;
    m_voiceModifiers = connect(&m_modifierKeys, &ModifierKeyMonitor::modifiersChanged, this,
                               &GlobalHotkeys::handleRealtimeVoiceHotkeyFlagsChanged);
    m_voiceOtherInput = connect(&m_modifierKeys, &ModifierKeyMonitor::nonModifierInputPressed, this,
                                [this] { m_voiceChord.handleNonModifierInput(); });
}

void GlobalHotkeys::removeHotkeyMonitors()
{
    for (QMetaObject::Connection* connection :
         {&m_doubleTapModifiers, &m_doubleTapOtherInput, &m_voiceModifiers, &m_voiceOtherInput}) {
        disconnect(*connection);
        *connection = {};
    }
}

void GlobalHotkeys::handleModifierFlagsChanged(ModifierKeys modifiers)
{
    const Duration interval = m_pointer.doubleClickInterval();
    if (!m_optionDoubleTap.handleModifierFlagsChanged(modifiers, m_clock.monotonicNow(), interval))
        return;
    qCDebug(lcShell) << "Alt double tap: toggling the desktop chat";
    m_overlay.toggleDesktopChatNook();
}

void GlobalHotkeys::handleRealtimeVoiceHotkeyFlagsChanged(ModifierKeys modifiers)
{
    // Read at every change, so a chord chosen in the settings counts from the next key.
    const RealtimeVoiceHotkeyChord chord = storedRealtimeVoiceHotkeyChord(m_userDefaults);
    if (!m_voiceChord.handleRealtimeVoiceHotkeyFlagsChanged(modifiers, chord))
        return;
    qCDebug(lcShell) << "voice chord released: toggling the realtime voice conversation";
    Q_EMIT realtimeVoiceChordReleased();
}

} // namespace plumora
