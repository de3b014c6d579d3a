#pragma once

// The steps of a journey by keyboard alone: whether the focus ring stands round a place of the
// panel, and Tab until it does. A mixin over the journey class a test derives from.

#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>

namespace plumora::testing {

// The ring's colour (the accent blue), a little either way for the compositor's rounding.
inline bool isFocusRingBlue(QRgb pixel)
{
    return std::abs(qRed(pixel) - 10) <= 14 && std::abs(qGreen(pixel) - 133) <= 14 &&
           std::abs(qBlue(pixel) - 255) <= 14;
}

template <class JourneyBase> class KeyboardFocusSteps : public JourneyBase
{
protected:
    // Whether a ring stands round `place` of the panel: ring-blue pixels above, below, left and
    // right of it within `reach`, where a neighbour's ring would be on one side only.
    bool focusRingEncloses(QPoint place, QSize reach = {90, 120})
    {
        const auto open = this->panel();
        if (!open)
            return false;
        const QImage shot = this->m_screen->grab(open->geometry);
        const auto blueAlong = [&](QPoint step, int steps) {
            QPoint at = place;
            for (int count = 0; count < steps; ++count) {
                at += step;
                if (!shot.rect().contains(at))
                    return false;
                if (isFocusRingBlue(shot.pixel(at)))
                    return true;
            }
            return false;
        };
        return blueAlong({0, -1}, reach.height()) && blueAlong({0, 1}, reach.height()) &&
               blueAlong({-1, 0}, reach.width()) && blueAlong({1, 0}, reach.width());
    }

    // Tab, once at a time, until the ring stands round `place`; false when it never does.
    bool tabUntilRinged(QPoint place, int presses = 40, QSize reach = {90, 120})
    {
        using namespace std::chrono_literals;
        for (int press = 0; press < presses; ++press) {
            this->m_hands->tap(XK_Tab);
            if (waitUntil([&] { return focusRingEncloses(place, reach); }, 400ms))
                return true;
        }
        return false;
    }
};

} // namespace plumora::testing
