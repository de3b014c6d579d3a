#pragma once

#include "TestSupport/LoopbackServer.h"

#include <deque>
#include <vector>

namespace plumora::testing {

// The analytics service's batch capture ("/batch/") and flags ("/flags/") endpoints on the
// loopback server. Batches are answered {"status": "Ok"} and flag requests with the flags a test
// set, unless a test scripts otherwise; everything received is kept.
class AnalyticsServiceDouble
{
public:
    static constexpr auto batchPath = "/batch/";
    static constexpr auto flagsPath = "/flags/";

    AnalyticsServiceDouble();

    LoopbackServer& server() { return m_server; }
    // The host address to configure: "http://127.0.0.1:<port>".
    QString host() const { return m_server.baseUrl().toString(); }

    // The "flags" object of the answers to come: flag key to {"enabled": ..., "variant": ...}.
    void setFlags(Json flags) { m_flags = std::move(flags); }
    void answerBatchesWith(ScriptedReply reply, Repeat repeat = Repeat::once);
    void answerFlagsWith(ScriptedReply reply, Repeat repeat = Repeat::once);

    std::vector<RecordedRequest> batchRequests() const;
    std::vector<RecordedRequest> flagsRequests() const;
    // Every event of every batch received, in order; a batch that is not JSON fails the test.
    std::vector<Json> events() const;

    ::testing::AssertionResult waitForEvents(std::size_t count,
                                             std::chrono::milliseconds timeout = defaultWaitTimeout);
    ::testing::AssertionResult waitForBatches(std::size_t count,
                                              std::chrono::milliseconds timeout = defaultWaitTimeout);
    ::testing::AssertionResult waitForFlagsRequests(std::size_t count,
                                                    std::chrono::milliseconds timeout = defaultWaitTimeout);

private:
    using Script = std::deque<std::pair<ScriptedReply, Repeat>>;
    static std::optional<ScriptedReply> takeScripted(Script& script);

    LoopbackServer m_server;
    Json m_flags = Json::object();
    Script m_batchScript;
    Script m_flagsScript;
};

} // namespace plumora::testing
