#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"

#include <mutex>
#include <thread>

namespace plumora {

struct SimAudioCapture::StreamState
{
    AudioCaptureFormat format;
    std::optional<QString> startFailure;
    bool running = false;
    std::mutex lock;
    std::shared_ptr<AudioCaptureStream::BlockHandler> handler;
};

namespace {

class SimAudioCaptureStream final : public AudioCaptureStream
{
public:
    explicit SimAudioCaptureStream(std::shared_ptr<SimAudioCapture::StreamState> state)
        : m_state(std::move(state))
    {
    }
    ~SimAudioCaptureStream() override
    {
        stop();
        removeTap();
    }

    AudioCaptureFormat inputFormat() const override { return m_state->format; }
    void installTap(qint64, BlockHandler handler) override
    {
        std::lock_guard guard(m_state->lock);
        m_state->handler = std::make_shared<BlockHandler>(std::move(handler));
    }
    void removeTap() override
    {
        std::lock_guard guard(m_state->lock);
        m_state->handler.reset();
    }
    void start() override
    {
        if (auto failure = std::exchange(m_state->startFailure, std::nullopt))
            throw AudioCaptureError(failure->toStdString());
        m_state->running = true;
    }
    void stop() override { m_state->running = false; }
    bool isRunning() const override { return m_state->running; }

private:
    std::shared_ptr<SimAudioCapture::StreamState> m_state;
};

} // namespace

SimAudioCapture::~SimAudioCapture() = default;

std::unique_ptr<AudioCaptureStream> SimAudioCapture::makeStream()
{
    m_latest = std::make_shared<StreamState>();
    m_latest->format = m_format;
    m_latest->startFailure = std::exchange(m_nextStartFailure, std::nullopt);
    ++m_streamsMade;
    return std::make_unique<SimAudioCaptureStream>(m_latest);
}

void SimAudioCapture::deliver(const std::vector<std::vector<float>>& blocks)
{
    if (!m_latest || !m_latest->running)
        return;
    std::shared_ptr<AudioCaptureStream::BlockHandler> handler;
    {
        std::lock_guard guard(m_latest->lock);
        handler = m_latest->handler;
    }
    if (!handler)
        return;
    const AudioCaptureFormat format = m_latest->format;
    std::thread audioThread([&] {
        for (const std::vector<float>& samples : blocks) {
            const int channels = std::max(format.channelCount, 1);
            AudioSampleBlock block{samples.data(), qint64(samples.size()) / channels, format.channelCount,
                                   format.sampleRate};
            (*handler)(block);
        }
    });
    audioThread.join();
}

bool SimAudioCapture::isCapturing() const
{
    return m_latest && m_latest->running;
}

bool SimAudioCapture::hasTap() const
{
    if (!m_latest)
        return false;
    std::lock_guard guard(m_latest->lock);
    return bool(m_latest->handler);
}

} // namespace plumora
