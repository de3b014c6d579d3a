#include "ChatStreamTestSupport.h"

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/TemporaryHome.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::waitForTask;
using testing::waitForTaskResult;

// What the desktop chat does after each reply, over the real session controller, the
// encrypted history and the local backend's memory functions: the 20th line starts one memory
// batch and one summary, and the summary sealed with the history's own key opens after a restart.
class ChatTurnUpkeepTest : public testing::BackendTest
{
protected:
    void exchange(int index)
    {
        controller.acceptUserMessage(QStringLiteral("question %1").arg(index), "user-1", "vavad");
        ASSERT_TRUE(controller.appendCanonicalMessage(QStringLiteral("answer %1").arg(index), "assistant",
                                                      "user-1", "vavad", *controller.activeSessionToken()));
        const std::vector<PersistedChatMessage> lines = controller.canonicalMessages();
        waitForTaskResult(
            memory.submitBatchIfNeeded(controller.nextLocalSequence() - 1, lines, 20, "user-1", "vavad"));
        waitForTask(summaries.summarizeIfNeeded(lines, 20, "user-1", "vavad"));
    }

    std::size_t requestsTo(const char* path) const
    {
        return backend.requestsTo(QString::fromLatin1(path)).size();
    }

    testing::TemporaryHome home;
    testing::RecordingReportSink sink;
    PlumoraDiagnosticsStore diagnostics{home.paths(), &sink};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    SimSecretStore secrets;
    ChatHistoryKeychain keychain{{.secrets = secrets}};
    LocalCompanionChatStore store{
        {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
         .keychain = keychain,
         .clock = clock}};
    CompanionChatSessionController controller{
        {.store = store, .cloudStore = nullptr, .clock = clock, .diagnostics = &diagnostics}};
    std::shared_ptr<BackendClient> client = signedInClient();
    MemoryService memory{std::make_unique<MemoryWriter>(MemoryWriter::Parts{
                             .client = client, .clock = clock, .diagnostics = &diagnostics}),
                         *defaults};
    ChatHistorySummarySeal seal{keychain};
    const PlumoraFeatureFlags memoryOn;
    ShortTermMemoryService summaries{{.client = client,
                                      .defaults = *defaults,
                                      .seal = &seal,
                                      .diagnostics = &diagnostics,
                                      .featureFlags = memoryOn}};
};

TEST_F(ChatTurnUpkeepTest, TheTwentiethLineStartsOneBatchAndOneSummary)
{
    waitForTaskResult(controller.loadMessages("user-1", "vavad"));
    for (int index = 0; index < 9; ++index)
        exchange(index);
    EXPECT_EQ(requestsTo(MemoryWriter::functionPath), 0u);
    EXPECT_EQ(requestsTo(ShortTermMemoryService::functionPath), 0u);

    exchange(9);
    EXPECT_EQ(requestsTo(MemoryWriter::functionPath), 1u);
    EXPECT_EQ(requestsTo(ShortTermMemoryService::functionPath), 1u);
    EXPECT_EQ(
        backend.requestsTo(QString::fromLatin1(MemoryWriter::functionPath))[0].json()["messages"].size(),
        20u);

    exchange(10);
    EXPECT_EQ(requestsTo(MemoryWriter::functionPath), 1u);
    EXPECT_EQ(requestsTo(ShortTermMemoryService::functionPath), 1u);
    waitForTask(controller.flushPendingAppends());

    ChatHistoryKeychain nextLaunch({.secrets = secrets});
    ChatHistorySummarySeal nextSeal(nextLaunch);
    ASSERT_TRUE(waitForTaskResult(nextSeal.prepare()));
    const PlumoraFeatureFlags builtInFlags;
    ShortTermMemoryService nextSummaries({.client = client,
                                          .defaults = *defaults,
                                          .seal = &nextSeal,
                                          .diagnostics = &diagnostics,
                                          .featureFlags = builtInFlags});
    const QString sent = QString::fromStdString(
        backend.requestsTo(QString::fromLatin1(ShortTermMemoryService::functionPath))[0]
            .json()["messages_text"]
            .get<std::string>());
    ASSERT_FALSE(localConversationSummary(sent).isEmpty());
    EXPECT_EQ(nextSummaries.currentSummary("user-1", "vavad"), localConversationSummary(sent));
}

} // namespace
} // namespace plumora
