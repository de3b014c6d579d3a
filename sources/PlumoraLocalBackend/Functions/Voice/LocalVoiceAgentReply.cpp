#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentReply.h"

#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatAnswerStream.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcVoiceAgentReply, "com.plumora.localbackend.voiceagent")

} // namespace

LocalVoiceAgentReply::LocalVoiceAgentReply(LocalVoiceAgentEngines engines, Json completionRequest,
                                           QObject* parent)
    : QObject(parent), m_engines(engines),
      m_stream(std::make_unique<LocalChatAnswerStream>(
          LocalChatAnswerStream::Parts{.model = engines.chatModel,
                                       .network = engines.network,
                                       .clock = engines.clock,
                                       .completionRequest = std::move(completionRequest),
                                       .bounds = LocalChatSummaryBounds{}}))
{
    connect(m_stream.get(), &LocalChatAnswerStream::textArrived, this, &LocalVoiceAgentReply::heard);
    connect(m_stream.get(), &LocalChatAnswerStream::ended, this, &LocalVoiceAgentReply::streamEnded);
}

LocalVoiceAgentReply::~LocalVoiceAgentReply() = default;

void LocalVoiceAgentReply::start()
{
    m_stream->start();
}

void LocalVoiceAgentReply::heard(const QString& piece)
{
    m_answer += piece;
    m_unfinished += piece;
    // A sentence is complete once the space after its end has come.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?…]\\s+"));
    qsizetype complete = -1;
    for (QRegularExpressionMatchIterator matches = sentenceEnd.globalMatch(m_unfinished); matches.hasNext();)
        complete = matches.next().capturedEnd();
    if (complete < 0)
        return;
    const QString sentences = m_unfinished.left(complete);
    m_unfinished.remove(0, complete);
    queue(sentences);
}

void LocalVoiceAgentReply::streamEnded()
{
    // The stream reports from its own reply's signal: it goes once that has returned.
    m_stream->disconnect(this);
    m_stream.release()->deleteLater();
    QString answer = m_answer.trimmed();
    // A model that broke off after some words is left at what it said.
    if (answer.isEmpty())
        answer = m_unfinished = LocalChatStreamFrames::noModelSentence();
    m_answered = true;
    QPointer<LocalVoiceAgentReply> self(this);
    Q_EMIT answered(answer);
    if (!self)
        return;
    queue(std::exchange(m_unfinished, QString()));
}

void LocalVoiceAgentReply::queue(const QString& text)
{
    if (!m_mute)
        for (const QString& part : LocalVoiceAgentConversation::spokenParts(text))
            m_parts.push_back(part);
    speakNext();
}

void LocalVoiceAgentReply::speakNext()
{
    if (m_speaking)
        return;
    if (m_parts.empty() || m_mute) {
        if (m_answered && !m_finished) {
            m_finished = true;
            Q_EMIT finished();
        }
        return;
    }
    m_speaking = true;
    QString part = m_parts.front();
    m_parts.pop_front();
    startTask(m_engines.clock, this, QStringLiteral("voice agent sentence"),
              [this, part](TaskContext) -> QCoro::Task<> {
                  QCoro::Task<> speaking = speak(part);
                  co_await std::move(speaking);
              });
}

QCoro::Task<> LocalVoiceAgentReply::speak(QString part)
{
    QPointer<LocalVoiceAgentReply> self(this);
    auto work = [synthesizer = m_engines.synthesizer, part] {
        const LocalSynthesizedSpeech speech = synthesizer->synthesize(part, {});
        LocalVoiceAgentSpokenPart spoken;
        spoken.pcm = QByteArray(reinterpret_cast<const char*>(speech.samples.data()),
                                qsizetype(speech.samples.size() * sizeof(std::int16_t)));
        spoken.seconds = speech.durationSeconds();
        spoken.timings =
            localCharacterTimings(part, speech.words, speech.silenceStarts, speech.durationSeconds());
        return spoken;
    };
    std::optional<LocalVoiceAgentSpokenPart> made;
    try {
        made = co_await localEspeakThread().run(std::move(work));
    } catch (const std::exception& error) {
        qCWarning(lcVoiceAgentReply) << "the agent's answer could not be spoken:" << error.what();
    }
    if (!self)
        co_return;
    m_speaking = false;
    if (made)
        Q_EMIT spoken(*made);
    else
        m_mute = true;
    if (self)
        speakNext();
}

} // namespace plumora
