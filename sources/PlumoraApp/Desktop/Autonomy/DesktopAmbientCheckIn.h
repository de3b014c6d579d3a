#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// The companion's own check-in with the user, which the reminders above autonomy own and the
// ambient step asks for before any other behaviour.
class DesktopAmbientCheckIn
{
public:
    virtual ~DesktopAmbientCheckIn() = default;
    // True when a check-in started now (whatever becomes of it); the ambient step then ends.
    virtual QCoro::Task<bool> maybePerformProactiveCheckIn() = 0;
};

} // namespace plumora
