#include "PlumoraApp/Shell/GlobalHotkeyGestures.h"

namespace plumora {

namespace {
// The modifiers that make an Alt press part of a shortcut rather than a tap.
constexpr ModifierKeys kOptionTapOtherModifiers =
    ModifierKeys(ModifierKey::shift) | ModifierKey::control | ModifierKey::super;
} // namespace

ModifierKeys realtimeVoiceHotkeyModifiers(RealtimeVoiceHotkeyChord chord)
{
    switch (chord) {
    case RealtimeVoiceHotkeyChord::controlOption:
        return ModifierKey::control | ModifierKey::alt;
    case RealtimeVoiceHotkeyChord::controlShift:
        return ModifierKey::control | ModifierKey::shift;
    case RealtimeVoiceHotkeyChord::optionCommand:
        return ModifierKey::alt | ModifierKey::super;
    }
    return ModifierKey::control | ModifierKey::alt;
}

bool OptionDoubleTapGesture::handleModifierFlagsChanged(ModifierKeys modifiers, Duration now,
                                                        Duration doubleClickInterval)
{
    const bool optionDown = modifiers.testFlag(ModifierKey::alt);
    const bool otherModifierDown = (modifiers & kOptionTapOtherModifiers) != ModifierKeys();
    if (m_tapPressedAt && otherModifierDown)
        m_tapSpoiled = true;
    if (!optionDown) {
        m_optionIsDown = false;
        return finishTap(doubleClickInterval);
    }
    // Alt already held, or pressed together with another modifier: no new press.
    if (m_optionIsDown || otherModifierDown) {
        m_optionIsDown = true;
        return false;
    }
    m_optionIsDown = true;
    m_tapPressedAt = now;
    m_tapSpoiled = false;
    return false;
}

void OptionDoubleTapGesture::handleNonModifierInput()
{
    if (m_tapPressedAt)
        m_tapSpoiled = true;
}

bool OptionDoubleTapGesture::finishTap(Duration doubleClickInterval)
{
    if (!m_tapPressedAt)
        return false;
    const Duration pressedAt = *m_tapPressedAt;
    m_tapPressedAt.reset();
    if (m_tapSpoiled) {
        // Alt was part of a shortcut: whatever tap came before was not the start of a pair.
        m_lastPressAt.reset();
        return false;
    }
    if (m_lastPressAt && pressedAt - *m_lastPressAt <= doubleClickInterval) {
        m_lastPressAt.reset();
        return true;
    }
    m_lastPressAt = pressedAt;
    return false;
}

bool RealtimeVoiceChordGesture::handleRealtimeVoiceHotkeyFlagsChanged(ModifierKeys modifiers,
                                                                      RealtimeVoiceHotkeyChord chord)
{
    m_held = modifiers;
    if (modifiers == ModifierKeys()) {
        const bool released = m_voiceHoldEngaged;
        m_voiceHoldEngaged = false;
        m_holdSpoiled = false;
        return released;
    }
    const ModifierKeys chordKeys = realtimeVoiceHotkeyModifiers(chord);
    if ((modifiers & ~chordKeys) != ModifierKeys())
        spoil();
    else if (modifiers == chordKeys && !m_holdSpoiled)
        m_voiceHoldEngaged = true;
    return false;
}

void RealtimeVoiceChordGesture::handleNonModifierInput()
{
    if (m_held != ModifierKeys())
        spoil();
}

void RealtimeVoiceChordGesture::spoil()
{
    m_holdSpoiled = true;
    m_voiceHoldEngaged = false;
}

} // namespace plumora
