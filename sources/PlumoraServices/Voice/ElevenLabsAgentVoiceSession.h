#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"
#include "PlumoraServices/Voice/ElevenLabsAgentMessages.h"
#include "PlumoraServices/Voice/VoiceConversationAudio.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <optional>
#include <set>

class QNetworkAccessManager;
class QNetworkReply;
class QWebSocket;

namespace plumora {

class PlumoraDiagnosticsStore;

// One spoken conversation with the voice agent over a WebSocket: the initiation, the
// microphone streamed (held back in a pre-roll of at most 25,600 bytes until the agent is
// ready), the agent's speech played with its timed words, transcripts, tool calls, pings and
// interruptions, and a clean end. Everything it reports is a signal delivered as its own
// queued call, so a receiver may stop the session from inside one. Main thread.
class ElevenLabsAgentVoiceSession : public QObject, public VoiceConversationAudioSink
{
    Q_OBJECT

public:
    struct Status
    {
        enum class Kind { idle, connecting, listening, ended, failed };
        Kind kind = Kind::idle;
        // ended: the reason given to stop, if any; failed: the step and the error.
        std::optional<QString> text;

        static Status ended(std::optional<QString> reason) { return {Kind::ended, std::move(reason)}; }
        static Status failed(QString error) { return {Kind::failed, std::move(error)}; }
        bool operator==(const Status&) const = default;
    };

    // How long the start took before the session existed.
    struct ConnectTiming
    {
        QDateTime tapAt;
        qint64 descriptorMs = 0;
        QString descriptorSource;
    };

    // The address is the signed one handed in; or, without it, one the vendor signs for
    // `agentID` when there is a key; or else the agent's public address on the vendor's host.
    struct Configuration
    {
        // A ready signed address (the backend's descriptor); it must be wss, or ws to this machine.
        QUrl signedURL;
        // A configured agent, used only without a signed address. The key is a secret: it goes
        // in the signing request's header and nowhere else.
        QString agentID;
        QString apiKey;
        // The vendor's API host: https, or http to this machine.
        QUrl vendorBaseURL;
        std::optional<ConnectTiming> connectTiming;
        std::optional<ElevenLabsConversationOverrides> overrides;
    };

    static constexpr qsizetype preRollLimitBytes = 25600;
    static constexpr std::chrono::seconds signedURLRequestTimeout{15};
    static constexpr quint64 maxIncomingMessageBytes = 8 * 1024 * 1024;
    static constexpr float speechLevel = 0.35f;
    static constexpr int defaultSampleRate = 16000;
    // The agent's turn is over this long after its last audio should have finished.
    static constexpr Duration turnEndGrace = std::chrono::milliseconds(250);

    // `diagnostics` may be null. The audio outlives the session.
    struct Parts
    {
        Configuration configuration;
        VoiceConversationAudio& audio;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ElevenLabsAgentVoiceSession(Parts parts, QObject* parent = nullptr);
    ~ElevenLabsAgentVoiceSession() override;

    // Opens the conversation; progress and failure arrive only as statusChanged. Once.
    void start();
    // Ends it; only the first call acts, at any point (a start under way included).
    void stop(std::optional<QString> reason);
    void sendContextualUpdate(const QString& text);
    // A tool call's outcome (toolCallRequested); `resultJSON` is the tool's record as JSON text.
    void completeToolCall(const QString& toolCallID, const QString& resultJSON, bool isError);

    void enqueueAudioChunk(const QByteArray& pcm, float level) override;
    void microphoneLevel(float level) override;
    void audioRebuilt() override;
    void audioFailed(const QString& reason) override;

    bool isStopped() const { return m_stopped; }
    qsizetype preRollBytes() const { return m_preRollBytes; }
    int playbackSampleRate() const { return m_playbackSampleRate; }
    // When everything scheduled so far will have sounded.
    const QDateTime& playbackEnd() const { return m_nextPlaybackEnd; }

    // The agent's public address on the vendor's host (wss for https, ws for http); empty when
    // none can be formed.
    static QUrl publicAgentAddress(const QUrl& vendorBaseURL, const QString& agentID);

    // Milliseconds from `from` to `to`, rounded half away from zero, as text.
    static QString millisecondsBetween(const QDateTime& from, const QDateTime& to);

Q_SIGNALS:
    void statusChanged(const ElevenLabsAgentVoiceSession::Status& status);
    // Text as received, whose it is, and one running index over both speakers from 0.
    void transcript(const QString& text, bool isAgent, int turnIndex);
    // The timed words of agent speech, their times counted from `startsAt`.
    void agentAudio(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt);
    void micLevel(float level);
    void toolActivityChanged(bool inFlight);
    void agentTurnEnded();
    // The agent asks for a tool; each call ID comes once. Answer with completeToolCall.
    void toolCallRequested(const QString& toolCallID, const QString& toolName,
                           const QByteArray& parametersJSON, bool expectsResponse);

private:
    void post(std::function<void()> emitter);
    void record(PlumoraDiagnosticsLogLevel level, const char* message,
                std::optional<DiagnosticsMetadata> metadata = std::nullopt);
    bool sendJSON(const Json& message, QString* error);
    void fetchSignedURL();
    void signedURLFetched(QNetworkReply* reply);
    void failAddress(const QString& description);
    void open(const QUrl& address);
    void opened();
    void closedByPeer();
    void handleFrame(const QByteArray& frame);
    void handleMetadata(const ElevenLabsAgentMessage& message);
    void handleAudio(const ElevenLabsAgentMessage& message);
    void handleTranscript(const QString& text, bool isAgent);
    void handleInterruption();
    void handleToolCall(const ElevenLabsAgentMessage& message);
    void flushPreRoll();
    std::optional<QDateTime> schedulePlayback(const QByteArray& pcm);
    void endTurnIfStillCurrent(const QDateTime& expectedEnd);
    DiagnosticsMetadata connectStageMetadata(const QString& source) const;
    DiagnosticsMetadata turnLatencyMetadata(const QDateTime& now) const;

    const Configuration m_configuration;
    VoiceConversationAudio& m_audio;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    QWebSocket* m_socket = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_signedURLReply = nullptr;
    bool m_started = false;
    bool m_stopped = false;
    bool m_audioRunning = false;
    bool m_serverReady = false;
    std::deque<QByteArray> m_preRoll;
    qsizetype m_preRollBytes = 0;
    std::optional<QDateTime> m_startedAt;
    std::optional<QDateTime> m_wsOpenAt;
    std::optional<QDateTime> m_metadataAt;
    std::set<QString> m_handledToolCallIDs;
    std::set<QString> m_awaitedToolCallIDs;
    int m_nextTranscriptIndex = 0;
    std::optional<QDateTime> m_lastSpeechActivityAt;
    std::optional<QDateTime> m_lastUserTranscriptAt;
    std::optional<QDateTime> m_lastAgentResponseAt;
    bool m_agentTurnAudioActive = false;
    int m_turnLatencyIndex = 0;
    int m_playbackSampleRate = defaultSampleRate;
    QDateTime m_nextPlaybackEnd;
    ClockTimer m_turnEndWatch;
};

} // namespace plumora
