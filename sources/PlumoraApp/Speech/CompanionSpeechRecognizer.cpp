#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"

#include "PlumoraApp/Speech/SpeechInputLevel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Audio/AudioDeviceInfo.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <cmath>

namespace plumora {

namespace {

constexpr qint64 kRecognizerTapFrames = 1024;

QString recognizerFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Whole samples a second; a rate that is not a finite number is written as 0.
QString recognizerSampleRateText(double rate)
{
    if (!std::isfinite(rate))
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(rate)));
}

// The tap holds the request, the level callback and the box, never the recognizer.
AudioCaptureStream::BlockHandler
makeAudioTapBlock(std::shared_ptr<SpeechAudioBufferRequest> request,
                  CompanionSpeechRecognitionControlling::LevelHandler onAudioLevel,
                  std::shared_ptr<VoiceDiagnosticsBox> box, quint64 session)
{
    return [request = std::move(request), onAudioLevel = std::move(onAudioLevel), box = std::move(box),
            session](const AudioSampleBlock& block) {
        request->append(block);
        const double level = speechInputLevel(block);
        if (onAudioLevel)
            onAudioLevel(level);
        box->recordBuffer(session, speechRawRMS(block));
    };
}

} // namespace

const QStringList& RecognitionContext::contextualPhrases()
{
    static const QStringList phrases{QStringLiteral("Fablewisp"), QStringLiteral("Vavad"),
                                     QStringLiteral("YouTube"),   QStringLiteral("Spotify"),
                                     QStringLiteral("Safari"),    QStringLiteral("Chrome"),
                                     QStringLiteral("Xcode"),     QStringLiteral("homework")};
    return phrases;
}

CompanionSpeechRecognizer::CompanionSpeechRecognizer(Clock& clock, SpeechRecognitionEngine& engine,
                                                     AudioCapture& capture, const AudioDeviceInfo& devices,
                                                     PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_clock(clock), m_engine(engine), m_capture(capture), m_devices(devices),
      m_diagnostics(diagnostics), m_diagBox(std::make_shared<VoiceDiagnosticsBox>(clock, diagnostics))
{
    configureRecognizer(m_engine.currentLocale());
    observeLocaleChanges();
}

std::unique_ptr<CompanionSpeechRecognizer>
CompanionSpeechRecognizer::make(Clock& clock, PlatformServices& platform,
                                PlumoraDiagnosticsStore* diagnostics)
{
    if (!platform.speechRecognition || !platform.audioCapture || !platform.audioDevices)
        return nullptr;
    return std::make_unique<CompanionSpeechRecognizer>(
        clock, *platform.speechRecognition, *platform.audioCapture, *platform.audioDevices, diagnostics);
}

CompanionSpeechRecognizer::~CompanionSpeechRecognizer()
{
    // Nobody waits for ever: a pending stop returns none.
    resolveStop(std::nullopt);
    m_stopFallbackTask.cancel();
    stopEngine();
}

void CompanionSpeechRecognizer::configureRecognizer(const QLocale& locale)
{
    m_recognizer = m_engine.makeRecognizer(locale);
    if (!m_recognizer)
        return;
    connect(
        m_recognizer.get(), &LocaleSpeechRecognizer::availabilityChanged, this,
        [this](bool available) {
            if (!available)
                finishStop(std::nullopt);
        },
        Qt::QueuedConnection);
}

void CompanionSpeechRecognizer::observeLocaleChanges()
{
    connect(
        &m_engine, &SpeechRecognitionEngine::currentLocaleChanged, this,
        [this] {
            if (m_task || m_request || m_stopResultFanout->hasPendingContinuations())
                m_shouldRefreshLocaleAfterActiveSession = true;
            else
                configureRecognizer(m_engine.currentLocale());
        },
        Qt::QueuedConnection);
}

void CompanionSpeechRecognizer::ensureRecognizerLocaleCurrent()
{
    const QLocale current = m_engine.currentLocale();
    if (!m_recognizer || m_recognizer->locale().name() != current.name())
        configureRecognizer(current);
}

void CompanionSpeechRecognizer::refreshLocaleIfDeferred()
{
    if (!std::exchange(m_shouldRefreshLocaleAfterActiveSession, false))
        return;
    configureRecognizer(m_engine.currentLocale());
}

void CompanionSpeechRecognizer::startListening(PartialHandler onPartial, LevelHandler onAudioLevel,
                                               SessionEndedHandler onSessionEnded)
{
    reset();
    m_onPartial = std::move(onPartial);
    m_onAudioLevel = std::move(onAudioLevel);
    m_onSessionEnded = std::move(onSessionEnded);
    m_finalTranscript.clear();
    m_previewTranscript.clear();
    ensureRecognizerLocaleCurrent();
    if (!m_recognizer || !m_recognizer->isAvailable()) {
        record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("speech"),
               QStringLiteral("speech_recognizer_unavailable"));
        throw RecognizerError(RecognizerError::Kind::recognizerUnavailable);
    }

    std::unique_ptr<AudioCaptureStream> engine = m_capture.makeStream();
    SpeechRecognitionRequestOptions options;
    options.shouldReportPartialResults = true;
    options.contextualStrings = RecognitionContext::contextualPhrases();
    options.addsPunctuation = true;
    options.requiresOnDeviceRecognition = m_recognizer->supportsOnDeviceRecognition();
    std::shared_ptr<SpeechAudioBufferRequest> request = m_recognizer->makeRequest(options);

    if (!m_devices.hasDefaultInputDevice()) {
        record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("speech"),
               QStringLiteral("no_audio_input_device"));
        throw RecognizerError(RecognizerError::Kind::noAudioInput);
    }
    const AudioCaptureFormat format = engine->inputFormat();

    m_diagSessionID = ++m_diagSessionCounter;
    m_diagBox->beginSession(m_diagSessionID);
    const InputDeviceDescription device = describeInputDevice(m_devices, m_devices.defaultInputDeviceID());
    const QString session = QString::number(m_diagSessionID);
    const QString sampleRate = recognizerSampleRateText(format.sampleRate);
    const QString channels = QString::number(format.channelCount);
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("voice_diag"), QStringLiteral("recognizer_start"),
           DiagnosticsMetadata{{QStringLiteral("session"), session},
                               {QStringLiteral("input_device"), device.name},
                               {QStringLiteral("input_device_id"), QString::number(device.deviceID)},
                               {QStringLiteral("transport"), device.transport},
                               {QStringLiteral("is_bluetooth"), recognizerFlag(device.isBluetooth)},
                               {QStringLiteral("format_sample_rate"), sampleRate},
                               {QStringLiteral("format_channels"), channels}});
    if (!(format.sampleRate > 0)) {
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("voice_diag"),
               QStringLiteral("recognizer_start_degenerate_format"),
               DiagnosticsMetadata{{QStringLiteral("session"), session},
                                   {QStringLiteral("format_sample_rate"), sampleRate},
                                   {QStringLiteral("format_channels"), channels},
                                   {QStringLiteral("input_device"), device.name},
                                   {QStringLiteral("is_bluetooth"), recognizerFlag(device.isBluetooth)}});
        throw RecognizerError(RecognizerError::Kind::noAudioInput);
    }

    engine->installTap(kRecognizerTapFrames,
                       makeAudioTapBlock(request, m_onAudioLevel, m_diagBox, m_diagSessionID));
    m_hasTapInstalled = true;
    try {
        engine->start();
    } catch (const AudioCaptureError& error) {
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("voice_diag"),
               QStringLiteral("recognizer_engine_start_failed"),
               DiagnosticsMetadata{{QStringLiteral("session"), session},
                                   {QStringLiteral("error"), QString::fromStdString(error.what())},
                                   {QStringLiteral("input_device"), device.name},
                                   {QStringLiteral("is_bluetooth"), recognizerFlag(device.isBluetooth)}});
        throw;
    }

    m_audioEngine = std::move(engine);
    m_request = std::move(request);
    startRecognitionTask();
}

