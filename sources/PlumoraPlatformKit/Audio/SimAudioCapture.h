#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// Capture without a microphone: tests script the input format, start failures and the blocks,
// which arrive from a thread of their own as a real input's do.
class SimAudioCapture final : public AudioCapture
{
    Q_OBJECT
public:
    using AudioCapture::AudioCapture;
    ~SimAudioCapture() override;

    std::unique_ptr<AudioCaptureStream> makeStream() override;

    // Scripting.
    void setInputFormat(AudioCaptureFormat format) { m_format = format; }
    void failNextStart(const QString& reason) { m_nextStartFailure = reason; }
    // Hands each block (interleaved samples in the input format) to the running stream's tap,
    // from a second thread, and returns once all were handed over. Nothing happens without a
    // running stream with a tap.
    void deliver(const std::vector<std::vector<float>>& blocks);
    // Streams made so far, and whether the latest one runs or has a tap.
    int streamsMade() const { return m_streamsMade; }
    bool isCapturing() const;
    bool hasTap() const;

    struct StreamState;

private:
    AudioCaptureFormat m_format{48000, 1};
    std::optional<QString> m_nextStartFailure;
    std::shared_ptr<StreamState> m_latest;
    int m_streamsMade = 0;
};

} // namespace plumora
