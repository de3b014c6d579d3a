#include "PlumoraServices/Voice/ElevenLabsAgentVoiceSession.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonParsing.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QWebSocket>

#include <cmath>

namespace plumora {

namespace {

const QString sessionCategory = QStringLiteral("voice");

QString closeReasonText(const QWebSocket& socket)
{
    return ElevenLabsAgentWire::withoutAddressQueries(socket.closeReason());
}

} // namespace

ElevenLabsAgentVoiceSession::ElevenLabsAgentVoiceSession(Parts parts, QObject* parent)
    : QObject(parent), m_configuration(std::move(parts.configuration)), m_audio(parts.audio),
      m_clock(parts.clock), m_diagnostics(parts.diagnostics), m_nextPlaybackEnd(parts.clock.now()),
      m_turnEndWatch(parts.clock)
{
}

ElevenLabsAgentVoiceSession::~ElevenLabsAgentVoiceSession()
{
    if (m_audioRunning)
        m_audio.stop();
    if (m_signedURLReply) {
        m_signedURLReply->disconnect(this);
        m_signedURLReply->abort();
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QUrl ElevenLabsAgentVoiceSession::publicAgentAddress(const QUrl& vendorBaseURL, const QString& agentID)
{
    if (agentID.isEmpty() || !vendorBaseURL.isValid() || vendorBaseURL.host().isEmpty())
        return {};
    QUrl address = vendorBaseURL;
    if (vendorBaseURL.scheme() == QLatin1String("https"))
        address.setScheme(QStringLiteral("wss"));
    else if (vendorBaseURL.scheme() == QLatin1String("http"))
        address.setScheme(QStringLiteral("ws"));
    else
        return {};
    address.setPath(QStringLiteral("/v1/convai/conversation"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("agent_id"), agentID);
    address.setQuery(query);
    address.setFragment(QString());
    return address;
}

QString ElevenLabsAgentVoiceSession::millisecondsBetween(const QDateTime& from, const QDateTime& to)
{
    return QString::number(from.msecsTo(to));
}

void ElevenLabsAgentVoiceSession::post(std::function<void()> emitter)
{
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

void ElevenLabsAgentVoiceSession::record(PlumoraDiagnosticsLogLevel level, const char* message,
                                         std::optional<DiagnosticsMetadata> metadata)
{
    if (m_diagnostics)
        m_diagnostics->record(level, sessionCategory, QString::fromLatin1(message), metadata);
}

bool ElevenLabsAgentVoiceSession::sendJSON(const Json& message, QString* error)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        if (error)
            *error = QStringLiteral("WebSocket not connected");
        return false;
    }
    const QString text = QString::fromStdString(message.dump());
    if (m_socket->sendTextMessage(text) != text.toUtf8().size()) {
        if (error)
            *error = ElevenLabsAgentWire::withoutAddressQueries(m_socket->errorString());
        return false;
    }
    return true;
}

void ElevenLabsAgentVoiceSession::start()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    m_startedAt = m_clock.now();
    m_nextPlaybackEnd = *m_startedAt;
    post([this] { Q_EMIT statusChanged({Status::Kind::connecting, std::nullopt}); });
    if (!m_configuration.signedURL.isEmpty())
        open(m_configuration.signedURL);
    else if (!m_configuration.apiKey.isEmpty())
        fetchSignedURL();
    else
        open(publicAgentAddress(m_configuration.vendorBaseURL, m_configuration.agentID));
}

void ElevenLabsAgentVoiceSession::failAddress(const QString& description)
{
    record(PlumoraDiagnosticsLogLevel::error, "ws_url_resolution_failed");
    const QString text = QStringLiteral("ws_url: ") + ElevenLabsAgentWire::withoutAddressQueries(description);
    post([this, text] { Q_EMIT statusChanged(Status::failed(text)); });
}

void ElevenLabsAgentVoiceSession::fetchSignedURL()
{
    QUrl address = m_configuration.vendorBaseURL;
    address.setPath(QStringLiteral("/v1/convai/conversation/get-signed-url"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("agent_id"), m_configuration.agentID);
    address.setQuery(query);
    // The key travels in a header: never to a host that could read it in transit.
    if (m_configuration.agentID.isEmpty() || !ElevenLabsAgentWire::isAllowedVendorAddress(address)) {
        failAddress(QStringLiteral("Signed URL was not parseable"));
        return;
    }
    QNetworkRequest request(address);
    request.setRawHeader("xi-api-key", m_configuration.apiKey.toUtf8());
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(signedURLRequestTimeout).count()));
    m_network = new QNetworkAccessManager(this);
    m_signedURLReply = m_network->get(request);
    connect(m_signedURLReply, &QNetworkReply::finished, this,
            [this, reply = m_signedURLReply] { signedURLFetched(reply); });
}

void ElevenLabsAgentVoiceSession::signedURLFetched(QNetworkReply* reply)
{
    reply->deleteLater();
    m_signedURLReply = nullptr;
    if (m_stopped)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No HTTP answer at all: a time-out, a refused or dropped connection.
        failAddress(reply->error() == QNetworkReply::NoError
                        ? QStringLiteral("Signed URL request failed (-1)")
                        : reply->errorString());
        return;
    }
    if (status.toInt() != 200) {
        failAddress(QStringLiteral("Signed URL request failed (%1)").arg(status.toInt()));
        return;
    }
    const Json body = parseJsonOrDiscarded(reply->readAll());
    const auto signedURL = body.is_object() ? body.find("signed_url") : body.end();
    if (!body.is_object() || signedURL == body.end() || !signedURL->is_string()) {
        failAddress(QStringLiteral("The signed URL reply could not be read"));
        return;
    }
    open(QUrl(QString::fromStdString(signedURL->get<std::string>())));
}

