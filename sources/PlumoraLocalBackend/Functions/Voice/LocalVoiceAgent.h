#pragma once

#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentConversation.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QWebSocket;

namespace plumora {

class Clock;
class LocalBackendStore;
class LocalChatModel;
class LocalEspeakSynthesizer;
class LocaleSpeechRecognizer;
class SpeechRecognitionEngine;
class SpeechRecognitionTask;

// The voice agent this machine runs for a person with no hosted account: its conversations over
// WebSocket at `path`, each admitted by a single-use token from the "realtime-voice" function
// instead of the install key. It hears with the platform's speech recognizer and speaks with
// espeak-ng; without either it serves no one. When the backend stops, every conversation is
// closed going away (1001). Main thread.
class LocalVoiceAgent : public QObject
{
    Q_OBJECT

public:
    static constexpr auto path = "/voice-agent/v1/conversation";

    // `recognition` may be null (then it cannot serve); the rest outlives the agent.
    struct Parts
    {
        LocalBackendStore& store;
        Clock& clock;
        LocalChatModel& chatModel;
        QNetworkAccessManager& network;
        SpeechRecognitionEngine* recognition = nullptr;
        QString espeakDataPath;
    };

    explicit LocalVoiceAgent(Parts parts, QObject* parent = nullptr);
    ~LocalVoiceAgent() override;

    // Whether a conversation can be held: a speech model for English and espeak-ng starting.
    // espeak-ng is tried once, on its own thread.
    QCoro::Task<bool> canServe();

    // Takes a WebSocket that asked for `path`: spends its token and holds the conversation (the
    // speech model loading meanwhile), or closes it with a policy violation when the token is spent, expired
    // or unknown.
    void open(std::unique_ptr<QWebSocket> socket);

    // Closes every conversation going away (1001): the backend is stopping.
    void goAway();

    std::size_t conversationCount() const { return m_conversations.size(); }

private:
    // Loads the speech model once, by a recognition of no audio, as the first conversation
    // opens: before the person has said anything, and never with the program's launch, which
    // mints a start ahead for a signed-in person.
    void prepareToListen();

    LocalBackendStore& m_store;
    Clock& m_clock;
    LocalChatModel& m_chatModel;
    QNetworkAccessManager& m_network;
    std::unique_ptr<LocaleSpeechRecognizer> m_recognizer;
    std::unique_ptr<SpeechRecognitionTask> m_warming;
    bool m_prepared = false;
    std::shared_ptr<const LocalEspeakSynthesizer> m_synthesizer;
    std::optional<bool> m_speechStarts;
    std::vector<LocalVoiceAgentConversation*> m_conversations;
};

} // namespace plumora
