#include "PlumoraPlatformKit/Audio/SimAudioProcessActivitySource.h"

namespace plumora {

std::vector<AudioProcessStream> SimAudioProcessActivitySource::streams() const
{
    std::vector<AudioProcessStream> listed;
    if (!m_following)
        return listed;
    for (const auto& [id, entry] : m_streams)
        listed.push_back(entry.stream);
    return listed;
}

std::optional<bool> SimAudioProcessActivitySource::isRunning(std::uint64_t streamID) const
{
    const auto found = m_streams.find(streamID);
    if (!m_following || found == m_streams.end())
        return std::nullopt;
    return found->second.running;
}

void SimAudioProcessActivitySource::addStream(const AudioProcessStream& stream, bool running)
{
    m_streams[stream.streamID] = Entry{stream, running};
    if (m_following)
        emit streamsChanged();
}

void SimAudioProcessActivitySource::setRunning(std::uint64_t streamID, bool running)
{
    const auto found = m_streams.find(streamID);
    if (found == m_streams.end())
        return;
    found->second.running = running;
    if (m_following)
        emit streamStateChanged(streamID);
}

void SimAudioProcessActivitySource::setUnreadable(std::uint64_t streamID)
{
    const auto found = m_streams.find(streamID);
    if (found != m_streams.end())
        found->second.running.reset();
}

void SimAudioProcessActivitySource::removeStream(std::uint64_t streamID)
{
    if (m_streams.erase(streamID) > 0 && m_following)
        emit streamsChanged();
}

} // namespace plumora
