#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentConversation.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionRequest.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentReply.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QRegularExpression>
#include <QWebSocket>

#include <cmath>

namespace plumora {

namespace {

// What the agent is when the client's initiation names no prompt.
const char* const defaultPrompt =
    "You are a friendly companion who lives on the user's desktop and talks with them by voice. "
    "Answer in one or two short spoken sentences, without lists or markup.";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

const Json* memberOf(const Json& object, const char* name)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// The timings as the vendor's agent sends them: one entry per character, in whole milliseconds.
Json voiceAlignmentJson(const LocalCharacterTimings& timings)
{
    Json chars = Json::array();
    Json starts = Json::array();
    Json durations = Json::array();
    for (std::size_t index = 0; index < timings.characters.size(); ++index) {
        const auto start = std::llround(timings.startSeconds[index] * 1000.0);
        const auto end = std::llround(timings.endSeconds[index] * 1000.0);
        chars.push_back(utf8(timings.characters[index]));
        starts.push_back(start);
        durations.push_back(std::max<long long>(0, end - start));
    }
    return Json{{"chars", std::move(chars)},
                {"char_start_times_ms", std::move(starts)},
                {"char_durations_ms", std::move(durations)}};
}

} // namespace

LocalVoiceAgentConversation::LocalVoiceAgentConversation(std::unique_ptr<QWebSocket> socket,
                                                         LocalVoiceAgentTokenRow caller,
                                                         LocalVoiceAgentEngines engines, QObject* parent)
    : QObject(parent), m_socket(std::move(socket)), m_caller(std::move(caller)), m_engines(engines)
{
    m_socket->setMaxAllowedIncomingMessageSize(maxFrameBytes);
    m_socket->setMaxAllowedIncomingFrameSize(maxFrameBytes);
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &LocalVoiceAgentConversation::received);
    connect(m_socket.get(), &QWebSocket::disconnected, this, &LocalVoiceAgentConversation::finished);
}

LocalVoiceAgentConversation::~LocalVoiceAgentConversation()
{
    m_socket->disconnect(this);
    for (const std::unique_ptr<SpeechRecognitionTask>& recognition : m_recognitions)
        recognition->cancel();
}

void LocalVoiceAgentConversation::goAway()
{
    dropReply();
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("the backend stopped"));
}

std::vector<QString> LocalVoiceAgentConversation::spokenParts(const QString& text)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?…])\\s+"));
    std::vector<QString> parts;
    for (QString sentence : text.split(sentenceEnd, Qt::SkipEmptyParts)) {
        sentence = sentence.trimmed();
        while (sentence.size() > longestSpokenPart) {
            qsizetype cut = sentence.lastIndexOf(QLatin1Char(' '), longestSpokenPart);
            if (cut <= 0)
                cut = longestSpokenPart;
            parts.push_back(sentence.left(cut).trimmed());
            sentence = sentence.mid(cut).trimmed();
        }
        if (!sentence.isEmpty())
            parts.push_back(sentence);
    }
    return parts;
}

QString LocalVoiceAgentConversation::withVariables(QString prompt, const Json& variables)
{
    if (!variables.is_object())
        return prompt;
    for (auto entry = variables.begin(); entry != variables.end(); ++entry) {
        if (!entry->is_string())
            continue;
        const QString name = QString::fromStdString(entry.key());
        prompt.replace(QStringLiteral("{{%1}}").arg(name), QString::fromStdString(entry->get<std::string>()));
    }
    return prompt;
}

void LocalVoiceAgentConversation::send(const Json& message)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(QString::fromStdString(message.dump()));
}

