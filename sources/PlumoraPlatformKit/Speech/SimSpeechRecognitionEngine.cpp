#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"

namespace plumora {

void SimSpeechAudioBufferRequest::append(const AudioSampleBlock& block)
{
    std::lock_guard guard(m_lock);
    if (m_ended)
        return;
    ++m_blocks;
    m_frames += block.frameCount;
}

void SimSpeechAudioBufferRequest::endAudio()
{
    std::lock_guard guard(m_lock);
    m_ended = true;
}

qint64 SimSpeechAudioBufferRequest::blocksReceived() const
{
    std::lock_guard guard(m_lock);
    return m_blocks;
}

qint64 SimSpeechAudioBufferRequest::framesReceived() const
{
    std::lock_guard guard(m_lock);
    return m_frames;
}

bool SimSpeechAudioBufferRequest::audioEnded() const
{
    std::lock_guard guard(m_lock);
    return m_ended;
}

SimSpeechRecognitionTask::SimSpeechRecognitionTask(std::shared_ptr<SimSpeechAudioBufferRequest> request)
    : m_request(std::move(request))
{
}

void SimSpeechRecognitionTask::cancel()
{
    m_cancelled = true;
}

SimLocaleSpeechRecognizer::SimLocaleSpeechRecognizer(SimSpeechRecognitionEngine& engine, QLocale locale)
    : m_engine(engine), m_locale(std::move(locale))
{
}

bool SimLocaleSpeechRecognizer::isAvailable() const
{
    return m_engine.m_available;
}

std::shared_ptr<SpeechAudioBufferRequest>
SimLocaleSpeechRecognizer::makeRequest(const SpeechRecognitionRequestOptions& options)
{
    return std::make_shared<SimSpeechAudioBufferRequest>(options);
}

std::unique_ptr<SpeechRecognitionTask>
SimLocaleSpeechRecognizer::startTask(std::shared_ptr<SpeechAudioBufferRequest> request)
{
    auto task = std::make_unique<SimSpeechRecognitionTask>(
        std::static_pointer_cast<SimSpeechAudioBufferRequest>(std::move(request)));
    m_engine.m_latestTask = task.get();
    ++m_engine.m_tasksStarted;
    return task;
}

SimSpeechRecognitionEngine::SimSpeechRecognitionEngine(QObject* parent) : SpeechRecognitionEngine(parent) {}

std::unique_ptr<LocaleSpeechRecognizer> SimSpeechRecognitionEngine::makeRecognizer(const QLocale& locale)
{
    ++m_recognizersMade;
    if (!m_supported.contains(locale.language()))
        return nullptr;
    auto recognizer = std::make_unique<SimLocaleSpeechRecognizer>(*this, locale);
    connect(this, &SimSpeechRecognitionEngine::availabilityScripted, recognizer.get(),
            &LocaleSpeechRecognizer::availabilityChanged);
    return recognizer;
}

void SimSpeechRecognitionEngine::setCurrentLocale(const QLocale& locale)
{
    m_currentLocale = locale;
    emit currentLocaleChanged();
}

void SimSpeechRecognitionEngine::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    emit availabilityScripted(available);
}

} // namespace plumora
