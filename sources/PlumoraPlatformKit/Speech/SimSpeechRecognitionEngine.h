#pragma once

#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QPointer>

#include <mutex>
#include <set>

namespace plumora {

// The audio a Sim request received. Any thread.
class SimSpeechAudioBufferRequest final : public SpeechAudioBufferRequest
{
public:
    explicit SimSpeechAudioBufferRequest(SpeechRecognitionRequestOptions options)
        : m_options(std::move(options))
    {
    }

    void append(const AudioSampleBlock& block) override;
    void endAudio() override;

    const SpeechRecognitionRequestOptions& options() const { return m_options; }
    qint64 blocksReceived() const;
    qint64 framesReceived() const;
    bool audioEnded() const;

private:
    const SpeechRecognitionRequestOptions m_options;
    mutable std::mutex m_lock;
    qint64 m_blocks = 0;
    qint64 m_frames = 0;
    bool m_ended = false;
};

// A recognition whose results tests script; it records what its owner asked of it.
class SimSpeechRecognitionTask final : public SpeechRecognitionTask
{
    Q_OBJECT
public:
    explicit SimSpeechRecognitionTask(std::shared_ptr<SimSpeechAudioBufferRequest> request);

    void finish() override { m_finishRequested = true; }
    void cancel() override;

    const std::shared_ptr<SimSpeechAudioBufferRequest>& request() const { return m_request; }
    bool finishRequested() const { return m_finishRequested; }
    bool cancelled() const { return m_cancelled; }

    // Scripting.
    void hypothesize(const QString& text) { emit hypothesized(text); }
    void recognize(const QString& text) { emit recognizedFinal(text); }
    void end(bool successfully) { emit finished(successfully); }

private:
    std::shared_ptr<SimSpeechAudioBufferRequest> m_request;
    bool m_finishRequested = false;
    bool m_cancelled = false;
};

class SimSpeechRecognitionEngine;

class SimLocaleSpeechRecognizer final : public LocaleSpeechRecognizer
{
    Q_OBJECT
public:
    SimLocaleSpeechRecognizer(SimSpeechRecognitionEngine& engine, QLocale locale);

    QLocale locale() const override { return m_locale; }
    bool isAvailable() const override;
    bool supportsOnDeviceRecognition() const override { return true; }
    std::shared_ptr<SpeechAudioBufferRequest>
    makeRequest(const SpeechRecognitionRequestOptions& options) override;
    std::unique_ptr<SpeechRecognitionTask>
    startTask(std::shared_ptr<SpeechAudioBufferRequest> request) override;

private:
    SimSpeechRecognitionEngine& m_engine;
    QLocale m_locale;
};

// Recognition as tests script it: English is supported, the current locale and the
// availability are set by hand, and each task's results come from the test.
class SimSpeechRecognitionEngine final : public SpeechRecognitionEngine
{
    Q_OBJECT
public:
    explicit SimSpeechRecognitionEngine(QObject* parent = nullptr);

    std::unique_ptr<LocaleSpeechRecognizer> makeRecognizer(const QLocale& locale) override;
    QLocale currentLocale() const override { return m_currentLocale; }

    // Scripting. Setting the locale always announces a change, as the desktop may.
    void setCurrentLocale(const QLocale& locale);
    void setSupportedLanguages(std::set<QLocale::Language> languages) { m_supported = std::move(languages); }
    // Every recognizer, made or to be made, turns (un)available.
    void setAvailable(bool available);
    bool available() const { return m_available; }
    int recognizersMade() const { return m_recognizersMade; }
    // The latest task started; null once its owner dropped it.
    SimSpeechRecognitionTask* latestTask() const { return m_latestTask.data(); }
    int tasksStarted() const { return m_tasksStarted; }

signals:
    // Tells the recognizers made.
    void availabilityScripted(bool available);

private:
    friend class SimLocaleSpeechRecognizer;

    QLocale m_currentLocale{QLocale::English, QLocale::UnitedStates};
    std::set<QLocale::Language> m_supported{QLocale::English};
    bool m_available = true;
    int m_recognizersMade = 0;
    int m_tasksStarted = 0;
    QPointer<SimSpeechRecognitionTask> m_latestTask;
};

} // namespace plumora