void LocalVoiceAgentConversation::received(const QString& text)
{
    const Json message = parseJsonOrDiscarded(text.toUtf8());
    if (!message.is_object())
        return;
    if (const Json* chunk = memberOf(message, "user_audio_chunk"); chunk && chunk->is_string()) {
        const auto pcm = QByteArray::fromBase64Encoding(QByteArray::fromStdString(chunk->get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        if (pcm && m_initiated)
            hear(*pcm);
        return;
    }
    const Json* type = memberOf(message, "type");
    if (!type || !type->is_string())
        return;
    if (*type == "conversation_initiation_client_data" && !m_initiated)
        initiate(message);
    else if (*type == "contextual_update")
        noteContext(message);
    // Pongs and tool results need nothing: this agent offers no tools.
}

void LocalVoiceAgentConversation::noteContext(const Json& message)
{
    const Json* text = memberOf(message, "text");
    if (!text || !text->is_string())
        return;
    QString update = QString::fromStdString(text->get<std::string>()).trimmed();
    if (update.size() > longestContextUpdate) {
        update.truncate(longestContextUpdate);
        // Never half a character.
        if (update.back().isHighSurrogate())
            update.chop(1);
    }
    if (update.isEmpty())
        return;
    m_contextUpdates.push_back(update);
    if (m_contextUpdates.size() > contextUpdatesKept)
        m_contextUpdates.pop_front();
}

QString LocalVoiceAgentConversation::systemPrompt() const
{
    QString prompt = m_prompt;
    for (const QString& update : m_contextUpdates)
        prompt += QStringLiteral("\n\n") + update;
    return prompt;
}

void LocalVoiceAgentConversation::initiate(const Json& message)
{
    m_initiated = true;
    QString prompt = QString::fromLatin1(defaultPrompt);
    if (const Json* config = memberOf(message, "conversation_config_override")) {
        const Json* agent = memberOf(*config, "agent");
        const Json* promptObject = agent ? memberOf(*agent, "prompt") : nullptr;
        const Json* text = promptObject ? memberOf(*promptObject, "prompt") : nullptr;
        if (text && text->is_string() &&
            !QString::fromStdString(text->get<std::string>()).trimmed().isEmpty())
            prompt = QString::fromStdString(text->get<std::string>());
    }
    if (const Json* variables = memberOf(message, "dynamic_variables"))
        prompt = withVariables(prompt, *variables);
    m_prompt = prompt;
    send(Json{{"type", "conversation_initiation_metadata"},
              {"conversation_initiation_metadata_event",
               {{"conversation_id", utf8(QStringLiteral("local-") + m_caller.companionId)},
                {"agent_output_audio_format", "pcm_22050"},
                {"user_input_audio_format", "pcm_16000"}}}});
}

void LocalVoiceAgentConversation::hear(const QByteArray& pcm)
{
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    for (const LocalUtteranceDetector::Piece& piece : m_detector.feed(samples, std::size_t(pcm.size()) / 2)) {
        if (piece.starts) {
            interrupt();
            startRecognizing();
        }
        if (m_hearing && !piece.samples.empty()) {
            std::vector<float> audio(piece.samples.size());
            for (std::size_t index = 0; index < piece.samples.size(); ++index)
                audio[index] = float(piece.samples[index]) / 32768.0f;
            m_hearing->append(AudioSampleBlock{audio.data(), qint64(audio.size()), 1,
                                               double(LocalUtteranceDetector::sampleRate)});
        }
        if (piece.ends && m_hearingTask) {
            m_hearingTask->finish();
            m_hearing.reset();
            m_hearingTask = nullptr;
        }
    }
}

void LocalVoiceAgentConversation::interrupt()
{
    const bool stillSpeaking = m_speakingUntil.isValid() && m_engines.clock.now() < m_speakingUntil;
    if (!m_reply && !stillSpeaking)
        return;
    dropReply();
    m_speakingUntil = QDateTime();
    send(Json{{"type", "interruption"}, {"interruption_event", {{"event_id", m_eventID}}}});
}

void LocalVoiceAgentConversation::startRecognizing()
{
    SpeechRecognitionRequestOptions options;
    options.shouldReportPartialResults = false;
    options.requiresOnDeviceRecognition = true;
    m_hearing = m_engines.recognizer.makeRequest(options);
    std::unique_ptr<SpeechRecognitionTask> task = m_engines.recognizer.startTask(m_hearing);
    SpeechRecognitionTask* raw = task.get();
    m_hearingTask = raw;
    m_recognitions.push_back(std::move(task));
    auto text = std::make_shared<QString>();
    connect(raw, &SpeechRecognitionTask::recognizedFinal, this,
            [text](const QString& final) { *text = final; });
    connect(raw, &SpeechRecognitionTask::finished, this, [this, raw, text](bool successfully) {
        if (m_hearingTask == raw) {
            m_hearing.reset();
            m_hearingTask = nullptr;
        }
        // The task is dropped once its report has returned.
        for (auto entry = m_recognitions.begin(); entry != m_recognitions.end(); ++entry)
            if (entry->get() == raw) {
                entry->release()->deleteLater();
                m_recognitions.erase(entry);
                break;
            }
        const QString heard = successfully ? text->trimmed() : QString();
        if (!heard.isEmpty())
            recognized(heard);
    });
}

void LocalVoiceAgentConversation::dropReply()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    // It may be reporting: it goes once its report has returned.
    m_reply.release()->deleteLater();
}

void LocalVoiceAgentConversation::recognized(const QString& text)
{
    send(Json{{"type", "user_transcript"}, {"user_transcription_event", {{"user_transcript", utf8(text)}}}});
    // An answer to an earlier utterance still being made gives way to this one.
    dropReply();
    answer(text);
}

void LocalVoiceAgentConversation::answer(const QString& userText)
{
    Json messages = Json::array();
    for (const auto& [role, content] : m_history)
        messages.push_back({{"role", utf8(role)}, {"content", utf8(content)}});
    messages.push_back({{"role", "user"}, {"content", utf8(userText)}});
    Json request = localChatCompletionRequest(
        Json{{"system_prompt", utf8(systemPrompt())}, {"messages", messages}}, QString());
    request["max_tokens"] = replyTokens;

    m_reply = std::make_unique<LocalVoiceAgentReply>(m_engines, std::move(request));
    LocalVoiceAgentReply* reply = m_reply.get();
    connect(reply, &LocalVoiceAgentReply::spoken, this, &LocalVoiceAgentConversation::sendSpoken);
    connect(reply, &LocalVoiceAgentReply::answered, this, [this, userText](const QString& text) {
        m_history.emplace_back(QStringLiteral("user"), userText);
        m_history.emplace_back(QStringLiteral("assistant"), text);
        send(Json{{"type", "agent_response"}, {"agent_response_event", {{"agent_response", utf8(text)}}}});
    });
    connect(reply, &LocalVoiceAgentReply::finished, this, &LocalVoiceAgentConversation::dropReply);
    reply->start();
}

void LocalVoiceAgentConversation::sendSpoken(const LocalVoiceAgentSpokenPart& spoken)
{
    const QDateTime now = m_engines.clock.now();
    if (!m_speakingUntil.isValid() || m_speakingUntil < now)
        m_speakingUntil = now;
    m_speakingUntil = m_speakingUntil.addMSecs(std::llround(spoken.seconds * 1000.0));
    for (qsizetype offset = 0; offset < spoken.pcm.size(); offset += audioChunkBytes) {
        Json event{{"audio_base_64", spoken.pcm.mid(offset, audioChunkBytes).toBase64().toStdString()},
                   {"event_id", ++m_eventID}};
        // The timings count from the part's first sample, which this chunk carries.
        if (offset == 0)
            event["alignment"] = voiceAlignmentJson(spoken.timings);
        send(Json{{"type", "audio"}, {"audio_event", std::move(event)}});
    }
}

} // namespace plumora
