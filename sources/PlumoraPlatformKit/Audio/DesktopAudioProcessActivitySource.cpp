#include "PlumoraPlatformKit/Audio/DesktopAudioProcessActivitySource.h"

#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Audio/PulseConnection.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QMetaObject>

#include <optional>

namespace plumora {

namespace {

// Playback and recording streams share one id space: the kind sits above the server's index.
constexpr std::uint64_t recordingStreamBit = std::uint64_t(1) << 32;

std::uint64_t playbackStreamID(std::uint32_t index)
{
    return index;
}

std::uint64_t recordingStreamID(std::uint32_t index)
{
    return recordingStreamBit | index;
}

DesktopAudioProcessActivitySource::StreamReport report(std::uint64_t streamID, const pa_proplist* properties,
                                                       int corked)
{
    DesktopAudioProcessActivitySource::StreamReport report;
    report.streamID = streamID;
    bool ok = false;
    const qint64 pid = pulseProperty(properties, PA_PROP_APPLICATION_PROCESS_ID).toLongLong(&ok);
    report.processID = ok && pid > 0 ? pid : 0;
    report.binary = pulseProperty(properties, PA_PROP_APPLICATION_PROCESS_BINARY);
    report.sandboxAppID = pulseProperty(properties, "pipewire.access.portal.app_id");
    report.corked = corked != 0;
    return report;
}

} // namespace

// Everything here but construction and destruction runs on libpulse's thread. It keeps no
// table of its own: each answer is posted to the owner as it comes.
struct DesktopAudioProcessActivitySource::PulseState
{
    DesktopAudioProcessActivitySource* owner = nullptr;
    // The owner's connection count when this connection began.
    std::uint64_t connection = 0;
    // Taken from the connection before its loop starts.
    pa_context* context = nullptr;

    // Queued on the owner in the order posted; an answer of a connection that was stopped since
    // is dropped (the owner goes only after this thread has stopped).
    template <typename Work> void post(Work work)
    {
        DesktopAudioProcessActivitySource* target = owner;
        QMetaObject::invokeMethod(
            target,
            [target, generation = connection, work = std::move(work)] {
                if (target->m_connection == generation)
                    work();
            },
            Qt::QueuedConnection);
    }

    void requestAll()
    {
        pa_operation_unref(pa_context_get_sink_input_info_list(context, &PulseState::onPlayback, this));
        pa_operation_unref(pa_context_get_source_output_info_list(context, &PulseState::onRecording, this));
        pa_operation_unref(pa_context_get_source_info_list(context, &PulseState::onInputDevice, this));
    }

    static void onState(pa_context* context, void* self)
    {
        auto* state = static_cast<PulseState*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            pa_context_set_subscribe_callback(context, &PulseState::onEvent, state);
            pa_operation_unref(pa_context_subscribe(
                context,
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT |
                                       PA_SUBSCRIPTION_MASK_SOURCE),
                nullptr, nullptr));
            state->requestAll();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            const QString reason = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
            DesktopAudioProcessActivitySource* owner = state->owner;
            state->post([owner, reason] { owner->lostServer(reason); });
            break;
        }
        default:
            break;
        }
    }

    static void onEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self)
    {
        auto* state = static_cast<PulseState*>(self);
        DesktopAudioProcessActivitySource* owner = state->owner;
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const bool removed = (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE;
        switch (facility) {
        case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
            if (removed)
                state->post([owner, index] { owner->applyStreamRemoved(playbackStreamID(index)); });
            else
                pa_operation_unref(
                    pa_context_get_sink_input_info(context, index, &PulseState::onPlayback, self));
            break;
        case PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT:
            if (removed)
                state->post([owner, index] { owner->applyStreamRemoved(recordingStreamID(index)); });
            else
                pa_operation_unref(
                    pa_context_get_source_output_info(context, index, &PulseState::onRecording, self));
            break;
        case PA_SUBSCRIPTION_EVENT_SOURCE:
            if (removed)
                state->post([owner, index] { owner->applyInputDeviceRemoved(index); });
            else
                pa_operation_unref(
                    pa_context_get_source_info_by_index(context, index, &PulseState::onInputDevice, self));
            break;
        default:
            break;
        }
    }

    static void onPlayback(pa_context*, const pa_sink_input_info* info, int eol, void* self)
    {
        if (eol != 0 || !info)
            return;
        auto* state = static_cast<PulseState*>(self);
        DesktopAudioProcessActivitySource* owner = state->owner;
        const StreamReport stream = report(playbackStreamID(info->index), info->proplist, info->corked);
        state->post([owner, stream] { owner->applyStream(stream); });
    }

    static void onRecording(pa_context*, const pa_source_output_info* info, int eol, void* self)
    {
        if (eol != 0 || !info)
            return;
        auto* state = static_cast<PulseState*>(self);
        DesktopAudioProcessActivitySource* owner = state->owner;
        const StreamReport stream = report(recordingStreamID(info->index), info->proplist, info->corked);
        state->post([owner, stream] { owner->applyStream(stream); });
    }

    static void onInputDevice(pa_context*, const pa_source_info* info, int eol, void* self)
    {
        if (eol != 0 || !info)
            return;
        auto* state = static_cast<PulseState*>(self);
        DesktopAudioProcessActivitySource* owner = state->owner;
        const std::uint32_t index = info->index;
        // A monitor records what an output plays, not a microphone.
        const bool recording = info->monitor_of_sink == PA_INVALID_INDEX && info->state == PA_SOURCE_RUNNING;
        state->post([owner, index, recording] { owner->applyInputDevice(index, recording); });
    }

    // Last, so it stops first: its thread is what reads the members above.
    std::optional<PulseConnection> pulse;
};

