#include "PlumoraApp/Shell/GlobalHotkeys.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace plumora {

namespace {
// Qt's own default, for when no desktop setting is known.
constexpr Duration kHotkeyDefaultDoubleClickInterval = std::chrono::milliseconds(400);
} // namespace

GlobalHotkeys::GlobalHotkeys(Parts parts, QObject* parent)
    : QObject(parent), m_modifierKeys(parts.modifierKeys), m_clock(parts.clock),
      m_userDefaults(parts.userDefaults), m_overlay(parts.overlay),
      m_doubleClickInterval(std::move(parts.doubleClickInterval))
{
}

GlobalHotkeys::~GlobalHotkeys() = default;

Duration GlobalHotkeys::desktopDoubleClickInterval()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const int milliseconds = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (milliseconds > 0)
            return std::chrono::milliseconds(milliseconds);
    }
    return kHotkeyDefaultDoubleClickInterval;
}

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
    const Duration interval =
        m_doubleClickInterval ? m_doubleClickInterval() : kHotkeyDefaultDoubleClickInterval;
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
