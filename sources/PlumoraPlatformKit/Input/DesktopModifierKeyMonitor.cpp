#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include <xcb/xinput.h>

namespace plumora {

DesktopModifierKeyMonitor::DesktopModifierKeyMonitor(std::shared_ptr<X11Connection> x11, QObject* parent)
    : ModifierKeyMonitor(parent), m_x11(std::move(x11))
{
    if (!m_x11->isValid()) {
        qCWarning(lcPlatform) << "no X display: modifier keys are not watched";
        return;
    }
    if (!selectRawInputEvents())
        return;
    loadKeyboardMapping();
    readKeysHeldNow();
    m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
    connect(m_x11.get(), &X11Connection::connectionLost, this, [this] {
        if (m_tracker.releaseAll())
            emit modifiersChanged(m_tracker.modifiers());
    });
}

DesktopModifierKeyMonitor::~DesktopModifierKeyMonitor() = default;

bool DesktopModifierKeyMonitor::selectRawInputEvents()
{
    const std::uint8_t opcode = m_x11->extensionOpcode(&xcb_input_id);
    if (opcode == 0) {
        qCWarning(lcPlatform) << "the X server lacks XInput: modifier keys are not watched";
        return false;
    }
    // The server sends XInput 2 events only to clients that announced the version they speak.
    const auto version = m_x11->reply<xcb_input_xi_query_version_reply_t>(
        xcb_input_xi_query_version(m_x11->xcb(), 2, 2), xcb_input_xi_query_version_reply);
    if (!version || version->major_version < 2) {
        qCWarning(lcPlatform) << "the X server lacks XInput 2: modifier keys are not watched";
        return false;
    }
    struct
    {
        xcb_input_event_mask_t header;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
               XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(m_x11->xcb(), m_x11->root(), 1, &mask.header);
    m_x11->flush();
    m_inputOpcode = opcode;
    return true;
}

void DesktopModifierKeyMonitor::loadKeyboardMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(m_x11->xcb());
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = m_x11->reply<xcb_get_keyboard_mapping_reply_t>(
        xcb_get_keyboard_mapping(m_x11->xcb(), setup->min_keycode, count), xcb_get_keyboard_mapping_reply);
    if (!mapping) {
        qCWarning(lcPlatform) << "cannot read the keyboard mapping";
        return;
    }
    const std::span keysyms(xcb_get_keyboard_mapping_keysyms(mapping.get()),
                            std::size_t(xcb_get_keyboard_mapping_keysyms_length(mapping.get())));
    const ModifierKeys before = m_tracker.modifiers();
    m_tracker.setKeyboardMapping(setup->min_keycode, mapping->keysyms_per_keycode, keysyms);
    if (m_tracker.modifiers() != before)
        emit modifiersChanged(m_tracker.modifiers());
}

void DesktopModifierKeyMonitor::readKeysHeldNow()
{
    // A modifier already held when watching starts would otherwise count only from its release.
    const auto keymap =
        m_x11->reply<xcb_query_keymap_reply_t>(xcb_query_keymap(m_x11->xcb()), xcb_query_keymap_reply);
    if (!keymap)
        return;
    bool changed = false;
    for (int keycode = 0; keycode < 256; ++keycode) {
        if (keymap->keys[keycode / 8] & (1 << (keycode % 8)))
            changed = m_tracker.handleKey(std::uint8_t(keycode), true) || changed;
    }
    if (changed)
        emit modifiersChanged(m_tracker.modifiers());
}

void DesktopModifierKeyMonitor::handleEvent(const void* rawEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(rawEvent);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (notify->request == XCB_MAPPING_KEYBOARD)
            loadKeyboardMapping();
        return;
    }
    if (type != XCB_GE_GENERIC)
        return;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_inputOpcode)
        return;
    if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        // Wheel steps arrive as buttons too; they are input like any click. The raw event keeps
        // the time the press happened, the one the window under the pointer gets unless a
        // window manager holds the click first.
        const auto* button = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        emit nonModifierInputPressed(NonModifierInput::pointerButton, button->time);
        return;
    }
    if (generic->event_type != XCB_INPUT_RAW_KEY_PRESS && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE)
        return;
    const auto* key = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
    if (key->detail > 255)
        return;
    const auto keycode = std::uint8_t(key->detail);
    const bool pressed = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
    if (m_tracker.handleKey(keycode, pressed))
        emit modifiersChanged(m_tracker.modifiers());
    else if (pressed && !m_tracker.isModifierKey(keycode))
        emit nonModifierInputPressed(NonModifierInput::key, key->time);
}

} // namespace plumora