void ElevenLabsAgentVoiceSession::open(const QUrl& address)
{
    if (!ElevenLabsAgentWire::isAllowedAgentAddress(address)) {
        failAddress(QStringLiteral("Signed URL was not parseable"));
        return;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // An agent's frame is a chunk of speech, far below this; a larger one would only fill memory.
    m_socket->setMaxAllowedIncomingMessageSize(maxIncomingMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(maxIncomingMessageBytes);
    connect(m_socket, &QWebSocket::connected, this, &ElevenLabsAgentVoiceSession::opened);
    connect(m_socket, &QWebSocket::disconnected, this, &ElevenLabsAgentVoiceSession::closedByPeer);
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { handleFrame(text.toUtf8()); });
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& bytes) {
        // A data frame counts only when it is UTF-8 text.
        if (QString::fromUtf8(bytes).toUtf8() == bytes)
            handleFrame(bytes);
    });
    m_socket->open(address);
}

void ElevenLabsAgentVoiceSession::opened()
{
    if (m_stopped)
        return;
    QString error;
    if (!sendJSON(ElevenLabsAgentWire::conversationInitiation(m_configuration.overrides), &error)) {
        record(PlumoraDiagnosticsLogLevel::error, "conversation_init_send_failed");
        post([this, error] { Q_EMIT statusChanged(Status::failed(QStringLiteral("init_send: ") + error)); });
        stop(QStringLiteral("init_send_failed"));
        return;
    }
    m_wsOpenAt = m_clock.now();
    try {
        m_audio.start(*this);
        m_audioRunning = true;
    } catch (const std::exception& failure) {
        record(PlumoraDiagnosticsLogLevel::error, "audio_engine_setup_failed");
        const QString text = QString::fromStdString(failure.what());
        post([this, text] { Q_EMIT statusChanged(Status::failed(QStringLiteral("audio_setup: ") + text)); });
        stop(QStringLiteral("audio_setup_failed"));
    }
}

void ElevenLabsAgentVoiceSession::closedByPeer()
{
    if (m_stopped || !m_socket)
        return;
    if (!m_wsOpenAt) {
        // The socket never took the initiation: the handshake failed or the peer went at once.
        record(PlumoraDiagnosticsLogLevel::error, "conversation_init_send_failed");
        const QString error = ElevenLabsAgentWire::withoutAddressQueries(m_socket->errorString());
        post([this, error] { Q_EMIT statusChanged(Status::failed(QStringLiteral("init_send: ") + error)); });
        stop(QStringLiteral("init_send_failed"));
        return;
    }
    const int code = int(m_socket->closeCode());
    const QString reason = closeReasonText(*m_socket);
    record(PlumoraDiagnosticsLogLevel::error, "websocket_receive_failed",
           DiagnosticsMetadata{{QStringLiteral("close_code"), QString::number(code)},
                               {QStringLiteral("reason"), reason}});
    stop(QStringLiteral("receive: the connection closed (%1)").arg(code));
}

