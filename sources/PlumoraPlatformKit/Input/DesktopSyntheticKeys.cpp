#include "PlumoraPlatformKit/Input/DesktopSyntheticKeys.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include <xcb/xtest.h>

namespace plumora {

namespace {

constexpr xcb_keysym_t kReturnKeysym = 0xff0d;
constexpr std::uint32_t kReleaseDelayMs = 50;

// The key code the server's keyboard map gives Return; 0 when none does.
xcb_keycode_t keycodeOf(X11Connection& x11, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(x11.xcb());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = x11.reply<xcb_get_keyboard_mapping_reply_t>(
        xcb_get_keyboard_mapping(x11.xcb(), setup->min_keycode, std::uint8_t(count)),
        xcb_get_keyboard_mapping_reply);
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int index = 0; index < length; ++index) {
        if (keysyms[index] == keysym)
            return xcb_keycode_t(setup->min_keycode + index / mapping->keysyms_per_keycode);
    }
    return 0;
}

} // namespace

DesktopSyntheticKeys::DesktopSyntheticKeys(std::shared_ptr<X11Connection> x11) : m_x11(std::move(x11)) {}

bool DesktopSyntheticKeys::pressReturn()
{
    if (!m_x11->isValid() || m_x11->extensionOpcode(&xcb_test_id) == 0) {
        qCWarning(lcPlatform) << "The X server takes no synthetic keys";
        return false;
    }
    const xcb_keycode_t keycode = keycodeOf(*m_x11, kReturnKeysym);
    if (keycode == 0)
        return false;
    xcb_test_fake_input(m_x11->xcb(), XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_x11->xcb(), XCB_KEY_RELEASE, keycode, kReleaseDelayMs, XCB_WINDOW_NONE, 0, 0, 0);
    m_x11->flush();
    return true;
}

} // namespace plumora
