#pragma once

#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestBackend.h"

#include <QTemporaryDir>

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

// The shop's loaders over the wrapped local backend, signed in as Ada, journalling into `journal`.
class ShopBackendTest : public BackendTest
{
protected:
    bool journaled(const QString& message) { return journal.journaled(message); }

    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
    ShopJournal journal;
    PlumoraDiagnosticsStore diagnostics{paths, &journal};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = adaId.toUpper()}};
    ShopStateModel shop;
};

} // namespace plumora::testing
