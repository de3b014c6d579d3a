#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraPlatformKit/Audio/EchoCancellerModule.h"
#include "PlumoraServices/Voice/VoiceConversationAudio.h"

#include <QObject>

#include <memory>

namespace plumora {

class AudioCapture;
class AudioCaptureStream;
class AudioOutput;
class AudioStreamQueue;
class Clock;
class PcmResampler;
class PlumoraDiagnosticsStore;

// A voice conversation's audio on the program's own devices. The microphone (AudioCapture) is
// converted to 16 kHz 16-bit mono, cleaned by the echo canceller and queued on the capture
// thread; the main thread takes the queue in order and hands it to the session. The agent's
// voice is one streamed voice in AudioOutput's mix, and that whole mix, as the device pulls it,
// is the canceller's playback reference at 16 kHz. A device change or a failed output builds
// everything again, once more 0.3 s later if that fails, and gives up after that. Main thread.
class VoiceConversationAudioGraph final : public QObject, public VoiceConversationAudio
{
    Q_OBJECT
public:
    static constexpr int agentSampleRate = 16000;
    static constexpr qint64 tapFrames = 1024;
    static constexpr Duration rebuildRetryDelay = std::chrono::milliseconds(300);

    // Everything must outlive the graph; `diagnostics` may be null.
    struct Parts
    {
        AudioCapture& capture;
        AudioOutput& output;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit VoiceConversationAudioGraph(Parts parts, QObject* parent = nullptr);
    ~VoiceConversationAudioGraph() override;

    void start(VoiceConversationAudioSink& sink) override;
    void stop() override;
    bool play(const QByteArray& pcm, int sampleRate) override;
    void cutPlayback() override;

    // The 0-to-1 level of 16-bit PCM: 0 up to an rms of 0.006, 1 from about 0.062.
    static float normalizedLevel(const QByteArray& pcm16);

    bool isRunning() const { return m_graph != nullptr; }

    struct CaptureChannel;

private:
    struct Graph;

    std::unique_ptr<Graph> build();
    void teardown();
    void configurationChanged();
    void rebuildAgain();
    void deliverCaptured(const std::shared_ptr<CaptureChannel>& channel);
    void record(PlumoraDiagnosticsLogLevel level, const char* message,
                std::optional<DiagnosticsMetadata> metadata = std::nullopt);

    AudioCapture& m_capture;
    AudioOutput& m_output;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    VoiceConversationAudioSink* m_sink = nullptr;
    std::unique_ptr<Graph> m_graph;
    ClockTimer m_retry;
    // Loaded when the first graph is built; without it the conversation has no echo canceller.
    EchoCancellerModule m_echoModule{EchoCancellerModule::defaultPath()};
};

} // namespace plumora
