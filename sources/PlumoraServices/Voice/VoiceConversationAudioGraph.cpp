#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/Audio/AudioCapture.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"
#include "PlumoraPlatformKit/Audio/AudioStreamQueue.h"
#include "PlumoraPlatformKit/Audio/PcmResampler.h"
#include "PlumoraPlatformKit/Audio/PlumoraEchoCanceller.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace plumora {
namespace {

const QString voiceCategory = QStringLiteral("voice");
const char* const formatUnavailable = "Could not create 16 kHz Int16 mono audio format";

QByteArray pcmBytes(const std::vector<std::int16_t>& samples)
{
    return QByteArray(reinterpret_cast<const char*>(samples.data()),
                      qsizetype(samples.size() * sizeof(std::int16_t)));
}

} // namespace

// What leaves the capture thread, in order: cleaned blocks, levels while the canceller holds
// everything back, and the canceller's one stall. The main thread is woken once per batch.
struct VoiceConversationAudioGraph::CaptureChannel
{
    enum class Kind { chunk, level, stall };
    struct Item
    {
        Kind kind;
        QByteArray pcm;
        float level = 0;
    };

    void push(Item item)
    {
        std::lock_guard guard(lock);
        // Null once the graph it fed is gone; the graph takes this lock before it goes.
        if (!graph)
            return;
        const bool wasEmpty = items.empty();
        items.push_back(std::move(item));
        if (wasEmpty) {
            QMetaObject::invokeMethod(
                graph, [graph = graph, self = self.lock()] { graph->deliverCaptured(self); },
                Qt::QueuedConnection);
        }
    }

    std::deque<Item> takeAll()
    {
        std::lock_guard guard(lock);
        return std::exchange(items, {});
    }

    void close()
    {
        std::lock_guard guard(lock);
        graph = nullptr;
        items.clear();
    }

    std::mutex lock;
    std::deque<Item> items;
    VoiceConversationAudioGraph* graph = nullptr;
    std::weak_ptr<CaptureChannel> self;
};

namespace {

using CaptureChannel = VoiceConversationAudioGraph::CaptureChannel;

// The moment of a converted stream's samples: the converter holds some input back, which comes
// out first, so what leaves it for a block began that much before the block's first sample.
class ConvertedMoments
{
public:
    ConvertedMoments(int fromRate, int toRate) : m_fromRate(fromRate), m_toRate(toRate) {}

