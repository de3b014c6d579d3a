#include "PlumoraPlatformKit/Audio/PlumoraEchoCanceller.h"

#include "PlumoraPlatformKit/Audio/EchoProcessingLibrary.h"
#include "PlumoraPlatformKit/Logging.h"

#include <algorithm>
#include <cstring>

namespace plumora {

namespace {

// The library's 0.3 echo canceller needs the echo path's delay with every capture block; the
// program cannot know the sound devices' latency, so the canceller estimates the delay itself
// (delay-agnostic mode, with the longer filter it pairs with) and this is only its starting
// point.
constexpr int kEchoCancellerDelayHintMs = 0;

bool isSupportedEchoRate(int rate)
{
    return rate == 8000 || rate == 16000 || rate == 32000 || rate == 48000;
}

} // namespace

std::unique_ptr<PlumoraEchoCanceller> PlumoraEchoCanceller::create(EchoProcessingLibrary* library,
                                                                   int sampleRateHz,
                                                                   CaptureDrainHandler captureDrainHandler)
{
    if (!isSupportedEchoRate(sampleRateHz)) {
        qCWarning(lcPlatform) << "Echo canceller: unsupported sample rate" << sampleRateHz;
        return nullptr;
    }
    if (!library) {
        qCWarning(lcPlatform) << "Echo canceller: its module is not loaded";
        return nullptr;
    }
    int refused = 0;
    std::unique_ptr<EchoProcessor> processor = library->make(sampleRateHz, &refused);
    if (!processor) {
        if (refused < 0)
            qCWarning(lcPlatform) << "Echo canceller: the audio processing module could not be made";
        else
            qCWarning(lcPlatform) << "Echo canceller: the audio processing module refused its settings:"
                                  << refused;
        return nullptr;
    }
    return std::unique_ptr<PlumoraEchoCanceller>(
        new PlumoraEchoCanceller(std::move(processor), sampleRateHz, std::move(captureDrainHandler)));
}

PlumoraEchoCanceller::PlumoraEchoCanceller(std::unique_ptr<EchoProcessor> processor, int sampleRateHz,
                                           CaptureDrainHandler captureDrainHandler)
    : m_processor(std::move(processor)), m_sampleRateHz(sampleRateHz),
      m_blockSamples(std::size_t(sampleRateHz / 100)), m_maxPendingSamples(std::size_t(sampleRateHz / 2)),
      m_maxRenderLeadSamples(std::size_t(sampleRateHz)),
      m_resumeLeadSamples(std::size_t(sampleRateHz) * std::size_t(playbackResumeLead.count()) / 1000),
      m_placementLeadSamples(std::int64_t(sampleRateHz) * renderPlacementLead.count() / 1000),
      m_placementToleranceSamples(std::int64_t(sampleRateHz) * renderPlacementTolerance.count() / 1000),
      m_captureTimeline(sampleRateHz), m_drainHandler(std::move(captureDrainHandler))
{
}

PlumoraEchoCanceller::~PlumoraEchoCanceller() = default;

void PlumoraEchoCanceller::appendData(const QByteArray& data, std::vector<std::int16_t>& to,
                                      std::size_t skipSamples)
{
    const std::size_t samples = std::size_t(data.size()) / 2;
    if (skipSamples >= samples)
        return;
    const std::size_t start = to.size();
    to.resize(start + samples - skipSamples);
    // Little-endian PCM on a little-endian machine.
    std::memcpy(to.data() + start, data.constData() + skipSamples * 2, (samples - skipSamples) * 2);
}

void PlumoraEchoCanceller::noteStatus(const char* call, int status)
{
    if (status == 0 || m_reportedStatus.exchange(true))
        return;
    qCWarning(lcPlatform) << "Echo canceller:" << call << "answered" << status
                          << "(later failures are not reported)";
}

void PlumoraEchoCanceller::pushRenderData(const QByteArray& data, std::optional<AudioTimestamp> heardAt)
{
    std::lock_guard lock(m_lock);
    const std::optional<std::size_t> skipped =
        heardAt ? placeRenderLocked(*heardAt, std::size_t(data.size()) / 2) : std::nullopt;
    if (skipped) {
        m_renderGap = false;
    } else if (m_renderGap) {
        m_renderGap = false;
        // The first playback after a gap is ahead of the capture that has arrived, which heard
        // the gap's silence: what is pulled now sounds once the sound server's buffer has played,
        // and the microphone's audio of that moment arrives up to a capture block later. The
        // playback from now on references the capture a little past what has arrived.
        const std::uint64_t resumesAt =
            m_captureProcessedSamples + m_capturePending.size() + m_resumeLeadSamples;
        if (resumesAt > renderReceivedLocked())
            m_renderPending.resize(m_renderPending.size() + std::size_t(resumesAt - renderReceivedLocked()),
                                   0);
    }
    appendData(data, m_renderPending, skipped.value_or(0));
    // Playback far ahead of the microphone (a capture that stalled or never started) is analysed
    // now rather than kept without bound.
    const std::uint64_t captured = m_captureProcessedSamples + m_capturePending.size();
    const std::uint64_t heldUpTo = captured + m_maxRenderLeadSamples;
    if (renderReceivedLocked() > heldUpTo) {
        const std::uint64_t excess = renderReceivedLocked() - heldUpTo;
        // Timed playback before the microphone's first block has no capture to pair with, and the
        // processor takes the two streams' offset from its first blocks: that playback is dropped
        // rather than analysed, and the timing places what follows once capture comes.
        if (heardAt && captured == 0)
            m_renderPending.erase(m_renderPending.begin(),
                                  m_renderPending.begin() + std::ptrdiff_t(std::min<std::uint64_t>(
                                                                excess, m_renderPending.size())));
        else
            analyseRenderLocked(excess);
    }
    if (!m_drainHandler)
        return;
    if (const auto released = drainCaptureLocked(); released && !released->isEmpty())
        m_drainHandler(*released);
}

std::optional<std::size_t> PlumoraEchoCanceller::placeRenderLocked(AudioTimestamp heardAt,
                                                                   std::size_t blockSamples)
{
    const std::optional<std::int64_t> heard = m_captureTimeline.sampleAt(heardAt);
    if (!heard)
        return std::nullopt;
    const std::int64_t target = *heard - m_placementLeadSamples;
    const auto end = std::int64_t(renderReceivedLocked());
    if (target > end + m_placementToleranceSamples) {
        // Heard later than the render so far leaves off: the speaker played silence between.
        m_renderPending.resize(m_renderPending.size() + std::size_t(target - end), 0);
    } else if (target < end - m_placementToleranceSamples) {
        // Heard earlier: the render waiting was placed that much too late, and moves up with the
        // block. What would fall before the render analysed already is dropped: its echo is in
        // capture that has been processed.
        auto early = std::size_t(end - target);
        const std::size_t dropped = std::min(early, m_renderPending.size());
        m_renderPending.erase(m_renderPending.begin(), m_renderPending.begin() + std::ptrdiff_t(dropped));
        early -= dropped;
        return std::min(early, blockSamples);
    }
    return 0;
}

QByteArray PlumoraEchoCanceller::processCaptureData(const QByteArray& data,
                                                    std::optional<AudioTimestamp> recordedBy)
{
    std::lock_guard lock(m_lock);
    if (recordedBy)
        m_captureTimeline.noteCapture(m_captureProcessedSamples + m_capturePending.size(), *recordedBy);
    appendData(data, m_capturePending);
    return drainCaptureLocked().value_or(QByteArray());
}

std::uint64_t PlumoraEchoCanceller::renderReceivedLocked() const
{
    return m_renderAnalysedSamples + m_renderPending.size();
}

void PlumoraEchoCanceller::analyseRenderLocked(std::uint64_t samples)
{
    const std::size_t blocks =
        std::size_t(std::min<std::uint64_t>(samples, m_renderPending.size()) / m_blockSamples);
    for (std::size_t block = 0; block < blocks; ++block)
        noteStatus("ProcessReverseStream",
                   m_processor->analyseRender(m_renderPending.data() + block * m_blockSamples));
    m_renderPending.erase(m_renderPending.begin(),
                          m_renderPending.begin() + std::ptrdiff_t(blocks * m_blockSamples));
    m_renderAnalysedSamples += blocks * m_blockSamples;
}

std::optional<QByteArray> PlumoraEchoCanceller::drainCaptureLocked()
{
    if (m_capturePending.size() < m_blockSamples)
        return std::nullopt;
    std::optional<QByteArray> output;
    std::size_t processed = 0;
    while (m_capturePending.size() - processed >= m_blockSamples) {
        const std::size_t backlog = m_capturePending.size() - processed;
        const std::uint64_t blockEnd = m_captureProcessedSamples + m_blockSamples;
        const bool referenced = renderReceivedLocked() >= blockEnd;
        if (!referenced && backlog <= m_maxPendingSamples)
            break;
        if (!referenced) {
            // Nothing was pulled for playback over that span, so the speaker played nothing new:
            // silence is its reference. The sound server may start pulling seconds after the
            // stream opened; waiting goes on for the playback that follows.
            const std::uint64_t covered = m_captureProcessedSamples + (backlog - backlog % m_blockSamples);
            m_renderPending.resize(m_renderPending.size() + std::size_t(covered - renderReceivedLocked()), 0);
            m_didProcessUnreferencedCapture = true;
            m_renderGap = true;
        }
        // The playback of this block's span goes in just before it, whenever it was pulled: the
        // echo then lags its reference by the sound's own way from the mix to the microphone,
        // not also by how far ahead of the speaker the sound server happened to pull.
        if (m_renderAnalysedSamples < blockEnd)
            analyseRenderLocked(blockEnd - m_renderAnalysedSamples);
        if (!output) {
            output.emplace();
            output->reserve(qsizetype(backlog * 2));
        }
        std::int16_t* block = m_capturePending.data() + processed;
        const char* failedCall = nullptr;
        const int status = m_processor->processCapture(block, kEchoCancellerDelayHintMs, &failedCall);
        noteStatus(failedCall, status);
        output->append(reinterpret_cast<const char*>(block), qsizetype(m_blockSamples * 2));
        processed += m_blockSamples;
        m_captureProcessedSamples += m_blockSamples;
        m_hasReleasedCapture = true;
    }
    m_capturePending.erase(m_capturePending.begin(), m_capturePending.begin() + std::ptrdiff_t(processed));
    return output;
}

} // namespace plumora
