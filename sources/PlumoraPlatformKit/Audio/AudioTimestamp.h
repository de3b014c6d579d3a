#pragma once

#include <chrono>

namespace plumora {

// A moment on the monotonic clock that the playback's and the microphone's timing are both read
// against, so that a sample played and a sample recorded can be compared in time. The sound
// server's own timing is read on its threads, where the program's injectable clock is not.
using AudioTimestamp = std::chrono::steady_clock::time_point;

} // namespace plumora
