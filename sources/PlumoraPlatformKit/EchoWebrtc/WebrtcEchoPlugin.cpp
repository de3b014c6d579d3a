#include "PlumoraPlatformKit/EchoWebrtc/WebrtcEchoPlugin.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include <algorithm>
#include <cstring>

namespace plumora {

namespace {

class WebrtcEchoProcessor final : public EchoProcessor
{
public:
    WebrtcEchoProcessor(std::unique_ptr<webrtc::AudioProcessing> apm, int sampleRateHz)
        : m_apm(std::move(apm)), m_sampleRateHz(sampleRateHz), m_blockSamples(std::size_t(sampleRateHz / 100))
    {
    }

    int analyseRender(const std::int16_t* block) override
    {
        prepare(m_renderFrame);
        std::memcpy(m_renderFrame.data_, block, m_blockSamples * 2);
        return m_apm->ProcessReverseStream(&m_renderFrame);
    }

    int processCapture(std::int16_t* block, int delayHintMs, const char** failedCall) override
    {
        prepare(m_captureFrame);
        std::memcpy(m_captureFrame.data_, block, m_blockSamples * 2);
        // Without the delay before every block, this version skips echo cancellation.
        const int delayed = m_apm->set_stream_delay_ms(delayHintMs);
        const int processed = m_apm->ProcessStream(&m_captureFrame);
        std::memcpy(block, m_captureFrame.data_, m_blockSamples * 2);
        if (delayed != webrtc::AudioProcessing::kNoError) {
            *failedCall = "set_stream_delay_ms";
            return delayed;
        }
        *failedCall = "ProcessStream";
        return processed;
    }

private:
    void prepare(webrtc::AudioFrame& frame) const
    {
        frame.sample_rate_hz_ = m_sampleRateHz;
        frame.num_channels_ = 1;
        frame.samples_per_channel_ = m_blockSamples;
    }

    std::unique_ptr<webrtc::AudioProcessing> m_apm;
    int m_sampleRateHz;
    std::size_t m_blockSamples;
    webrtc::AudioFrame m_renderFrame;
    webrtc::AudioFrame m_captureFrame;
};

} // namespace

std::unique_ptr<EchoProcessor> WebrtcEchoPlugin::make(int sampleRateHz, int* refusedStatus)
{
    webrtc::Config config;
    // The library's 0.3 echo canceller needs the echo path's delay with every capture block; the
    // program cannot know the sound devices' latency, so the canceller estimates the delay itself
    // (delay-agnostic mode, with the longer filter it pairs with).
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    std::unique_ptr<webrtc::AudioProcessing> apm(webrtc::AudioProcessing::Create(config));
    if (!apm) {
        *refusedStatus = -1;
        return nullptr;
    }
    const int statuses[] = {
        apm->high_pass_filter()->Enable(true),
        apm->echo_cancellation()->enable_drift_compensation(false),
        apm->echo_cancellation()->Enable(true),
        apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kModerate),
        apm->noise_suppression()->Enable(true),
        apm->Initialize(sampleRateHz, sampleRateHz, sampleRateHz, webrtc::AudioProcessing::kMono,
                        webrtc::AudioProcessing::kMono, webrtc::AudioProcessing::kMono),
    };
    for (int status : statuses) {
        if (status != webrtc::AudioProcessing::kNoError) {
            *refusedStatus = status;
            return nullptr;
        }
    }
    return std::make_unique<WebrtcEchoProcessor>(std::move(apm), sampleRateHz);
}

} // namespace plumora
