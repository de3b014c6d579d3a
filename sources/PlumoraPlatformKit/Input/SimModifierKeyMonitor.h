#pragma once

#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"

namespace plumora {

// Scriptable modifier keys.
class SimModifierKeyMonitor final : public ModifierKeyMonitor
{
    Q_OBJECT

public:
    using ModifierKeyMonitor::ModifierKeyMonitor;

    ModifierKeys currentModifiers() const override { return m_modifiers; }

    void press(ModifierKey key) { setModifiers(m_modifiers | key); }
    void release(ModifierKey key) { setModifiers(m_modifiers & ~ModifierKeys(key)); }
    void setModifiers(ModifierKeys modifiers);
    // A press of an ordinary key or a pointer button, at the desktop's time `timestamp`.
    void pressNonModifier(NonModifierInput input, quint64 timestamp = 0)
    {
        emit nonModifierInputPressed(input, timestamp);
    }

private:
    ModifierKeys m_modifiers;
};

} // namespace plumora
