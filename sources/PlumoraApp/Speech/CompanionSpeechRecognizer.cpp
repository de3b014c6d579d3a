#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"

#include "PlumoraApp/Speech/SpeechInputLevel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Audio/AudioDeviceInfo.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace plumora {

namespace {

constexpr qint64 kRecognizerTapFrames = 1024;
constexpr Duration kStopFallbackDelay = seconds(0.35);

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

CompanionSpeechRecognizer::CompanionSpeechRecognizer(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_engine(parts.engine), m_capture(parts.capture),
      m_devices(parts.devices), m_diagnostics(parts.diagnostics),
      m_diagBox(std::make_shared<VoiceDiagnosticsBox>(
          VoiceDiagnosticsBox::Parts{.clock = parts.clock, .diagnostics = parts.diagnostics}))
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
        CompanionSpeechRecognizer::Parts{.clock = clock,
                                         .engine = *platform.speechRecognition,
                                         .capture = *platform.audioCapture,
                                         .devices = *platform.audioDevices,
                                         .diagnostics = diagnostics});
}

CompanionSpeechRecognizer::~CompanionSpeechRecognizer()
{
    // Nobody waits for ever: a pending stop returns none.
    resolveStop(std::nullopt);
    m_stopFallbackTask.cancel();
    stopEngine();
}

std::unique_ptr<LocaleSpeechRecognizer>
CompanionSpeechRecognizer::recognizerFor(SpeechRecognitionEngine& engine, const QLocale& locale)
{
    if (std::unique_ptr<LocaleSpeechRecognizer> own = engine.makeRecognizer(locale))
        return own;
    if (locale.language() == QLocale::English)
        return nullptr;
    return engine.makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
}

std::optional<QLocale> CompanionSpeechRecognizer::dictationLocale() const
{
    if (!m_recognizer)
        return std::nullopt;
    return m_recognizer->locale();
}