void CompanionSpeechRecognizer::startRecognitionTask()
{
    m_task = m_recognizer->startTask(m_request);
    const quint64 serial = ++m_taskSerial;
    SpeechRecognitionTask* task = m_task.get();
    connect(
        task, &SpeechRecognitionTask::hypothesized, this,
        [this, serial](const QString& text) { onHypothesis(serial, text); }, Qt::QueuedConnection);
    connect(
        task, &SpeechRecognitionTask::recognizedFinal, this,
        [this, serial](const QString& text) { onFinalResult(serial, text); }, Qt::QueuedConnection);
    connect(
        task, &SpeechRecognitionTask::finished, this,
        [this, serial](bool successfully) { onTaskFinished(serial, successfully); }, Qt::QueuedConnection);
}

CompanionSpeechRecognizer::InputDeviceDescription
CompanionSpeechRecognizer::describeInputDevice(const AudioDeviceInfo& devices,
                                               std::optional<quint32> deviceID)
{
    if (!deviceID)
        return {QStringLiteral("unknown"), 0, QStringLiteral("unknown"), false};
    const std::optional<AudioInputDeviceFacts> facts = devices.inputDeviceFacts(*deviceID);
    InputDeviceDescription description;
    description.deviceID = *deviceID;
    description.name = facts && facts->name ? *facts->name : QStringLiteral("unnamed");
    description.transport = facts && facts->transport ? *facts->transport : QStringLiteral("unknown");
    description.isBluetooth = description.transport == u"bluetooth";
    return description;
}

std::optional<QString> CompanionSpeechRecognizer::normalizedTranscript(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void CompanionSpeechRecognizer::record(PlumoraDiagnosticsLogLevel level, const QString& category,
                                       const QString& message, std::optional<DiagnosticsMetadata> metadata)
{
    if (m_diagnostics)
        m_diagnostics->record(level, category, message, metadata);
}

} // namespace plumora
