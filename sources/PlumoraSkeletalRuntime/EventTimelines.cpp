#include "PlumoraSkeletalRuntime/EventTimelines.h"

#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <limits>

namespace plumora::skeletal {

EventTimeline::EventTimeline(int frameCount)
    : Timeline(frameCount, 1, {propertyId(Property::event, 0)}),
      m_events(static_cast<std::size_t>(frameCount))
{
}

void EventTimeline::setFrame(int frame, Event event)
{
    m_frames[static_cast<std::size_t>(frame)] = event.time;
    m_events[static_cast<std::size_t>(frame)] = std::move(event);
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<Event>* events, float, MixBlend,
                          MixDirection) const
{
    if (events != nullptr)
        collect(lastTime, time, *events);
}

void EventTimeline::collect(float lastTime, float time, std::vector<Event>& events) const
{
    if (m_frames.empty())
        return;
    if (lastTime > time) {
        collect(lastTime, std::numeric_limits<float>::max(), events);
        lastTime = -1.0f;
    }
    const int count = frameCount();
    // First key after lastTime.
    int frame = 0;
    if (lastTime >= frameTime(0)) {
        frame = searchFrame(lastTime) + 1;
    }
    for (; frame < count && frameTime(frame) <= time; ++frame)
        events.push_back(m_events[static_cast<std::size_t>(frame)]);
}

DrawOrderTimeline::DrawOrderTimeline(int frameCount, int)
    : Timeline(frameCount, 1, {propertyId(Property::drawOrder, 0)}),
      m_orders(static_cast<std::size_t>(frameCount))
{
}

void DrawOrderTimeline::setFrame(int frame, float time, std::optional<std::vector<int>> drawOrder)
{
    m_frames[static_cast<std::size_t>(frame)] = time;
    m_orders[static_cast<std::size_t>(frame)] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float,
                              MixBlend blend, MixDirection direction) const
{
    const std::optional<std::vector<int>>* order = nullptr;
    if (direction == MixDirection::out || time < frameTime(0)) {
        if (!(blend == MixBlend::setup || (blend == MixBlend::first && direction == MixDirection::in)))
            return;
    } else {
        order = &m_orders[static_cast<std::size_t>(searchFrame(time))];
    }
    auto& drawOrder = skeleton.drawOrder;
    const std::size_t slotCount = skeleton.slotList.size();
    drawOrder.resize(slotCount);
    if (order == nullptr || !order->has_value()) {
        for (std::size_t i = 0; i < slotCount; ++i)
            drawOrder[i] = skeleton.slotList[i].get();
        return;
    }
    const std::vector<int>& indices = **order;
    for (std::size_t i = 0; i < slotCount && i < indices.size(); ++i)
        drawOrder[i] = skeleton.slotList[static_cast<std::size_t>(indices[i])].get();
}

} // namespace plumora::skeletal
