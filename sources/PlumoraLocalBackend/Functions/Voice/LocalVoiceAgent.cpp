#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgent.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentTokens.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QPointer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace plumora {

LocalVoiceAgent::LocalVoiceAgent(Parts parts, QObject* parent)
    : QObject(parent), m_store(parts.store), m_clock(parts.clock), m_chatModel(parts.chatModel),
      m_network(parts.network),
      m_synthesizer(std::make_shared<const LocalEspeakSynthesizer>(std::move(parts.espeakDataPath)))
{
    // The agent's voice and its speech model are English.
    if (parts.recognition)
        m_recognizer = parts.recognition->makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
}

LocalVoiceAgent::~LocalVoiceAgent()
{
    if (m_warming)
        m_warming->cancel();
    goAway();
}

void LocalVoiceAgent::goAway()
{
    std::vector<LocalVoiceAgentConversation*> conversations = std::move(m_conversations);
    m_conversations.clear();
    for (LocalVoiceAgentConversation* conversation : conversations) {
        conversation->disconnect(this);
        conversation->goAway();
        // Its socket is flushed with the close before it goes.
        conversation->deleteLater();
    }
}

QCoro::Task<bool> LocalVoiceAgent::canServe()
{
    if (!m_recognizer || !m_recognizer->isAvailable())
        co_return false;
    if (!m_speechStarts) {
        QPointer<LocalVoiceAgent> self(this);
        auto probe = [synthesizer = m_synthesizer] {
            try {
                synthesizer->synthesize(QStringLiteral("Hi."), {});
                return true;
            } catch (const LocalSpeechUnavailable&) {
                return false;
            }
        };
        const bool starts = co_await localEspeakThread().run(std::move(probe));
        if (!self)
            co_return false;
        m_speechStarts = starts;
    }
    co_return *m_speechStarts;
}

void LocalVoiceAgent::prepareToListen()
{
    if (m_prepared || !m_recognizer || !m_recognizer->isAvailable())
        return;
    m_prepared = true;
    // No audio at all: what the decoder learns of the room's level (its cepstral mean) comes
    // from the person's speech alone.
    const std::shared_ptr<SpeechAudioBufferRequest> request =
        m_recognizer->makeRequest({.shouldReportPartialResults = false, .requiresOnDeviceRecognition = true});
    m_warming = m_recognizer->startTask(request);
    connect(m_warming.get(), &SpeechRecognitionTask::finished, this,
            [this] { m_warming.release()->deleteLater(); });
    m_warming->finish();
}

void LocalVoiceAgent::open(std::unique_ptr<QWebSocket> socket)
{
    const QString token =
        QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    std::optional<LocalVoiceAgentTokenRow> caller;
    if (!token.isEmpty() && m_recognizer) {
        try {
            caller = LocalVoiceAgentTokens(m_store).spend(token, m_clock.now());
        } catch (const LocalStoreError&) {
            caller.reset();
        }
    }
    if (!caller) {
        // Kept until the closing handshake is done, so the caller reads the code.
        QWebSocket* refused = socket.release();
        refused->setParent(this);
        connect(refused, &QWebSocket::disconnected, refused, &QObject::deleteLater);
        refused->close(QWebSocketProtocol::CloseCodePolicyViolated,
                       m_recognizer ? QStringLiteral("Invalid or spent token")
                                    : QStringLiteral("The voice agent is unavailable"));
        return;
    }
    prepareToListen();
    auto* conversation = new LocalVoiceAgentConversation(
        std::move(socket), *caller,
        LocalVoiceAgentEngines{*m_recognizer, m_chatModel, m_network, m_clock, m_synthesizer}, this);
    m_conversations.push_back(conversation);
    connect(conversation, &LocalVoiceAgentConversation::finished, this, [this, conversation] {
        m_conversations.erase(std::remove(m_conversations.begin(), m_conversations.end(), conversation),
                              m_conversations.end());
        conversation->deleteLater();
    });
}

} // namespace plumora
