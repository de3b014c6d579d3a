#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"

namespace plumora {

PlumoraCommunityChatServicing::~PlumoraCommunityChatServicing() = default;

CommunityChatEventFeed::~CommunityChatEventFeed()
{
    *m_alive = false;
    if (m_onDropped)
        m_onDropped();
}

void CommunityChatEventFeed::push(const CommunityChatServiceEvent& event)
{
    if (m_finished)
        return;
    m_buffer.push_back(event);
    deliver();
}

void CommunityChatEventFeed::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    deliver();
}

void CommunityChatEventFeed::read(EventHandler onEvent, std::function<void()> onFinished)
{
    m_onEvent = std::move(onEvent);
    m_onFinished = std::move(onFinished);
    deliver();
}

void CommunityChatEventFeed::stopReading()
{
    m_onEvent = nullptr;
    m_onFinished = nullptr;
}

void CommunityChatEventFeed::deliver()
{
    // A handler may push, finish or drop the feed; the outer loop carries on, the inner returns.
    if (m_delivering)
        return;
    m_delivering = true;
    const std::shared_ptr<bool> alive = m_alive;
    while (m_onEvent && !m_buffer.empty()) {
        const CommunityChatServiceEvent event = m_buffer.front();
        m_buffer.erase(m_buffer.begin());
        const EventHandler handler = m_onEvent;
        handler(event);
        if (!*alive)
            return;
    }
    if (m_finished && m_buffer.empty() && m_onFinished && !m_finishDelivered) {
        m_finishDelivered = true;
        const std::function<void()> handler = std::exchange(m_onFinished, nullptr);
        m_delivering = false;
        handler();
        return;
    }
    m_delivering = false;
}

} // namespace plumora
