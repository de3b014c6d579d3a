#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionReader.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace plumora {

class LocalReplyStream;

// How much of the model's answer one reply may take.
struct LocalChatRelayBounds
{
    qint64 maximumBytes = 32 * 1024 * 1024;
    // How far the network may read ahead of the relay: the server is held back beyond it.
    qint64 readAheadBytes = 256 * 1024;
    Duration maximumDuration = std::chrono::minutes(10);
};

// One chat reply: posts the chat-completions request to the model server and writes the
// answer into the caller's stream as the app's frames, text as it comes, a tool call once
// whole. A failure of the server ends the stream with the failure frame; a server that cannot be
// reached at all gets the no-model error frame (and the model forgets it). When the caller goes
// away the request to the server is aborted. Deletes itself once the reply has ended.
class LocalChatRelay : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        LocalChatModel& model;
        LocalChatEndpoint endpoint;
        OrderedJson completionRequest;
        std::shared_ptr<LocalReplyStream> stream;
        QNetworkAccessManager& network;
        Clock& clock;
        LocalChatRelayBounds bounds;
    };

    explicit LocalChatRelay(Parts parts, QObject* parent = nullptr);
    ~LocalChatRelay() override;

private:
    void readAvailable();
    void upstreamFinished();
    void writeOutcome(const LocalChatCompletionReader::Outcome& outcome);
    void failWith(const QString& failure);
    void end();

    QPointer<LocalChatModel> m_model;
    std::shared_ptr<LocalReplyStream> m_stream;
    LocalChatRelayBounds m_bounds;
    QPointer<QNetworkReply> m_reply;
    ClockTimer m_deadline;
    LocalChatCompletionReader m_reader;
    qint64 m_bytesRead = 0;
    bool m_ended = false;
};

} // namespace plumora
