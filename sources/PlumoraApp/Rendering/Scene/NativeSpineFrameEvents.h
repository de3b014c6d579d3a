#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plumora {

namespace skeletal {
class AnimationStateEvents;
}

// The runtime's events of the latest posed frame, numbered by frame. Taken from the runtime's
// queue under the runtime gate by whoever poses; read from any thread.
class NativeSpineFrameEvents
{
public:
    struct Snapshot
    {
        std::uint64_t generation = 0;
        std::vector<NativeSpineAnimationEvent> events;
    };

    // Gate held: the queue's events become the latest frame's, and the queue is emptied.
    void take(skeletal::AnimationStateEvents& queue);
    std::vector<NativeSpineAnimationEvent> events() const;
    std::uint64_t generation() const { return m_generation.load(); }
    // Both at once, so a frame posed between two reads cannot pair one frame's generation with
    // the next frame's events.
    Snapshot snapshot() const;

private:
    mutable std::mutex m_mutex;
    std::vector<NativeSpineAnimationEvent> m_events;
    std::atomic<std::uint64_t> m_generation{0};
};

} // namespace plumora
