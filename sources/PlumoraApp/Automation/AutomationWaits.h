#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"

#include <functional>

namespace plumora {

// Polls `condition` until it holds or `timeoutSeconds` have passed on the wall clock, sleeping
// `pollInterval` on the task's monotonic clock between tests: true at once when it already holds
// (no sleep), false only at or after the deadline, after one last test there (a change during the
// last sleep still counts). A time-out of zero or less tests once. A cancelled task does not end
// the wait early with a false answer: it goes straight to the last test, since a cancelled sleep
// no longer pauses and the loop would otherwise spin until the deadline.
QCoro::Task<bool> waitForAutomationCondition(TaskContext task, double timeoutSeconds, Duration pollInterval,
                                             std::function<bool()> condition);

} // namespace plumora