    // The moment of the first sample converted from a block whose own first sample is at
    // `blockMoment`; then counts the block's `fed` samples in and the `produced` ones out.
    std::optional<AudioTimestamp> next(std::optional<AudioTimestamp> blockMoment, std::int64_t fed,
                                       std::int64_t produced)
    {
        const std::int64_t heldBack = m_fed - m_produced * m_fromRate / m_toRate;
        m_fed += fed;
        m_produced += produced;
        if (!blockMoment)
            return std::nullopt;
        return *blockMoment - std::chrono::microseconds(heldBack * 1'000'000 / m_fromRate);
    }

private:
    int m_fromRate;
    int m_toRate;
    std::int64_t m_fed = 0;
    std::int64_t m_produced = 0;
};

// One capture tap's work on the capture thread: convert, cancel, queue. Owned by the tap, so a
// block arriving after the tap was removed still finds it alive.
struct CaptureForwarder
{
    void handle(const AudioSampleBlock& block)
    {
        if (!block.samples || block.frameCount <= 0 || block.channelCount <= 0)
            return;
        mono.resize(std::size_t(block.frameCount));
        for (qint64 frame = 0; frame < block.frameCount; ++frame)
            mono[std::size_t(frame)] = block.samples[frame * block.channelCount];
        std::vector<std::int16_t> samples;
        std::optional<AudioTimestamp> recordedBy = block.recordedBy;
        if (resampler) {
            samples = resampler->process(mono.data(), block.frameCount);
            recordedBy = resampledMoments->next(recordedBy, block.frameCount, std::int64_t(samples.size()));
        } else {
            samples.resize(mono.size());
            std::transform(mono.begin(), mono.end(), samples.begin(), [](float s) {
                return std::int16_t(std::lround(std::clamp(s, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
            });
        }
        const QByteArray converted = pcmBytes(samples);
        if (converted.size() < 2)
            return;
        const QByteArray processed =
            canceller ? canceller->processCaptureData(converted, recordedBy) : converted;
        if (canceller && !reportedStall && canceller->didProcessUnreferencedCapture()) {
            reportedStall = true;
            channel->push({CaptureChannel::Kind::stall, {}, 0});
        }
        if (processed.size() >= 2)
            channel->push({CaptureChannel::Kind::chunk, processed, 0});
        else if (canceller && !canceller->hasReleasedCapture())
            channel->push(
                {CaptureChannel::Kind::level, {}, VoiceConversationAudioGraph::normalizedLevel(converted)});
    }

    std::shared_ptr<CaptureChannel> channel;
    std::shared_ptr<PlumoraEchoCanceller> canceller;
    std::unique_ptr<PcmResampler> resampler;          // when the input is not at 16 kHz
    std::optional<ConvertedMoments> resampledMoments; // with the resampler
    std::vector<float> mono;
    bool reportedStall = false;
};

// The mix as the device pulls it, down to 16 kHz mono, as the canceller's playback reference.
struct RenderForwarder
{
    void handle(const std::int16_t* samples, std::int64_t frameCount, std::optional<AudioTimestamp> heardAt)
    {
        mono.resize(std::size_t(std::max<std::int64_t>(frameCount, 0)));
        for (std::int64_t frame = 0; frame < frameCount; ++frame) {
            const std::int16_t* at = samples + frame * AudioOutput::mixChannelCount;
            mono[std::size_t(frame)] = std::int16_t((std::int32_t(at[0]) + std::int32_t(at[1])) / 2);
        }
        const std::vector<std::int16_t> reference = resampler.process(mono.data(), frameCount);
        heardAt = moments.next(heardAt, frameCount, std::int64_t(reference.size()));
        if (!reference.empty())
            canceller->pushRenderData(pcmBytes(reference), heardAt);
    }

    std::shared_ptr<PlumoraEchoCanceller> canceller;
    PcmResampler resampler{AudioOutput::mixSampleRate, VoiceConversationAudioGraph::agentSampleRate};
    ConvertedMoments moments{AudioOutput::mixSampleRate, VoiceConversationAudioGraph::agentSampleRate};
    std::vector<std::int16_t> mono;
};

} // namespace

struct VoiceConversationAudioGraph::Graph
{
    std::unique_ptr<AudioCaptureStream> stream;
    std::shared_ptr<CaptureChannel> channel;
    std::shared_ptr<AudioStreamQueue> playback;
    AudioVoiceId voice = 0;
    std::unique_ptr<PcmResampler> playbackResampler; // the agent's rate to the mix's
};

VoiceConversationAudioGraph::VoiceConversationAudioGraph(Parts parts, QObject* parent)
    : QObject(parent), m_capture(parts.capture), m_output(parts.output), m_clock(parts.clock),
      m_diagnostics(parts.diagnostics), m_retry(parts.clock)
{
}

VoiceConversationAudioGraph::~VoiceConversationAudioGraph()
{
    stop();
}

float VoiceConversationAudioGraph::normalizedLevel(const QByteArray& pcm16)
{
    const qsizetype count = pcm16.size() / 2;
    if (count <= 0)
        return 0;
    double sum = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm16.constData());
    for (qsizetype i = 0; i < count; ++i) {
        const auto sample = std::int16_t(std::uint16_t(bytes[2 * i]) | std::uint16_t(bytes[2 * i + 1]) << 8);
        const double value = double(sample) / 32768.0;
        sum += value * value;
    }
    const double rms = std::sqrt(sum / double(count));
    return float(std::min(1.0, std::sqrt(std::max(0.0, rms - 0.006) * 18.0)));
}

void VoiceConversationAudioGraph::start(VoiceConversationAudioSink& sink)
{
    stop();
    m_graph = build();
    m_sink = &sink;
    connect(
        &m_output, &AudioOutput::deviceNameChanged, this, [this] { configurationChanged(); },
        Qt::QueuedConnection);
    connect(
        &m_output, &AudioOutput::voiceFinished, this,
        [this](AudioVoiceId voice) {
            // Our voice never ends by itself: the device failed under it.
            if (m_graph && voice == m_graph->voice)
                configurationChanged();
        },
        Qt::QueuedConnection);
}

void VoiceConversationAudioGraph::stop()
{
    m_retry.stop();
    disconnect(&m_output, nullptr, this, nullptr);
    teardown();
    m_sink = nullptr;
}

std::unique_ptr<VoiceConversationAudioGraph::Graph> VoiceConversationAudioGraph::build()
{
    auto graph = std::make_unique<Graph>();
    graph->stream = m_capture.makeStream();
    const AudioCaptureFormat format = graph->stream->inputFormat();
    DiagnosticsMetadata device{
        {QStringLiteral("format_sample_rate"), QString::number(qint64(format.sampleRate))},
        {QStringLiteral("format_channels"), QString::number(format.channelCount)}};
    record(PlumoraDiagnosticsLogLevel::info, "audio_setup_start", device);
    if (!(format.sampleRate > 0) || format.channelCount <= 0) {
        record(PlumoraDiagnosticsLogLevel::warning, "audio_setup_degenerate_format", device);
        throw PlumoraError(formatUnavailable);
    }

    auto forwarder = std::make_shared<CaptureForwarder>();
    if (int(format.sampleRate) != agentSampleRate) {
        forwarder->resampler = std::make_unique<PcmResampler>(int(format.sampleRate), agentSampleRate);
        forwarder->resampledMoments.emplace(int(format.sampleRate), agentSampleRate);
        if (!forwarder->resampler->isValid())
            throw PlumoraError(formatUnavailable);
    }
    graph->channel = std::make_shared<CaptureChannel>();
    graph->channel->self = graph->channel;
    graph->channel->graph = this;
    forwarder->channel = graph->channel;

    std::shared_ptr<PlumoraEchoCanceller> canceller = PlumoraEchoCanceller::create(
        m_echoModule.library(), agentSampleRate, [channel = graph->channel](const QByteArray& released) {
            channel->push({CaptureChannel::Kind::chunk, released, 0});
        });
    std::shared_ptr<RenderForwarder> render;
    if (!canceller) {
        record(PlumoraDiagnosticsLogLevel::warning, "aec_init_failed");
    } else {
        render = std::make_shared<RenderForwarder>();
        render->canceller = canceller;
        if (!render->resampler.isValid()) {
            record(PlumoraDiagnosticsLogLevel::warning, "aec_render_reference_unavailable");
            render.reset();
            canceller.reset();
        }
    }
    forwarder->canceller = canceller;

    graph->playback = std::make_shared<AudioStreamQueue>(AudioOutput::mixChannelCount);
    graph->voice = m_output.playStream(graph->playback);
    graph->stream->installTap(tapFrames,
                              [forwarder](const AudioSampleBlock& block) { forwarder->handle(block); });
    try {
        graph->stream->start();
    } catch (const std::exception& failure) {
        DiagnosticsMetadata metadata = device;
        metadata.insert_or_assign(QStringLiteral("error"), QString::fromStdString(failure.what()));
        record(PlumoraDiagnosticsLogLevel::warning, "audio_engine_start_failed", metadata);
        graph->stream->removeTap();
        graph->channel->close();
        m_output.stop(graph->voice);
        throw PlumoraError(failure.what());
    }
    if (render)
        m_output.setMixTap(
            [render](const std::int16_t* samples, std::int64_t frames,
                     std::optional<AudioTimestamp> heardAt) { render->handle(samples, frames, heardAt); });
    return graph;
}

void VoiceConversationAudioGraph::teardown()
{
    if (!m_graph)
        return;
    std::unique_ptr<Graph> graph = std::move(m_graph);
    graph->channel->close();
    graph->stream->removeTap();
    graph->stream->stop();
    m_output.setMixTap({});
    m_output.stop(graph->voice);
}

void VoiceConversationAudioGraph::configurationChanged()
{
    // A retry already waiting builds on whatever the devices are by then.
    if (!m_sink || m_retry.isActive())
        return;
    teardown();
    try {
        m_graph = build();
        record(PlumoraDiagnosticsLogLevel::info, "audio_config_change_rebuilt");
        m_sink->audioRebuilt();
    } catch (const std::exception& failure) {
        record(PlumoraDiagnosticsLogLevel::warning, "audio_config_change_rebuild_failed",
               DiagnosticsMetadata{{QStringLiteral("error"), QString::fromStdString(failure.what())}});
        m_retry.start(rebuildRetryDelay, [this] { rebuildAgain(); });
    }
}

void VoiceConversationAudioGraph::rebuildAgain()
{
    if (!m_sink)
        return;
    try {
        m_graph = build();
        record(PlumoraDiagnosticsLogLevel::info, "audio_config_change_rebuilt_after_retry");
        m_sink->audioRebuilt();
    } catch (const std::exception& failure) {
        record(PlumoraDiagnosticsLogLevel::warning, "audio_config_change_rebuild_retry_failed",
               DiagnosticsMetadata{{QStringLiteral("error"), QString::fromStdString(failure.what())}});
        VoiceConversationAudioSink* sink = m_sink;
        stop();
        sink->audioFailed(QStringLiteral("audio_config_change"));
    }
}

void VoiceConversationAudioGraph::deliverCaptured(const std::shared_ptr<CaptureChannel>& channel)
{
    if (!m_graph || m_graph->channel != channel)
        return;
    for (CaptureChannel::Item& item : channel->takeAll()) {
        // The session may stop the audio while it takes a block.
        if (!m_sink || !m_graph || m_graph->channel != channel)
            return;
        switch (item.kind) {
        case CaptureChannel::Kind::chunk:
            m_sink->enqueueAudioChunk(item.pcm, normalizedLevel(item.pcm));
            break;
        case CaptureChannel::Kind::level:
            m_sink->microphoneLevel(item.level);
            break;
        case CaptureChannel::Kind::stall:
            record(PlumoraDiagnosticsLogLevel::warning, "aec_render_stall_degraded");
            break;
        }
    }
}

bool VoiceConversationAudioGraph::play(const QByteArray& pcm, int sampleRate)
{
    if (!m_graph || sampleRate < 8000 || sampleRate > 48000 || pcm.size() < 2)
        return false;
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    const std::int64_t count = pcm.size() / 2;
    std::vector<std::int16_t> atMixRate;
    if (sampleRate == AudioOutput::mixSampleRate) {
        atMixRate.assign(samples, samples + count);
    } else {
        std::unique_ptr<PcmResampler>& resampler = m_graph->playbackResampler;
        if (!resampler || resampler->fromRate() != sampleRate)
            resampler = std::make_unique<PcmResampler>(sampleRate, AudioOutput::mixSampleRate);
        if (!resampler->isValid())
            return false;
        atMixRate = resampler->process(samples, count);
    }
    std::vector<std::int16_t> stereo(atMixRate.size() * AudioOutput::mixChannelCount);
    for (std::size_t i = 0; i < atMixRate.size(); ++i)
        std::fill_n(stereo.begin() + std::ptrdiff_t(i) * AudioOutput::mixChannelCount,
                    AudioOutput::mixChannelCount, atMixRate[i]);
    m_graph->playback->append(stereo.data(), std::int64_t(stereo.size()));
    return true;
}

void VoiceConversationAudioGraph::cutPlayback()
{
    if (!m_graph)
        return;
    m_graph->playback->clear();
    if (m_graph->playbackResampler)
        m_graph->playbackResampler->reset();
}

void VoiceConversationAudioGraph::record(PlumoraDiagnosticsLogLevel level, const char* message,
                                         std::optional<DiagnosticsMetadata> metadata)
{
    if (m_diagnostics)
        m_diagnostics->record(level, voiceCategory, QString::fromLatin1(message), metadata);
}

} // namespace plumora
