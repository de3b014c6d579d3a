#include "TestSupport/AnalyticsServiceDouble.h"

namespace plumora::testing {

AnalyticsServiceDouble::AnalyticsServiceDouble()
{
    m_server.on("POST", batchPath, [this](const RecordedRequest&) {
        return takeScripted(m_batchScript).value_or(ScriptedReply::json({{"status", "Ok"}}));
    });
    m_server.on("POST", flagsPath, [this](const RecordedRequest&) {
        return takeScripted(m_flagsScript)
            .value_or(ScriptedReply::json({{"flags", m_flags}, {"errorsWhileComputingFlags", false}}));
    });
}

std::optional<ScriptedReply> AnalyticsServiceDouble::takeScripted(Script& script)
{
    if (script.empty())
        return std::nullopt;
    ScriptedReply reply = script.front().first;
    if (script.front().second == Repeat::once)
        script.pop_front();
    return reply;
}

void AnalyticsServiceDouble::answerBatchesWith(ScriptedReply reply, Repeat repeat)
{
    m_batchScript.emplace_back(std::move(reply), repeat);
}

void AnalyticsServiceDouble::answerFlagsWith(ScriptedReply reply, Repeat repeat)
{
    m_flagsScript.emplace_back(std::move(reply), repeat);
}

std::vector<RecordedRequest> AnalyticsServiceDouble::batchRequests() const
{
    return m_server.requestsTo(QString::fromLatin1(batchPath));
}

std::vector<RecordedRequest> AnalyticsServiceDouble::flagsRequests() const
{
    return m_server.requestsTo(QString::fromLatin1(flagsPath));
}

std::vector<Json> AnalyticsServiceDouble::events() const
{
    std::vector<Json> events;
    for (const RecordedRequest& request : batchRequests()) {
        try {
            const Json body = request.json();
            for (const Json& event : body.at("batch"))
                events.push_back(event);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "The analytics double received a malformed batch: " << error.what();
        }
    }
    return events;
}

::testing::AssertionResult AnalyticsServiceDouble::waitForEvents(std::size_t count,
                                                                 std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return events().size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "The analytics double received " << events().size() << " of "
                                         << count << " events within " << timeout.count() << " ms";
}

::testing::AssertionResult AnalyticsServiceDouble::waitForBatches(std::size_t count,
                                                                  std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return batchRequests().size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "The analytics double received " << batchRequests().size()
                                         << " of " << count << " batches within " << timeout.count() << " ms";
}

::testing::AssertionResult AnalyticsServiceDouble::waitForFlagsRequests(std::size_t count,
                                                                        std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return flagsRequests().size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "The analytics double received " << flagsRequests().size() << " of " << count
           << " flag requests within " << timeout.count() << " ms";
}

} // namespace plumora::testing
