#include "PlumoraApp/Meeting/AudioProcessEventStream.h"

namespace plumora {

std::optional<AudioProcessEvent> AudioProcessEventStream::takeNext()
{
    if (m_buffer.empty())
        return std::nullopt;
    AudioProcessEvent event = std::move(m_buffer.front());
    m_buffer.pop_front();
    return event;
}

void AudioProcessEventStream::yield(const AudioProcessEvent& event)
{
    if (m_finished)
        return;
    m_buffer.push_back(event);
    emit changed();
}

void AudioProcessEventStream::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit changed();
}

} // namespace plumora