void ElevenLabsAgentVoiceSession::stop(std::optional<QString> reason)
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_turnEndWatch.stop();
    if (m_signedURLReply) {
        m_signedURLReply->disconnect(this);
        m_signedURLReply->abort();
        m_signedURLReply->deleteLater();
        m_signedURLReply = nullptr;
    }
    if (m_socket) {
        m_socket->disconnect(this);
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        else
            m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_audioRunning) {
        m_audioRunning = false;
        m_audio.stop();
    }
    post([this, reason] { Q_EMIT statusChanged(Status::ended(reason)); });
}

void ElevenLabsAgentVoiceSession::audioFailed(const QString& reason)
{
    stop(reason);
}

void ElevenLabsAgentVoiceSession::microphoneLevel(float level)
{
    if (!m_stopped)
        post([this, level] { Q_EMIT micLevel(level); });
}

void ElevenLabsAgentVoiceSession::audioRebuilt()
{
    // The queued agent audio went with the old graph: the turn it belonged to is over.
    if (m_stopped)
        return;
    m_turnEndWatch.stop();
    m_nextPlaybackEnd = m_clock.now();
    m_agentTurnAudioActive = false;
    m_lastUserTranscriptAt.reset();
    m_lastAgentResponseAt.reset();
    post([this] { Q_EMIT agentTurnEnded(); });
}

void ElevenLabsAgentVoiceSession::sendContextualUpdate(const QString& text)
{
    if (m_stopped)
        return;
    if (!sendJSON(ElevenLabsAgentWire::contextualUpdate(text), nullptr))
        record(PlumoraDiagnosticsLogLevel::warning, "contextual_update_send_failed");
}

void ElevenLabsAgentVoiceSession::enqueueAudioChunk(const QByteArray& pcm, float level)
{
    if (m_stopped || !m_socket)
        return;
    if (level >= speechLevel)
        m_lastSpeechActivityAt = m_clock.now();
    post([this, level] { Q_EMIT micLevel(level); });
    if (m_serverReady) {
        QString error;
        if (!sendJSON(ElevenLabsAgentWire::userAudioChunk(pcm), &error)) {
            record(PlumoraDiagnosticsLogLevel::error, "audio_chunk_send_failed");
            stop(QStringLiteral("send_failed: ") + error);
        }
        return;
    }
    m_preRoll.push_back(pcm);
    m_preRollBytes += pcm.size();
    while (m_preRollBytes > preRollLimitBytes && !m_preRoll.empty()) {
        m_preRollBytes -= m_preRoll.front().size();
        m_preRoll.pop_front();
    }
}

void ElevenLabsAgentVoiceSession::flushPreRoll()
{
    if (m_serverReady)
        return;
    while (!m_preRoll.empty()) {
        if (m_stopped) {
            m_serverReady = true;
            return;
        }
        const QByteArray chunk = std::move(m_preRoll.front());
        m_preRoll.pop_front();
        m_preRollBytes -= chunk.size();
        QString error;
        if (!sendJSON(ElevenLabsAgentWire::userAudioChunk(chunk), &error)) {
            record(PlumoraDiagnosticsLogLevel::error, "audio_chunk_send_failed");
            stop(QStringLiteral("send_failed: ") + error);
            return;
        }
    }
    m_serverReady = true;
    record(PlumoraDiagnosticsLogLevel::info, "realtime_voice_vad_ready",
           connectStageMetadata(QStringLiteral("preroll_flush")));
    post([this] { Q_EMIT statusChanged({Status::Kind::listening, std::nullopt}); });
}

