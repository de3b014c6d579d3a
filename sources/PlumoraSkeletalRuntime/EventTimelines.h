#pragma once

#include "PlumoraSkeletalRuntime/Event.h"
#include "PlumoraSkeletalRuntime/Timeline.h"

#include <optional>

namespace plumora::skeletal {

// Fires user events at their keys.
class EventTimeline final : public Timeline
{
public:
    explicit EventTimeline(int frameCount);

    void setFrame(int frame, Event event);
    const Event& event(int frame) const { return m_events[static_cast<std::size_t>(frame)]; }
    bool isInstant() const override { return true; }
    bool actsOnPassedKeys() const override { return true; }
    // Fires the events keyed after lastTime up to and including time; a lastTime after time means
    // the animation looped, so the keys up to the end fire and then those from the start.
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;
    // The same without a skeleton, which events never touch.
    void collect(float lastTime, float time, std::vector<Event>& events) const;

private:
    std::vector<Event> m_events;
};

// Reorders the slots from a key on; a key without an order restores the setup order.
class DrawOrderTimeline final : public Timeline
{
public:
    DrawOrderTimeline(int frameCount, int slotCount);

    // `drawOrder` lists slot indices in drawing order.
    void setFrame(int frame, float time, std::optional<std::vector<int>> drawOrder);
    bool isInstant() const override { return true; }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

private:
    std::vector<std::optional<std::vector<int>>> m_orders;
};

} // namespace plumora::skeletal