DesktopAudioProcessActivitySource::DesktopAudioProcessActivitySource(
    std::shared_ptr<const DesktopFileIndex> index, QObject* parent)
    : AudioProcessActivitySource(parent), m_index(std::move(index))
{
}

DesktopAudioProcessActivitySource::~DesktopAudioProcessActivitySource()
{
    stopFollowing();
}

void DesktopAudioProcessActivitySource::startFollowing()
{
    if (m_pulse)
        return;
    m_pulse = std::make_unique<PulseState>();
    PulseState& pulse = *m_pulse;
    pulse.owner = this;
    pulse.connection = m_connection;
    pulse.pulse.emplace(&PulseState::onState, &pulse);
    pulse.context = pulse.pulse->context();
    if (!pulse.pulse->connectError().isEmpty())
        lostServer(pulse.pulse->connectError());
    pulse.pulse->start();
}

void DesktopAudioProcessActivitySource::stopFollowing()
{
    if (!m_pulse)
        return;
    m_pulse.reset();
    // Answers already posted by the old connection must not fill the table again.
    ++m_connection;
    const bool hadStreams = !m_streams.empty();
    m_streams.clear();
    m_inputDevices.clear();
    if (hadStreams)
        emit streamsChanged();
}

std::vector<AudioProcessStream> DesktopAudioProcessActivitySource::streams() const
{
    std::vector<AudioProcessStream> listed;
    listed.reserve(m_streams.size());
    for (const auto& [id, entry] : m_streams)
        listed.push_back(entry.stream);
    return listed;
}

std::optional<bool> DesktopAudioProcessActivitySource::isRunning(std::uint64_t streamID) const
{
    const auto found = m_streams.find(streamID);
    if (found == m_streams.end())
        return std::nullopt;
    return found->second.running;
}

bool DesktopAudioProcessActivitySource::anyInputDeviceRunning() const
{
    for (const auto& [index, recording] : m_inputDevices)
        if (recording)
            return true;
    return false;
}

void DesktopAudioProcessActivitySource::lostServer(const QString& reason)
{
    if (!m_warned) {
        m_warned = true;
        qCWarning(lcPlatform) << "Audio streams: no sound server to follow:" << reason;
    }
    const bool hadStreams = !m_streams.empty();
    m_streams.clear();
    m_inputDevices.clear();
    if (hadStreams)
        emit streamsChanged();
}

QString DesktopAudioProcessActivitySource::identityOf(const StreamReport& report) const
{
    const QString matched =
        m_index ? m_index->match(report.sandboxAppID, report.binary, report.binary) : QString();
    if (!matched.isEmpty())
        return matched;
    return report.sandboxAppID.isEmpty() ? report.binary : report.sandboxAppID;
}

void DesktopAudioProcessActivitySource::applyStream(const StreamReport& report)
{
    const bool running = !report.corked;
    const auto found = m_streams.find(report.streamID);
    if (found != m_streams.end()) {
        if (found->second.running == running)
            return;
        found->second.running = running;
        emit streamStateChanged(report.streamID);
        return;
    }
    Entry entry;
    entry.stream = AudioProcessStream{report.streamID, report.processID, identityOf(report)};
    entry.running = running;
    m_streams.emplace(report.streamID, std::move(entry));
    emit streamsChanged();
}

void DesktopAudioProcessActivitySource::applyStreamRemoved(std::uint64_t streamID)
{
    if (m_streams.erase(streamID) > 0)
        emit streamsChanged();
}

void DesktopAudioProcessActivitySource::applyInputDevice(std::uint32_t index, bool recording)
{
    m_inputDevices[index] = recording;
}

void DesktopAudioProcessActivitySource::applyInputDeviceRemoved(std::uint32_t index)
{
    m_inputDevices.erase(index);
}

} // namespace plumora
