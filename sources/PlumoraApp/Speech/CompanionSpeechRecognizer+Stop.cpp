#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace plumora {

namespace {

constexpr Duration kStopFallbackDelay = seconds(0.35);

} // namespace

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
