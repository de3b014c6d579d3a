#pragma once

#include <functional>

namespace plumora {

// Runs `dispose` under the runtime gate: at once when the gate is free (or already held by this
// thread), otherwise later on a disposal thread, so whoever drops the last reference to a scene
// or skeleton never waits for a pack that another thread is loading.
void disposeUnderRuntimeGate(std::function<void()> dispose);

} // namespace plumora
