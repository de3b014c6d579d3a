#pragma once

#include "PlumoraPlatformKit/Input/ModifierKeys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace plumora {

// The modifier an X keysym stands for: Alt and Meta are Alt, Super is Super.
std::optional<ModifierKey> modifierForKeysym(std::uint32_t keysym);

// Turns raw key presses and releases into the set of modifiers held. A modifier stays held
// while any key for it is down (both Shift keys, say).
class ModifierKeyTracker
{
public:
    // The core keyboard mapping: `keysymsPerKeycode` keysyms for each keycode from
    // `minKeycode` on. A key counts as a modifier when any of its keysyms is one.
    void setKeyboardMapping(std::uint8_t minKeycode, int keysymsPerKeycode,
                            std::span<const std::uint32_t> keysyms);

    // Returns whether the held modifiers changed.
    bool handleKey(std::uint8_t keycode, bool pressed);
    // Forgets every held key.
    bool releaseAll();

    ModifierKeys modifiers() const { return m_modifiers; }
    // Whether the key stands for one of the watched modifiers in the current mapping.
    bool isModifierKey(std::uint8_t keycode) const { return m_keyModifier[keycode].has_value(); }

private:
    bool recompute();

    std::array<std::optional<ModifierKey>, 256> m_keyModifier{};
    std::array<bool, 256> m_down{};
    ModifierKeys m_modifiers;
};

} // namespace plumora
