#include "PlumoraSkeletalRuntime/AnimationStateEvents.h"

#include "PlumoraSkeletalRuntime/TrackEntry.h"

namespace plumora::skeletal {

AnimationStateEvents::~AnimationStateEvents() = default;

void AnimationStateEvents::reset()
{
    m_items.clear();
    m_events.clear();
    m_disposed.clear();
}

void AnimationStateEvents::push(AnimationEventType type, TrackEntry* entry)
{
    m_items.push_back({type, entry, nullptr});
}

void AnimationStateEvents::pushEvent(TrackEntry* entry, const Event& event)
{
    m_events.push_back(event);
    m_items.push_back({AnimationEventType::event, entry, &m_events.back()});
}

void AnimationStateEvents::adopt(std::unique_ptr<TrackEntry> disposed)
{
    m_disposed.push_back(std::move(disposed));
}

} // namespace plumora::skeletal
