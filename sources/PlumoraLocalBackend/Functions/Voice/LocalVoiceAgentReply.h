#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentConversation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace plumora {

class LocalChatAnswerStream;

// One part of the answer as espeak-ng spoke it.
struct LocalVoiceAgentSpokenPart
{
    QByteArray pcm;
    LocalCharacterTimings timings;
    double seconds = 0;
};

// One answer of the voice agent: the chat model is asked for it streamed, and each sentence is
// spoken as soon as the next one begins (the last once the answer is whole), one at a time and
// in order, so the person hears the first sentence while the model still makes the rest.
// Destroying the reply stops it: the model's request is aborted and no part not yet spoken is
// reported. Main thread.
class LocalVoiceAgentReply : public QObject
{
    Q_OBJECT

public:
    LocalVoiceAgentReply(LocalVoiceAgentEngines engines, Json completionRequest, QObject* parent = nullptr);
    ~LocalVoiceAgentReply() override;

    void start();

Q_SIGNALS:
    // Each part once it is spoken, in the answer's order.
    void spoken(const LocalVoiceAgentSpokenPart& part);
    // The whole answer, once the model has ended it: what it said, or without a word from it
    // the chat's sentence saying there is no model (spoken too).
    void answered(const QString& text);
    // Every part has been spoken.
    void finished();

private:
    void heard(const QString& piece);
    void streamEnded();
    // Queues the parts of `text` to be spoken, and speaks the next if none is being spoken.
    void queue(const QString& text);
    void speakNext();
    QCoro::Task<> speak(QString part);

    LocalVoiceAgentEngines m_engines;
    std::unique_ptr<LocalChatAnswerStream> m_stream;
    QString m_answer;
    // What came after the last sentence's end: the sentence still being made.
    QString m_unfinished;
    std::deque<QString> m_parts;
    bool m_speaking = false;
    bool m_answered = false;
    bool m_finished = false;
    // espeak-ng failed: nothing more is spoken.
    bool m_mute = false;
};

} // namespace plumora
