#include "PlumoraApp/Rendering/Scene/NativeSpineFrameEvents.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/AnimationStateEvents.h"
#include "PlumoraSkeletalRuntime/Event.h"
#include "PlumoraSkeletalRuntime/EventData.h"
#include "PlumoraSkeletalRuntime/TrackEntry.h"

#include <algorithm>

namespace plumora {

void NativeSpineFrameEvents::take(skeletal::AnimationStateEvents& queue)
{
    std::vector<NativeSpineAnimationEvent> events;
    const int count = queue.count();
    events.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int type = static_cast<int>(queue.type(i));
        if (type < 0 || type > 5)
            continue;
        NativeSpineAnimationEvent event;
        event.type = static_cast<NativeSpineAnimationEventType>(type);
        if (const skeletal::TrackEntry* entry = queue.entry(i)) {
            event.trackIndex = entry->trackIndex();
            if (entry->animation() && !entry->animation()->name().empty())
                event.animationName = QString::fromStdString(entry->animation()->name());
        }
        if (event.type == NativeSpineAnimationEventType::userEvent) {
            const skeletal::Event* fired = queue.event(i);
            if (fired && fired->data)
                event.eventName = QString::fromStdString(fired->data->name);
        }
        events.push_back(std::move(event));
    }
    queue.reset();
    std::lock_guard guard(m_mutex);
    m_events = std::move(events);
    m_generation.fetch_add(1);
}

std::vector<NativeSpineAnimationEvent> NativeSpineFrameEvents::events() const
{
    std::lock_guard guard(m_mutex);
    return m_events;
}

NativeSpineFrameEvents::Snapshot NativeSpineFrameEvents::snapshot() const
{
    std::lock_guard guard(m_mutex);
    return {m_generation.load(), m_events};
}

} // namespace plumora
