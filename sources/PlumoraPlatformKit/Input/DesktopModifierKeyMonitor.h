#pragma once

#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Input/ModifierKeyTracker.h"

#include <cstdint>
#include <memory>

namespace plumora {

class X11Connection;

// Modifier keys, other keys and pointer buttons from XInput 2 raw events on the root window,
// which arrive whichever window has the focus and even while another client grabs the keyboard
// or the pointer. Without a display or XInput 2 no modifier is ever held and nothing is pressed.
class DesktopModifierKeyMonitor final : public ModifierKeyMonitor
{
    Q_OBJECT

public:
    explicit DesktopModifierKeyMonitor(std::shared_ptr<X11Connection> x11, QObject* parent = nullptr);
    ~DesktopModifierKeyMonitor() override;

    ModifierKeys currentModifiers() const override { return m_tracker.modifiers(); }

private:
    bool selectRawInputEvents();
    void loadKeyboardMapping();
    void readKeysHeldNow();
    void handleEvent(const void* event);

    std::shared_ptr<X11Connection> m_x11;
    std::uint8_t m_inputOpcode = 0;
    ModifierKeyTracker m_tracker;
};

} // namespace plumora
