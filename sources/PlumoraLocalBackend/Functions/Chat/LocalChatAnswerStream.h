#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionReader.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatSummary.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace plumora {

class LocalChatModel;

// The chat model's answer to a chat-completions request, read as it is streamed: each text piece
// is handed on as it comes, and the end says whether the answer came whole. A server that cannot
// be reached is forgotten by the model, as the chat relay does. Destroying the stream aborts the
// request and reports nothing more. Main thread.
class LocalChatAnswerStream : public QObject
{
    Q_OBJECT

public:
    // `completionRequest` holds the messages and options; the model and "stream": true are set here.
    struct Parts
    {
        LocalChatModel& model;
        QNetworkAccessManager& network;
        Clock& clock;
        Json completionRequest;
        LocalChatSummaryBounds bounds;
    };

    explicit LocalChatAnswerStream(Parts parts, QObject* parent = nullptr);
    ~LocalChatAnswerStream() override;

    // Finds the model and asks it; may end at once (no model).
    void start();

Q_SIGNALS:
    void textArrived(const QString& piece);
    // Once: `whole` when the model ended its answer, else it failed, was cut off or is not there.
    void ended(bool whole);

private:
    QCoro::Task<> ask();
    void readAvailable();
    void upstreamFinished();
    void end(bool whole, const QString& why = {});

    LocalChatModel& m_model;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Json m_request;
    LocalChatSummaryBounds m_bounds;
    ClockTimer m_deadline;
    QPointer<QNetworkReply> m_reply;
    LocalChatCompletionReader m_reader;
    qint64 m_bytesRead = 0;
    bool m_ended = false;
};

} // namespace plumora
