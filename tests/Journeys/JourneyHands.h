#pragma once

#include <QPoint>
#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

namespace plumora::testing {

// A person's hands on the virtual display, through the XTest extension: the pointer, its
// buttons and the keyboard (US layout, as Xvfb has it). Every call waits until the server has
// delivered the input.
class JourneyHands
{
public:
    explicit JourneyHands(const QString& displayName);
    ~JourneyHands();
    JourneyHands(const JourneyHands&) = delete;
    JourneyHands& operator=(const JourneyHands&) = delete;

    bool isValid() const { return m_connection != nullptr; }

    void moveTo(QPoint position);
    // Puts the pointer at `position` without moving a device, as keynav, xdotool or a screen
    // reader's mouse move do: no raw motion comes, only the move's own events.
    void warpTo(QPoint position);
    void click(QPoint position, std::uint8_t button = 1);
    // A button held down where the pointer is, and let go again: a drag between the two.
    void press(std::uint8_t button = 1);
    void release(std::uint8_t button = 1);
    // Types `text` key by key, holding Shift for the characters that need it.
    void type(const QString& text);
    // Presses and lets go of one key by its keysym (XK_Return, XK_Alt_L...).
    void tap(std::uint32_t keysym);
    // One key pressed while `modifier` is held (Control and "a" selects a field's text).
    void chord(std::uint32_t modifier, std::uint32_t keysym);
    // Two taps of `keysym` the given time apart, as a person double taps.
    void doubleTap(std::uint32_t keysym, std::chrono::milliseconds between);

private:
    struct Key
    {
        std::uint8_t keycode = 0;
        bool shifted = false;
    };
    Key keyFor(std::uint32_t keysym) const;
    void fake(std::uint8_t type, std::uint8_t detail, QPoint position = {});
    void sync();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::uint8_t m_firstKeycode = 0;
    int m_keysymsPerKeycode = 0;
    std::vector<std::uint32_t> m_keysyms;
};

} // namespace plumora::testing
