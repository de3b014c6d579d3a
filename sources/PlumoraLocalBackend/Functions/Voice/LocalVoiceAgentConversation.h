#pragma once

#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentTokens.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QWebSocket;

namespace plumora {

class Clock;
class LocalChatModel;
class LocalEspeakSynthesizer;
class LocalVoiceAgentReply;
struct LocalVoiceAgentSpokenPart;
class LocaleSpeechRecognizer;
class SpeechAudioBufferRequest;
class SpeechRecognitionTask;

// What the agent's conversations hear, think and speak with. The rest outlives them; the
// synthesizer is shared, since a sentence still being made when a conversation goes holds it.
struct LocalVoiceAgentEngines
{
    LocaleSpeechRecognizer& recognizer;
    LocalChatModel& chatModel;
    QNetworkAccessManager& network;
    Clock& clock;
    std::shared_ptr<const LocalEspeakSynthesizer> synthesizer;
};

// One spoken conversation with the voice agent on this machine, in the voice vendor's agent
// protocol: after the client's initiation it announces its formats; the microphone's audio is cut
// into utterances, each recognised as it is spoken and, once it ends, sent as a "user_transcript"; the chat
// model answers it (with the initiation's prompt and the conversation so far), streamed, and espeak-ng
// speaks each sentence as soon as it is made as "audio" with the characters' timings; the whole answer
// follows as an "agent_response" once the model has ended it, before the last sentence's audio. Speech
// while the agent talks or thinks is an "interruption": the answer and what of it is still unspoken are
// dropped. A "contextual_update" is kept after
// the prompt for the answers that follow, unanswered. It offers no tools. Main thread.
class LocalVoiceAgentConversation : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxFrameBytes = 64 * 1024;
    // espeak-ng's rate.
    static constexpr int outputSampleRate = 22050;
    // The audio of one "audio" frame: with its timings and the base64 it stays below the frame cap.
    static constexpr qsizetype audioChunkBytes = 16 * 1024;
    // A longer sentence is spoken in parts of at most this many characters.
    static constexpr qsizetype longestSpokenPart = 240;
    static constexpr int replyTokens = 200;
    // The context updates kept (the latest) and the UTF-16 units kept of each.
    static constexpr std::size_t contextUpdatesKept = 20;
    static constexpr qsizetype longestContextUpdate = 2000;

    LocalVoiceAgentConversation(std::unique_ptr<QWebSocket> socket, LocalVoiceAgentTokenRow caller,
                                LocalVoiceAgentEngines engines, QObject* parent = nullptr);
    ~LocalVoiceAgentConversation() override;

    // Closes the conversation as the backend goes (1001).
    void goAway();

    // The text spoken in parts: sentences, and a sentence longer than `longestSpokenPart` cut at
    // its last space before that.
    static std::vector<QString> spokenParts(const QString& text);
    // "{{name}}" in the prompt replaced by the variable's value.
    static QString withVariables(QString prompt, const Json& variables);

Q_SIGNALS:
    // The socket closed; the agent drops the conversation.
    void finished();

private:
    void received(const QString& text);
    void initiate(const Json& message);
    void noteContext(const Json& message);
    // The initiation's prompt with the context updates after it.
    QString systemPrompt() const;
    void hear(const QByteArray& pcm);
    // Recognition of the utterance that has just opened, heard block by block.
    void startRecognizing();
    void recognized(const QString& text);
    void interrupt();
    // Stops the answer being made, if any.
    void dropReply();
    void answer(const QString& userText);
    void sendSpoken(const LocalVoiceAgentSpokenPart& part);
    void send(const Json& message);

    std::unique_ptr<QWebSocket> m_socket;
    const LocalVoiceAgentTokenRow m_caller;
    LocalVoiceAgentEngines m_engines;
    LocalUtteranceDetector m_detector;
    // The open utterance's audio goes to this request while the person speaks; none between.
    std::shared_ptr<SpeechAudioBufferRequest> m_hearing;
    SpeechRecognitionTask* m_hearingTask = nullptr;
    // Recognitions of this conversation's utterances, oldest first: the open one and those
    // finishing. Their decoder takes them one at a time, in order.
    std::deque<std::unique_ptr<SpeechRecognitionTask>> m_recognitions;
    bool m_initiated = false;
    QString m_prompt;
    // What the client told of its surroundings while the conversation ran, oldest first.
    std::deque<QString> m_contextUpdates;
    // The conversation so far, as the chat function takes its messages.
    std::vector<std::pair<QString, QString>> m_history;
    // The answer being made and spoken; none once it is all spoken.
    std::unique_ptr<LocalVoiceAgentReply> m_reply;
    QDateTime m_speakingUntil;
    int m_eventID = 0;
};

} // namespace plumora