DiagnosticsMetadata ElevenLabsAgentVoiceSession::connectStageMetadata(const QString& source) const
{
    const QDateTime now = m_clock.now();
    DiagnosticsMetadata metadata{{QStringLiteral("source"), source}};
    if (m_metadataAt)
        metadata[QStringLiteral("ms_after_metadata")] = millisecondsBetween(*m_metadataAt, now);
    if (m_startedAt && m_wsOpenAt)
        metadata[QStringLiteral("ms_ws_open")] = millisecondsBetween(*m_startedAt, *m_wsOpenAt);
    if (m_startedAt && m_wsOpenAt && m_metadataAt)
        metadata[QStringLiteral("ms_to_metadata")] = millisecondsBetween(*m_wsOpenAt, *m_metadataAt);
    if (const auto& timing = m_configuration.connectTiming) {
        if (m_startedAt) {
            metadata[QStringLiteral("ms_tap_to_start")] = millisecondsBetween(timing->tapAt, *m_startedAt);
            metadata[QStringLiteral("ms_total")] = millisecondsBetween(timing->tapAt, now);
        }
        metadata[QStringLiteral("ms_descriptor")] = QString::number(timing->descriptorMs);
        metadata[QStringLiteral("descriptor_source")] = timing->descriptorSource;
    }
    return metadata;
}

DiagnosticsMetadata ElevenLabsAgentVoiceSession::turnLatencyMetadata(const QDateTime& now) const
{
    DiagnosticsMetadata metadata{{QStringLiteral("turn"), QString::number(m_turnLatencyIndex)}};
    const auto add = [&metadata](const char* key, const std::optional<QDateTime>& from,
                                 const std::optional<QDateTime>& to) {
        if (from && to && from->msecsTo(*to) >= 0)
            metadata[QString::fromLatin1(key)] = millisecondsBetween(*from, *to);
    };
    const std::optional<QDateTime> at = now;
    add("ms_silence_to_first_audio", m_lastSpeechActivityAt, at);
    add("ms_silence_to_transcript", m_lastSpeechActivityAt, m_lastUserTranscriptAt);
    add("ms_silence_to_response", m_lastSpeechActivityAt, m_lastAgentResponseAt);
    add("ms_transcript_to_first_audio", m_lastUserTranscriptAt, at);
    add("ms_response_to_first_audio", m_lastAgentResponseAt, at);
    return metadata;
}

void ElevenLabsAgentVoiceSession::handleFrame(const QByteArray& frame)
{
    if (m_stopped)
        return;
    const ElevenLabsAgentMessage message = ElevenLabsAgentWire::read(frame);
    using Kind = ElevenLabsAgentMessage::Kind;
    switch (message.kind) {
    case Kind::unparseable:
        record(PlumoraDiagnosticsLogLevel::warning, "message_parse_failed");
        return;
    case Kind::ignored:
        return;
    case Kind::metadata:
        handleMetadata(message);
        return;
    case Kind::audio:
        handleAudio(message);
        return;
    case Kind::userTranscript:
        m_lastUserTranscriptAt = m_clock.now();
        handleTranscript(message.text, false);
        return;
    case Kind::agentResponse:
        m_lastAgentResponseAt = m_clock.now();
        handleTranscript(message.text, true);
        return;
    case Kind::interruption:
        handleInterruption();
        return;
    case Kind::ping:
        // A lost pong is not worth ending the conversation for.
        sendJSON(ElevenLabsAgentWire::pong(message.eventID), nullptr);
        return;
    case Kind::toolCall:
        handleToolCall(message);
        return;
    case Kind::conversationEnd:
        stop(QStringLiteral("agent_end"));
        return;
    }
}

void ElevenLabsAgentVoiceSession::handleMetadata(const ElevenLabsAgentMessage& message)
{
    if (m_metadataAt)
        return;
    if (message.outputFormat) {
        const std::optional<int> rate = ElevenLabsAgentWire::pcmSampleRate(*message.outputFormat);
        if (!rate) {
            record(PlumoraDiagnosticsLogLevel::warning, "agent_output_format_unsupported",
                   DiagnosticsMetadata{{QStringLiteral("reason"), *message.outputFormat}});
        } else if (*rate != m_playbackSampleRate) {
            m_playbackSampleRate = *rate;
            record(PlumoraDiagnosticsLogLevel::info, "agent_output_format_applied",
                   DiagnosticsMetadata{{QStringLiteral("sample_rate"), QString::number(*rate)}});
        }
    }
    m_metadataAt = m_clock.now();
    flushPreRoll();
}

