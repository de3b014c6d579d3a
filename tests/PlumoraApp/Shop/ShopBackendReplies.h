#pragma once

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestBackend.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace plumora::testing {

// The messages a loader journals.
struct ShopJournal : DiagnosticsReportSink
{
    void report(PlumoraDiagnosticsLogLevel, const QString&, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        messages.push_back(message);
    }
    bool journaled(const QString& message)
    {
        return waitUntil(
            [&] { return std::find(messages.begin(), messages.end(), message) != messages.end(); });
    }
    std::vector<QString> messages;
};

// A JSON answer the test holds back and gives when it chooses.
struct HeldJsonReply
{
    std::shared_ptr<LocalReplyStream> stream = std::make_shared<LocalReplyStream>();

    ScriptedReply reply() const
    {
        return ScriptedReply::live(stream, 200, {{"Content-Type", "application/json"}});
    }
    void give(const Json& body) const
    {
        stream->write(QByteArray::fromStdString(body.dump()));
        stream->finish();
    }
};

} // namespace plumora::testing
