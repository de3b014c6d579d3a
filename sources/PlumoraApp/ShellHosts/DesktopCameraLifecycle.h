#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// The desktop camera, as the shell tells it that the program was left, that the screen went out
// of use (screensaver or lock) and that the computer is about to sleep. The camera's controller
// implements it.
class DesktopCameraLifecycle
{
public:
    virtual ~DesktopCameraLifecycle();

    // A recording that runs stops; the framing and the review stay.
    virtual QCoro::Task<> stopRecordingForInactiveApp() = 0;
    // A recording stops and the framing or the review closes, each saying why.
    virtual QCoro::Task<> interruptForInactiveScreen() = 0;
    virtual QCoro::Task<> interruptForSleep() = 0;
};

} // namespace plumora