void CompanionSpeechRecognizer::configureRecognizer(const QLocale& locale)
{
    m_recognizer = recognizerFor(m_engine, locale);
    m_recognizerChosenFor = locale.name();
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
    if (!m_recognizer || m_recognizerChosenFor != current.name())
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

std::optional<QString> CompanionSpeechRecognizer::currentTranscript() const
{
    if (auto text = normalizedTranscript(m_finalTranscript))
        return text;
    return normalizedTranscript(m_previewTranscript);
}

QCoro::Task<std::optional<QString>> CompanionSpeechRecognizer::stopListening()
{
    if (m_stopResultFanout->hasPendingContinuations()) {
        // Keeps the fan-out alive while this caller waits on it.
        const std::shared_ptr<StopFanout> pending = m_stopResultFanout;
        co_return co_await pending->awaitJoined();
    }
    if (!m_request && !m_task) {
        std::optional<QString> result = currentTranscript();
        reset();
        co_return result;
    }

    const std::optional<QString> fallback = currentTranscript();
    const QUuid stopID = QUuid::createUuid();
    m_activeStopRequestID = stopID;
    auto start = [this, stopID, fallback] {
        if (m_request)
            m_request->endAudio();
        stopEngine();
        if (m_task)
            m_task->finish();
        m_stopFallbackTask.cancel();
        const QPointer<CompanionSpeechRecognizer> weak(this);
        m_stopFallbackTask = startTask(m_clock, this, QStringLiteral("speech stop fallback"),
                                       [weak, stopID, fallback](TaskContext context) -> QCoro::Task<> {
                                           co_await context.sleep(kStopFallbackDelay);
                                           CompanionSpeechRecognizer* self = weak.data();
                                           if (!self || self->m_activeStopRequestID != stopID ||
                                               !self->m_stopResultFanout->hasPendingContinuations())
                                               co_return;
                                           self->finishStop(fallback);
                                       });
    };
    const std::shared_ptr<StopFanout> fanout = m_stopResultFanout;
    co_return co_await fanout->awaitPrimary(std::move(start));
}

void CompanionSpeechRecognizer::finishStop(std::optional<QString> text)
{
    if (m_diagSessionID != 0) {
        const VoiceDiagnosticsBox::SessionTotals totals = m_diagBox->endSession(m_diagSessionID);
        const bool hadTranscript = text.has_value() || normalizedTranscript(m_finalTranscript).has_value() ||
                                   normalizedTranscript(m_previewTranscript).has_value();
        record(totals.bufferCount == 0 ? PlumoraDiagnosticsLogLevel::warning
                                       : PlumoraDiagnosticsLogLevel::info,
               QStringLiteral("voice_diag"), QStringLiteral("recognizer_stop"),
               DiagnosticsMetadata{{QStringLiteral("session"), QString::number(m_diagSessionID)},
                                   {QStringLiteral("buffer_count"), QString::number(totals.bufferCount)},
                                   {QStringLiteral("peak_rms"), QString::asprintf("%.4f", totals.peakRMS)},
                                   {QStringLiteral("had_transcript"),
                                    hadTranscript ? QStringLiteral("true") : QStringLiteral("false")}});
        m_diagSessionID = 0;
    }
    m_stopFallbackTask.cancel();
    m_stopFallbackTask = {};
    stopEngine();
    m_task.reset();
    m_request.reset();
    m_activeStopRequestID.reset();
    const std::optional<QString> result = text ? text : currentTranscript();
    SessionEndedHandler ended;
    if (!m_stopResultFanout->hasPendingContinuations())
        ended = m_onSessionEnded;
    resolveStop(result);
    m_onPartial = nullptr;
    m_onAudioLevel = nullptr;
    m_onSessionEnded = nullptr;
    m_audioEngine.reset();
    m_finalTranscript.clear();
    m_previewTranscript.clear();
    refreshLocaleIfDeferred();
    if (ended)
        ended();
}

void CompanionSpeechRecognizer::reset()
{
    m_stopFallbackTask.cancel();
    m_stopFallbackTask = {};
    resolveStop(std::nullopt);
    m_activeStopRequestID.reset();
    if (m_task)
        m_task->cancel();
    m_task.reset();
    m_request.reset();
    stopEngine();
    m_audioEngine.reset();
    m_onPartial = nullptr;
    m_onAudioLevel = nullptr;
    m_onSessionEnded = nullptr;
    m_finalTranscript.clear();
    m_previewTranscript.clear();
    refreshLocaleIfDeferred();
}

void CompanionSpeechRecognizer::resolveStop(const std::optional<QString>& value)
{
    if (!m_stopResultFanout->hasPendingContinuations())
        return;
    std::shared_ptr<StopFanout> waiting = std::exchange(m_stopResultFanout, std::make_shared<StopFanout>());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiting, value] { waiting->resolve(value); }, Qt::QueuedConnection);
}

void CompanionSpeechRecognizer::stopEngine()
{
    if (m_hasTapInstalled) {
        if (m_audioEngine)
            m_audioEngine->removeTap();
        m_hasTapInstalled = false;
    }
    if (m_audioEngine && m_audioEngine->isRunning())
        m_audioEngine->stop();
}

void CompanionSpeechRecognizer::onHypothesis(quint64 task, const QString& text)
{
    if (!m_task || task != m_taskSerial)
        return;
    m_previewTranscript = text;
    if (m_onPartial)
        m_onPartial(text);
}

void CompanionSpeechRecognizer::onFinalResult(quint64 task, const QString& text)
{
    if (!m_task || task != m_taskSerial)
        return;
    m_finalTranscript = text;
    m_previewTranscript = text;
    if (m_onPartial)
        m_onPartial(text);
}

void CompanionSpeechRecognizer::onTaskFinished(quint64 task, bool successfully)
{
    if (!m_task || task != m_taskSerial)
        return;
    std::optional<QString> text;
    if (successfully) {
        text = normalizedTranscript(m_finalTranscript);
    } else {
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("voice_diag"),
               QStringLiteral("recognizer_task_finished_unsuccessfully"),
               DiagnosticsMetadata{{QStringLiteral("session"), QString::number(m_diagSessionID)}});
    }
    finishStop(text);
}

} // namespace plumora
