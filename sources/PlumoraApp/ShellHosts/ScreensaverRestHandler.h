#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// The companion's rest while the screen is out of use (screensaver or lock) and its waking. The
// desktop activities implement it.
class ScreensaverRestHandler
{
public:
    virtual ~ScreensaverRestHandler();

    virtual QCoro::Task<> handleScreensaverActivated() = 0;
    virtual QCoro::Task<> handleScreensaverDeactivated() = 0;
};

} // namespace plumora
