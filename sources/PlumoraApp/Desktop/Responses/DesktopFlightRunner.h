#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraAppSupport/Task.h"

#include <qcoro/qcorotask.h>

namespace plumora {

// Flying a released figure until it is down; the throw flight implements it.
class DesktopFlightRunner
{
public:
    virtual ~DesktopFlightRunner() = default;
    // Steps the flight every frame, moving the figure, until it is down or `context` is
    // cancelled (then it answers at once with `landed` false).
    virtual QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) = 0;
};

} // namespace plumora
