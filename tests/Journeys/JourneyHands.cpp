#include "Journeys/JourneyHands.h"

#include "Journeys/XcbReply.h"
#include <QThread>

#include <X11/keysym.h>
#include <xcb/xtest.h>

namespace plumora::testing {

namespace {

// Between the keys of typed text, as a quick typist: toolkits see every press and release.
constexpr std::chrono::milliseconds betweenKeys{8};

std::uint32_t keysymOf(QChar character)
{
    // Latin-1 keysyms equal their code points.
    if (character == QLatin1Char('\n'))
        return XK_Return;
    return character.unicode();
}

} // namespace

JourneyHands::JourneyHands(const QString& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_root = xcb_setup_roots_iterator(setup).data->root;
    m_firstKeycode = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto mapping = ownReply(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, m_firstKeycode, count), nullptr));
    if (mapping) {
        m_keysymsPerKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    }
}

JourneyHands::~JourneyHands()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

JourneyHands::Key JourneyHands::keyFor(std::uint32_t keysym) const
{
    // The first two columns: unshifted and shifted.
    for (int column = 0; column < std::min(2, m_keysymsPerKeycode); ++column)
        for (std::size_t index = 0; index * m_keysymsPerKeycode < m_keysyms.size(); ++index)
            if (m_keysyms[index * m_keysymsPerKeycode + column] == keysym)
                return {static_cast<std::uint8_t>(m_firstKeycode + index), column == 1};
    return {};
}

void JourneyHands::sync()
{
    ownReply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void JourneyHands::fake(std::uint8_t type, std::uint8_t detail, QPoint position)
{
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root,
                        static_cast<int16_t>(position.x()), static_cast<int16_t>(position.y()), 0);
    sync();
}

void JourneyHands::moveTo(QPoint position)
{
    fake(XCB_MOTION_NOTIFY, 0, position);
}

void JourneyHands::warpTo(QPoint position)
{
    xcb_warp_pointer(m_connection, XCB_WINDOW_NONE, m_root, 0, 0, 0, 0, static_cast<int16_t>(position.x()),
                     static_cast<int16_t>(position.y()));
    sync();
}

void JourneyHands::click(QPoint position, std::uint8_t button)
{
    moveTo(position);
    fake(XCB_BUTTON_PRESS, button);
    fake(XCB_BUTTON_RELEASE, button);
}

void JourneyHands::press(std::uint8_t button)
{
    fake(XCB_BUTTON_PRESS, button);
}

void JourneyHands::release(std::uint8_t button)
{
    fake(XCB_BUTTON_RELEASE, button);
}

void JourneyHands::tap(std::uint32_t keysym)
{
    const Key key = keyFor(keysym);
    if (key.keycode == 0)
        return;
    const Key shift = keyFor(XK_Shift_L);
    if (key.shifted)
        fake(XCB_KEY_PRESS, shift.keycode);
    fake(XCB_KEY_PRESS, key.keycode);
    fake(XCB_KEY_RELEASE, key.keycode);
    if (key.shifted)
        fake(XCB_KEY_RELEASE, shift.keycode);
}

void JourneyHands::chord(std::uint32_t modifier, std::uint32_t keysym)
{
    const Key held = keyFor(modifier);
    if (held.keycode == 0)
        return;
    fake(XCB_KEY_PRESS, held.keycode);
    tap(keysym);
    fake(XCB_KEY_RELEASE, held.keycode);
}

void JourneyHands::type(const QString& text)
{
    for (const QChar character : text) {
        tap(keysymOf(character));
        QThread::msleep(static_cast<unsigned long>(betweenKeys.count()));
    }
}

void JourneyHands::doubleTap(std::uint32_t keysym, std::chrono::milliseconds between)
{
    tap(keysym);
    QThread::msleep(static_cast<unsigned long>(between.count()));
    tap(keysym);
}

} // namespace plumora::testing
