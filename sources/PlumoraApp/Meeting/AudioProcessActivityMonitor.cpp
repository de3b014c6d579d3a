#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"

#include "PlumoraApp/Meeting/MeetingApplications.h"
#include "PlumoraPlatformKit/Audio/AudioProcessActivitySource.h"

#include <set>

namespace plumora {

AudioProcessActivityMonitor::AudioProcessActivityMonitor(AudioProcessActivitySource& source, QObject* parent)
    : QObject(parent), m_source(source)
{
}

AudioProcessActivityMonitor::~AudioProcessActivityMonitor()
{
    stop();
}

std::shared_ptr<AudioProcessEventStream> AudioProcessActivityMonitor::start()
{
    auto stream = std::make_shared<AudioProcessEventStream>();
    if (m_stream) {
        stream->finish();
        return stream;
    }
    m_stream = stream;
    m_connections.push_back(connect(&m_source, &AudioProcessActivitySource::streamsChanged, this,
                                    &AudioProcessActivityMonitor::handleStreamsChanged));
    m_connections.push_back(connect(&m_source, &AudioProcessActivitySource::streamStateChanged, this,
                                    &AudioProcessActivityMonitor::handleStreamStateChanged));
    m_source.startFollowing();
    for (const AudioProcessStream& audio : m_source.streams())
        considerTracking(audio.streamID, audio.processID, audio.identity);
    return stream;
}

void AudioProcessActivityMonitor::stop()
{
    if (!m_stream)
        return;
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source.stopFollowing();
    m_tracked.clear();
    m_activeBundles.clear();
    const std::shared_ptr<AudioProcessEventStream> stream = std::move(m_stream);
    m_stream.reset();
    stream->finish();
}

std::vector<std::int64_t> AudioProcessActivityMonitor::processIDs(const QString& bundleID) const
{
    std::vector<std::int64_t> processes;
    for (const auto& [id, tracked] : m_tracked)
        if (tracked.bundleID == bundleID && tracked.processID > 0)
            processes.push_back(tracked.processID);
    return processes;
}

void AudioProcessActivityMonitor::handleStreamsChanged()
{
    std::map<std::uint64_t, AudioProcessStream> current;
    for (const AudioProcessStream& audio : m_source.streams())
        current.emplace(audio.streamID, audio);
    std::vector<std::uint64_t> gone;
    for (const auto& [id, tracked] : m_tracked)
        if (!current.contains(id))
            gone.push_back(id);
    for (const std::uint64_t id : gone) {
        const auto found = m_tracked.find(id);
        const QString bundleID = found->second.bundleID;
        m_tracked.erase(found);
        emitBundleTransitionIfChanged(bundleID, false);
    }
    for (const auto& [id, audio] : current)
        considerTracking(id, audio.processID, audio.identity);
}

void AudioProcessActivityMonitor::handleStreamStateChanged(std::uint64_t streamID)
{
    const auto found = m_tracked.find(streamID);
    if (found == m_tracked.end())
        return;
    emitBundleTransitionIfChanged(found->second.bundleID, readRunning(streamID));
}

void AudioProcessActivityMonitor::considerTracking(std::uint64_t streamID, std::int64_t processID,
                                                   const QString& identity)
{
    // An untracked stream (no identity, not a meeting application) is looked at again at the
    // next change of the list: its identity may be known by then.
    if (m_tracked.contains(streamID) || identity.isEmpty() || !MeetingApplications::isFollowed(identity))
        return;
    const QString bundleID = MeetingApplications::canonicalIdentity(identity);
    m_tracked.emplace(streamID, TrackedStream{bundleID, processID});
    emitBundleTransitionIfChanged(bundleID, readRunning(streamID));
}

bool AudioProcessActivityMonitor::readRunning(std::uint64_t streamID) const
{
    return m_source.isRunning(streamID).value_or(false);
}

void AudioProcessActivityMonitor::emitBundleTransitionIfChanged(const QString& bundleID,
                                                                bool processIsRunning)
{
    const bool wasActive = m_activeBundles.contains(bundleID);
    bool bundleRunning = processIsRunning;
    if (!bundleRunning) {
        for (const auto& [id, tracked] : m_tracked) {
            if (tracked.bundleID == bundleID && readRunning(id)) {
                bundleRunning = true;
                break;
            }
        }
    }
    if (bundleRunning == wasActive)
        return;
    if (bundleRunning)
        m_activeBundles.insert(bundleID);
    else
        m_activeBundles.remove(bundleID);
    if (m_stream)
        m_stream->yield(AudioProcessEvent{bundleID, bundleRunning});
}

} // namespace plumora