std::optional<QDateTime> ElevenLabsAgentVoiceSession::schedulePlayback(const QByteArray& pcm)
{
    if (!m_audioRunning || pcm.size() < 2)
        return std::nullopt;
    const qsizetype frames = pcm.size() / 2;
    if (!m_audio.play(pcm.left(frames * 2), m_playbackSampleRate))
        return std::nullopt;
    const QDateTime now = m_clock.now();
    const QDateTime start = m_nextPlaybackEnd >= now ? m_nextPlaybackEnd : now;
    const QDateTime end = start.addMSecs(std::llround(double(frames) * 1000.0 / m_playbackSampleRate));
    m_nextPlaybackEnd = end;
    const Duration wait = seconds(secondsBetween(now, end)) + turnEndGrace;
    m_turnEndWatch.start(wait, [this, end] { endTurnIfStillCurrent(end); });
    post([this] { Q_EMIT micLevel(0.0f); });
    return start;
}

void ElevenLabsAgentVoiceSession::handleAudio(const ElevenLabsAgentMessage& message)
{
    const bool turnWasSounding = m_agentTurnAudioActive;
    const QDateTime now = m_clock.now();
    if (const std::optional<QDateTime> start = schedulePlayback(message.pcm); start && message.alignment) {
        const CompanionTimedTextAlignment alignment = *message.alignment;
        const QDateTime startsAt = *start;
        post([this, alignment, startsAt] { Q_EMIT agentAudio(alignment, startsAt); });
    }
    if (turnWasSounding)
        return;
    m_agentTurnAudioActive = true;
    ++m_turnLatencyIndex;
    record(PlumoraDiagnosticsLogLevel::info, "realtime_voice_turn_latency", turnLatencyMetadata(now));
    m_lastUserTranscriptAt.reset();
    m_lastAgentResponseAt.reset();
}

void ElevenLabsAgentVoiceSession::handleTranscript(const QString& text, bool isAgent)
{
    if (text.trimmed().isEmpty())
        return;
    const int index = m_nextTranscriptIndex++;
    post([this, text, isAgent, index] { Q_EMIT transcript(text, isAgent, index); });
}

void ElevenLabsAgentVoiceSession::endTurnIfStillCurrent(const QDateTime& expectedEnd)
{
    if (m_stopped || m_nextPlaybackEnd != expectedEnd)
        return;
    m_agentTurnAudioActive = false;
    m_lastUserTranscriptAt.reset();
    m_lastAgentResponseAt.reset();
    post([this] { Q_EMIT agentTurnEnded(); });
}

void ElevenLabsAgentVoiceSession::handleInterruption()
{
    if (m_audioRunning)
        m_audio.cutPlayback();
    m_nextPlaybackEnd = m_clock.now();
    m_turnEndWatch.stop();
    m_agentTurnAudioActive = false;
    m_lastUserTranscriptAt.reset();
    m_lastAgentResponseAt.reset();
    post([this] { Q_EMIT agentTurnEnded(); });
}

void ElevenLabsAgentVoiceSession::handleToolCall(const ElevenLabsAgentMessage& message)
{
    if (!m_handledToolCallIDs.insert(message.toolCallID).second)
        return;
    if (message.expectsResponse) {
        m_awaitedToolCallIDs.insert(message.toolCallID);
        post([this] { Q_EMIT toolActivityChanged(true); });
    }
    const ElevenLabsAgentMessage call = message;
    post([this, call] {
        Q_EMIT toolCallRequested(call.toolCallID, call.toolName, call.parametersJSON, call.expectsResponse);
    });
}

void ElevenLabsAgentVoiceSession::completeToolCall(const QString& toolCallID, const QString& resultJSON,
                                                   bool isError)
{
    // Only an answer the agent waits for goes out, and only once.
    if (m_awaitedToolCallIDs.erase(toolCallID) == 0)
        return;
    post([this] { Q_EMIT toolActivityChanged(false); });
    if (m_stopped ||
        !sendJSON(ElevenLabsAgentWire::clientToolResult(toolCallID, resultJSON, isError), nullptr))
        record(PlumoraDiagnosticsLogLevel::error, "tool_result_send_failed");
}

} // namespace plumora
