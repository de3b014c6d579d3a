#pragma once

#include "PlumoraApp/Speech/CompanionSpeechRecognitionControlling.h"
#include "PlumoraApp/Speech/VoiceDiagnosticsBox.h"
#include "PlumoraAppSupport/AsyncResultFanout.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Audio/AudioCapture.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

namespace plumora {

class AudioDeviceInfo;
class Clock;
class PlumoraDiagnosticsStore;
struct PlatformServices;

// The words the user is likely to say that a general vocabulary lacks, handed to every request.
namespace RecognitionContext {
const QStringList& contextualPhrases();
}

// Push-to-talk speech to text: listens to the default input, streams it into the recognizer for
// the current locale with partial results, reports the running text and the input level, and
// hands back the final text on stop. A stop ends when the recognition reports its end, or 0.35 s
// after it began with the text held then. Each session is written to the diagnostics journal
// (device, format, buffers, levels). One exists for the life of the program. Main thread, except
// the capture tap, which never touches the recognizer.
class CompanionSpeechRecognizer final : public QObject, public CompanionSpeechRecognitionControlling
{
    Q_OBJECT
public:
    using RecognizerError = CompanionSpeechRecognizerError;
    using PermissionResult = CompanionSpeechPermissionResult;

    struct InputDeviceDescription
    {
        QString name;
        quint32 deviceID = 0;
        QString transport;
        bool isBluetooth = false;
        friend bool operator==(const InputDeviceDescription&, const InputDeviceDescription&) = default;
    };

    // The platform's pieces must outlive the recognizer; `diagnostics` may be null.
    struct Parts
    {
        Clock& clock;
        SpeechRecognitionEngine& engine;
        AudioCapture& capture;
        const AudioDeviceInfo& devices;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionSpeechRecognizer(Parts parts, QObject* parent = nullptr);
    ~CompanionSpeechRecognizer() override;

    // The program's one recognizer over the platform's recognition, capture and devices; none
    // when the platform lacks one of them.
    static std::unique_ptr<CompanionSpeechRecognizer> make(Clock& clock, PlatformServices& platform,
                                                           PlumoraDiagnosticsStore* diagnostics);

    void startListening(PartialHandler onPartial, LevelHandler onAudioLevel,
                        SessionEndedHandler onSessionEnded) override;
    QCoro::Task<std::optional<QString>> stopListening() override;

    // Names an input device for diagnostics: none is "unknown", 0, "unknown"; a device the
    // sound server does not know, or whose name or attachment it does not say, is "unnamed" or
    // "unknown". Any thread.
    static InputDeviceDescription describeInputDevice(const AudioDeviceInfo& devices,
                                                      std::optional<quint32> deviceID);

    // The recognizer dictation uses for `locale`: its own language's, else English, the one model
    // a desktop usually has (Debian ships only that); none without either.
    static std::unique_ptr<LocaleSpeechRecognizer> recognizerFor(SpeechRecognitionEngine& engine,
                                                                 const QLocale& locale);
    // The locale dictation recognises now; none when it has no recognizer.
    std::optional<QLocale> dictationLocale() const;
    // The user's locale that recognizer was chosen for, which may not be its own.
    QLocale dictationChosenFor() const { return QLocale(m_recognizerChosenFor); }

    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> normalizedTranscript(const QString& text);

    // What tests read of the session.
    bool isListening() const { return m_task != nullptr; }
    bool isStopPending() const { return m_stopResultFanout->hasPendingContinuations(); }
    quint64 diagnosticsSessionID() const { return m_diagSessionID; }
    const QString& finalTranscript() const { return m_finalTranscript; }
    const QString& previewTranscript() const { return m_previewTranscript; }
    bool hasCallbacks() const { return m_onPartial || m_onAudioLevel || m_onSessionEnded; }

private:
    void configureRecognizer(const QLocale& locale);
    void observeLocaleChanges();
    void ensureRecognizerLocaleCurrent();
    void refreshLocaleIfDeferred();
    void reset();
    void stopEngine();
    void finishStop(std::optional<QString> text);
    // Hands `value` to the pending stop's callers from the event loop, once the recognizer has
    // finished what it was doing: a caller that starts again at once must not land in the middle
    // of a finish or a reset. From now on no stop is pending.
    void resolveStop(const std::optional<QString>& value);
    std::optional<QString> currentTranscript() const;
    void startRecognitionTask();
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                std::optional<DiagnosticsMetadata> metadata = std::nullopt);

    // Recognition reports, each for the task it came from.
    void onHypothesis(quint64 task, const QString& text);
    void onFinalResult(quint64 task, const QString& text);
    void onTaskFinished(quint64 task, bool successfully);

    Clock& m_clock;
    SpeechRecognitionEngine& m_engine;
    AudioCapture& m_capture;
    const AudioDeviceInfo& m_devices;
    PlumoraDiagnosticsStore* m_diagnostics;

    std::unique_ptr<AudioCaptureStream> m_audioEngine;
    std::shared_ptr<SpeechAudioBufferRequest> m_request;
    std::unique_ptr<SpeechRecognitionTask> m_task;
    // Numbers the tasks, so that reports of a task dropped or replaced change nothing.
    quint64 m_taskSerial = 0;
    std::unique_ptr<LocaleSpeechRecognizer> m_recognizer;
    // The user's locale the recognizer was chosen for, which may not be its own.
    QString m_recognizerChosenFor;
    bool m_hasTapInstalled = false;
    QString m_finalTranscript;
    QString m_previewTranscript;
    using StopFanout = AsyncResultFanout<std::optional<QString>>;
    std::shared_ptr<StopFanout> m_stopResultFanout = std::make_shared<StopFanout>();
    std::optional<QUuid> m_activeStopRequestID;
    TaskHandle m_stopFallbackTask;
    PartialHandler m_onPartial;
    LevelHandler m_onAudioLevel;
    SessionEndedHandler m_onSessionEnded;
    bool m_shouldRefreshLocaleAfterActiveSession = false;
    // The sessions of the program's one recognizer, numbered from 1.
    quint64 m_diagSessionCounter = 0;
    quint64 m_diagSessionID = 0;
    std::shared_ptr<VoiceDiagnosticsBox> m_diagBox;
};

} // namespace plumora
