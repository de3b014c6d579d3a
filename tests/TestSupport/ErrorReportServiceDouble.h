#pragma once

#include "TestSupport/LoopbackServer.h"

#include <deque>
#include <vector>

namespace plumora::testing {

// An envelope as the error-report double received it.
struct ReceivedEnvelope
{
    struct Item
    {
        Json header;
        QByteArray payload;
    };

    RecordedRequest request;
    Json header;
    std::vector<Item> items;

    // The payload of the "event" item as JSON; throws std::runtime_error when there is none.
    Json event() const;
};

// The error-report service's envelope endpoint on the loopback server: it answers each envelope
// as the service does ({"id": <event id>}) unless a test scripts otherwise, and parses what it
// received. A body that is not an envelope fails the test.
class ErrorReportServiceDouble
{
public:
    explicit ErrorReportServiceDouble(QString projectId = QStringLiteral("4711"),
                                      QString publicKey = QStringLiteral("publickey"));

    LoopbackServer& server() { return m_server; }
    // "http://<key>@127.0.0.1:<port>/<project>".
    QString dsn() const;
    QString envelopePath() const;

    // Answers the next envelope (or every one) with `reply` instead.
    void answerWith(ScriptedReply reply, Repeat repeat = Repeat::once);

    std::vector<ReceivedEnvelope> envelopes() const;
    ::testing::AssertionResult waitForEnvelopes(std::size_t count,
                                                std::chrono::milliseconds timeout = defaultWaitTimeout);

private:
    ScriptedReply answer(const RecordedRequest& request);

    LoopbackServer m_server;
    QString m_projectId;
    QString m_publicKey;
    std::deque<std::pair<ScriptedReply, Repeat>> m_scripted;
};

} // namespace plumora::testing
