#pragma once

#include <chrono>
#include <functional>

namespace plumora::testing {

// Long enough for a loaded CI machine, short enough that a broken test fails quickly.
inline constexpr std::chrono::milliseconds defaultWaitTimeout{5000};

// Runs the real event loop until `condition` holds or `timeout` has passed; returns whether
// the condition held. For sockets, rendering and other work that needs real events; logic on
// the injectable clock is tested with the virtual clock instead.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = defaultWaitTimeout);

// Runs the real event loop for `duration`: a person's pause between two steps.
void runEventsFor(std::chrono::milliseconds duration);

} // namespace plumora::testing
