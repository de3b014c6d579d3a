#pragma once

#include "PlumoraPlatformKit/Audio/AudioTimestamp.h"
#include "PlumoraPlatformKit/Audio/EchoCaptureTimeline.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace plumora {

class EchoProcessingLibrary;
class EchoProcessor;

// Removes the companion's own voice from the microphone during a voice conversation: high-pass
// filter, acoustic echo cancellation and moderate noise suppression over 10 ms blocks of mono
// 16-bit PCM. The microphone's (capture) sample count is the timeline: the playback (render) of a
// span is analysed just before the capture block recorded while that span was heard, however far
// ahead of the speaker the sound server pulls it, so the echo trails its reference only by the
// way the sound takes from the speaker through the room to the microphone.
//
// Where the streams' timing is known (the moment a render block is heard, the moment by which a
// capture block was recorded), the render is placed by it: a block more than
// `renderPlacementTolerance` away from where the render before it leaves off is moved to the
// capture of its moment, `renderPlacementLead` early. That way the silence the sound server
// played when the mix came late, and the streams' different starts, are in the reference too.
// Otherwise each stream's sample count is its own clock, aligned from their starts.
//
// Capture waits for the render of its span, up to half a second. Capture that waited longer had
// nothing played over it: it is processed against silence. Without timing, so is what is still
// waiting when the playback comes and the capture of `playbackResumeLead` after it; from there on
// capture waits for its render audio again.
//
// Threads: render and capture come from two audio threads. pushRenderData must not run on two
// threads at once; processCaptureData may run beside it. The drain handler runs on the render
// thread with the canceller's lock held and must not call back into the canceller.
class PlumoraEchoCanceller
{
public:
    // Where the playback that follows a gap is placed past the capture that has arrived: less
    // than the desktop's playback buffer and capture block together, so that its echo never
    // comes before it, whatever the moment within a capture block.
    static constexpr std::chrono::milliseconds playbackResumeLead{60};
    // How much earlier than the capture of the moment it is heard a timed render block goes, so
    // that the jitter of the two streams' timing never puts the echo before its reference.
    static constexpr std::chrono::milliseconds renderPlacementLead{10};
    // How far a timed render block may be from where the render before it leaves off and still
    // follow on from it: the canceller follows small drifts itself, and each move costs it some
    // of what it has learnt about the echo.
    static constexpr std::chrono::milliseconds renderPlacementTolerance{20};

    // Receives capture audio released by a render push, in order with processCaptureData's.
    using CaptureDrainHandler = std::function<void(const QByteArray& processed)>;

    // Nothing when the audio processing cannot be made for `sampleRateHz` (8, 16, 32 or 48 kHz)
    // or there is no `library` (its module could not be loaded); the caller then runs without
    // echo cancellation.
    static std::unique_ptr<PlumoraEchoCanceller> create(EchoProcessingLibrary* library, int sampleRateHz,
                                                        CaptureDrainHandler captureDrainHandler = {});
    ~PlumoraEchoCanceller();
    PlumoraEchoCanceller(const PlumoraEchoCanceller&) = delete;
    PlumoraEchoCanceller& operator=(const PlumoraEchoCanceller&) = delete;

    // Audio as it is played, in playback order, with the moment its first sample is heard when
    // that is known. A trailing odd byte is ignored.
    void pushRenderData(const QByteArray& data, std::optional<AudioTimestamp> heardAt = std::nullopt);
    // Microphone audio in, with a moment by which its first sample had been recorded when that is
    // known; the processed audio that may leave now out (possibly empty).
    QByteArray processCaptureData(const QByteArray& data,
                                  std::optional<AudioTimestamp> recordedBy = std::nullopt);

    bool didProcessUnreferencedCapture() const { return m_didProcessUnreferencedCapture.load(); }
    bool hasReleasedCapture() const { return m_hasReleasedCapture.load(); }

    int sampleRateHz() const { return m_sampleRateHz; }
    std::size_t blockSamples() const { return m_blockSamples; }

private:
    PlumoraEchoCanceller(std::unique_ptr<EchoProcessor> processor, int sampleRateHz,
                         CaptureDrainHandler captureDrainHandler);

    // Appends the samples of `data` past its first `skipSamples`.
    static void appendData(const QByteArray& data, std::vector<std::int16_t>& to,
                           std::size_t skipSamples = 0);
    // Moves the render that follows to the capture of `heardAt` when it is too far from there:
    // silence before it, or the waiting render's start dropped. How many samples of the block
    // itself fall before what has been analysed already, and are dropped; nothing when capture
    // has no timing yet.
    std::optional<std::size_t> placeRenderLocked(AudioTimestamp heardAt, std::size_t blockSamples);
    std::optional<QByteArray> drainCaptureLocked();
    // Render samples pushed so far, analysed or waiting.
    std::uint64_t renderReceivedLocked() const;
    // Analyses the waiting render audio up to `samples` more (whole blocks).
    void analyseRenderLocked(std::uint64_t samples);
    void noteStatus(const char* call, int status);

    std::unique_ptr<EchoProcessor> m_processor;
    int m_sampleRateHz;
    std::size_t m_blockSamples;
    std::size_t m_maxPendingSamples;
    // How far the playback may run ahead of the microphone before it is analysed unpaired (or,
    // when it is timed and no capture has come yet, dropped).
    std::size_t m_maxRenderLeadSamples;
    std::size_t m_resumeLeadSamples;
    std::int64_t m_placementLeadSamples;
    std::int64_t m_placementToleranceSamples;
    // The processor is called, and these are used, only under m_lock.
    std::mutex m_lock;
    std::vector<std::int16_t> m_renderPending;
    std::vector<std::int16_t> m_capturePending;
    std::uint64_t m_renderAnalysedSamples = 0;
    std::uint64_t m_captureProcessedSamples = 0;
    EchoCaptureTimeline m_captureTimeline;
    // Capture was processed against silence; the next render push starts the reference anew.
    bool m_renderGap = false;
    std::atomic<bool> m_didProcessUnreferencedCapture{false};
    std::atomic<bool> m_hasReleasedCapture{false};
    std::atomic<bool> m_reportedStatus{false};
    CaptureDrainHandler m_drainHandler;
};

} // namespace plumora
