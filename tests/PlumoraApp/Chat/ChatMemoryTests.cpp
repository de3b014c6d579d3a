#include "ChatStreamTestSupport.h"

#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/TemporaryHome.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::Repeat;
using testing::ScriptedReply;
using testing::waitForTask;
using testing::waitForTaskResult;

const QDateTime kStart(QDate(2026, 3, 1), QTime(9, 15, 0, 250), Qt::UTC);

// Lines 0..count-1, alternating user and assistant, with tool notes at the given sequences.
std::vector<PersistedChatMessage> lines(qint64 count, std::set<qint64> toolNotes = {},
                                        const QString& companion = "vavad")
{
    std::vector<PersistedChatMessage> made;
    for (qint64 sequence = 0; sequence < count; ++sequence) {
        PersistedChatMessage message;
        message.id = QUuid::createUuid();
        message.companionID = companion;
        message.userKey = QStringLiteral("user-1");
        message.localSequence = sequence;
        message.role = toolNotes.contains(sequence) ? QString::fromLatin1(PersistedChatRole::toolNote)
                       : sequence % 2 == 0          ? QString::fromLatin1(PersistedChatRole::user)
                                                    : QString::fromLatin1(PersistedChatRole::assistant);
        message.content = QStringLiteral("line %1").arg(sequence);
        message.createdAt = kStart.addSecs(sequence);
        made.push_back(message);
    }
    return made;
}

std::vector<qint64> sequencesSent(const Json& body)
{
    std::vector<qint64> found;
    for (const Json& entry : body.at("messages"))
        found.push_back(QString::fromStdString(entry.at("content").get<std::string>()).mid(5).toLongLong());
    return found;
}

// The sequences from `from` through `to`, but those in `skipping`.
std::vector<qint64> sequencesThrough(qint64 from, qint64 to, std::set<qint64> skipping = {})
{
    std::vector<qint64> values;
    for (qint64 value = from; value <= to; ++value) {
        if (!skipping.contains(value))
            values.push_back(value);
    }
    return values;
}

// Over the local backend's own "memory/store" and "ai-summarize".
class ChatMemoryTest : public testing::BackendTest
{
protected:
    std::vector<Json> bodiesTo(const char* path) const
    {
        std::vector<Json> bodies;
        for (const auto& request : backend.requestsTo(QString::fromLatin1(path)))
            bodies.push_back(request.json());
        return bodies;
    }

    // The summary the backend made of the last conversation sent to it.
    QString lastSummary() const
    {
        const std::vector<Json> bodies = bodiesTo(ShortTermMemoryService::functionPath);
        if (bodies.empty())
            return {};
        return localConversationSummary(
            QString::fromStdString(bodies.back().at("messages_text").get<std::string>()));
    }

    std::vector<testing::RecordedDiagnostic> diagnosticsNamed(const char* message) const
    {
        std::vector<testing::RecordedDiagnostic> found;
        for (const auto& event : sink.events) {
            if (event.message == QLatin1String(message))
                found.push_back(event);
        }
        return found;
    }

    testing::TemporaryHome home;
    testing::RecordingReportSink sink;
    PlumoraDiagnosticsStore diagnostics{home.paths(), &sink};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::shared_ptr<BackendClient> client = signedInClient();
};

// Long-term memory batches.

class MemoryBatchTest : public ChatMemoryTest
{
protected:
    bool submit(qint64 snapshot, std::vector<PersistedChatMessage> messages,
                const QString& companion = "vavad")
    {
        return waitForTaskResult(
            memory.submitBatchIfNeeded(snapshot, std::move(messages), 20, "user-1", companion));
    }
    std::optional<qint64> mark(const QString& companion = "vavad") const
    {
        return defaults->integer(MemoryService::markKey("user-1", companion));
    }

    MemoryService memory{std::make_unique<MemoryWriter>(MemoryWriter::Parts{
                             .client = client, .clock = clock, .diagnostics = &diagnostics}),
                         *defaults};
};

TEST_F(MemoryBatchTest, SendsTheUserAndCompanionLinesOnceTwentyHaveGathered)
{
    EXPECT_FALSE(submit(18, lines(19)));
    EXPECT_TRUE(bodiesTo(MemoryWriter::functionPath).empty());

    EXPECT_TRUE(submit(19, lines(20, {4})));
    const auto bodies = bodiesTo(MemoryWriter::functionPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(sequencesSent(bodies[0]), sequencesThrough(0, 19, {4}));
    EXPECT_EQ(bodies[0]["messages"][0], Json::parse(R"({"role":"user","content":"line 0"})"));
    EXPECT_EQ(bodies[0]["eventTimeUtc"], "2026-03-01T09:15:19.250Z");
    EXPECT_EQ(mark(), 19);
    EXPECT_EQ(backend.requestsTo(MemoryWriter::functionPath)[0].header("Authorization"),
              "Bearer " + client->session().tokens()->accessToken.toUtf8());

    EXPECT_FALSE(submit(38, lines(39)));
    EXPECT_EQ(mark("other"), std::nullopt);
}

TEST_F(MemoryBatchTest, AFailedBatchIsSentAgainWithTheNewerLines)
{
    backend.answerNextWith("POST", MemoryWriter::functionPath, ScriptedReply::empty(201));
    EXPECT_FALSE(submit(19, lines(20)));
    EXPECT_EQ(mark(), std::nullopt);
    const auto failures = diagnosticsNamed("memory_batch_store_failed");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(failures[0].metadata, (DiagnosticsMetadata{{"status", "201"}}));

    backend.answerNextWith("POST", MemoryWriter::functionPath,
                           ScriptedReply::json(Json::parse(R"({"message":"boom"})"), 500));
    EXPECT_FALSE(submit(20, lines(21)));
    EXPECT_EQ(diagnosticsNamed("memory_batch_store_failed").back().metadata.at("status"), "500");

    EXPECT_TRUE(submit(21, lines(22)));
    EXPECT_EQ(sequencesSent(bodiesTo(MemoryWriter::functionPath).back()), sequencesThrough(0, 21));
    EXPECT_EQ(mark(), 21);
}

TEST_F(MemoryBatchTest, ACallWhileABatchIsInFlightSendsOnlyNewerLines)
{
    backend.answerNextWith("POST", MemoryWriter::functionPath,
                           ScriptedReply::json(Json::object()).afterDelay(std::chrono::milliseconds(200)));
    auto first = memory.submitBatchIfNeeded(19, lines(20), 20, "user-1", "vavad");
    ASSERT_TRUE(testing::waitUntil([&] { return !backend.requestsTo(MemoryWriter::functionPath).empty(); }));
    EXPECT_FALSE(submit(30, lines(31)));
    EXPECT_TRUE(submit(39, lines(40)));
    EXPECT_TRUE(waitForTaskResult(std::move(first)));
    const auto bodies = bodiesTo(MemoryWriter::functionPath);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(sequencesSent(bodies[1]), sequencesThrough(20, 39));
    EXPECT_EQ(mark(), 39);
}

TEST_F(MemoryBatchTest, NothingIsSentWithoutLinesASessionOrTheFeature)
{
    const std::vector<qint64> all = sequencesThrough(0, 19);
    EXPECT_FALSE(submit(19, lines(20, std::set<qint64>(all.begin(), all.end()))));
    EXPECT_EQ(mark(), std::nullopt);

    DisabledMemoryService disabled;
    EXPECT_FALSE(waitForTaskResult(disabled.submitBatchIfNeeded(100, lines(101), 20, "user-1", "vavad")));

    waitForTask(client->signOut(BackendSignOutScope::local));
    EXPECT_FALSE(submit(19, lines(20)));
    EXPECT_TRUE(bodiesTo(MemoryWriter::functionPath).empty());
}

// The short-term summary.

class FakeSeal : public ChatSummarySeal
{
public:
    bool available = true;
    std::optional<QByteArray> seal(const QByteArray& plain, const QByteArray& associatedData) const override
    {
        if (!available)
            return std::nullopt;
        QByteArray sealed = associatedData + '|' + plain;
        std::reverse(sealed.begin(), sealed.end());
        return sealed;
    }
    std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& associatedData) const override
    {
        QByteArray plain = sealed;
        std::reverse(plain.begin(), plain.end());
        if (!available || !plain.startsWith(associatedData + '|'))
            return std::nullopt;
        return plain.mid(associatedData.size() + 1);
    }
};

class SummaryTest : public ChatMemoryTest
{
protected:
    void summarize(std::vector<PersistedChatMessage> messages, const QString& companion = "vavad")
    {
        waitForTask(summaries.summarizeIfNeeded(std::move(messages), 20, "user-1", companion));
    }
    std::optional<qint64> mark() const
    {
        return defaults->integer(
            QStringLiteral("plumora.shortTermMemory.lastSummarizedSequence.user-1.vavad"));
    }

    FakeSeal seal;
    PlumoraFeatureFlags flags;
    ShortTermMemoryService summaries{{.client = client,
                                      .defaults = *defaults,
                                      .seal = &seal,
                                      .diagnostics = &diagnostics,
                                      .featureFlags = flags}};
};

// Both memory functions may take a minute on a cold backend: their requests outlast the
// client's own 15-second limit and end at 60 seconds.
TEST_F(SummaryTest, MemoryStoreAndSummaryRequestsWaitAMinuteForTheBackend)
{
    backend.answerNextWith("POST", MemoryWriter::functionPath, ScriptedReply::noAnswer());
    backend.answerNextWith("POST", ShortTermMemoryService::functionPath, ScriptedReply::noAnswer());
    MemoryWriter writer({.client = client, .clock = clock, .diagnostics = &diagnostics});
    auto store = writer.storeBatch(lines(2));
    auto summary = summaries.summarizeIfNeeded(lines(20), 20, "user-1", "vavad");
    ASSERT_TRUE(testing::waitUntil([&] {
        return !backend.requestsTo(MemoryWriter::functionPath).empty() &&
               !backend.requestsTo(ShortTermMemoryService::functionPath).empty();
    }));

    advance(std::chrono::seconds(59));
    EXPECT_FALSE(store.isReady());
    EXPECT_FALSE(summary.isReady());
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(waitForTaskResult(std::move(store)));
    waitForTask(std::move(summary));
    EXPECT_EQ(mark(), std::nullopt) << "a summary that timed out covers nothing";
}

TEST_F(SummaryTest, SummarisesTheOldestTwentyLinesAndKeepsTheSummarySealed)
{
    summarize(lines(19));
    EXPECT_TRUE(bodiesTo(ShortTermMemoryService::functionPath).empty());

    summarize(lines(26, {3, 7}));
    const auto bodies = bodiesTo(ShortTermMemoryService::functionPath);
    ASSERT_EQ(bodies.size(), 1u);
    const QString text = QString::fromStdString(bodies[0]["messages_text"].get<std::string>());
    EXPECT_TRUE(text.startsWith("User: line 0\nAssistant: line 1\nUser: line 2\nUser: line 4\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Assistant: line 21")) << text.toStdString();
    EXPECT_EQ(mark(), 21);
    const QString summary = lastSummary();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summaries.currentSummary("user-1", "vavad"), summary);
    const auto stored = defaults->string(QStringLiteral("plumora.shortTermMemory.summary.user-1.vavad"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(summary));
    EXPECT_EQ(summaries.currentSummary("user-1", "other"), std::nullopt);
}

TEST_F(SummaryTest, ALongConversationIsCutToEightThousandCharacters)
{
    const QString longLine = QString(8001, u'x');
    std::vector<PersistedChatMessage> window = {lines(1)[0]};
    window[0].content = longLine.mid(6);
    EXPECT_EQ(ShortTermMemoryService::conversationText(window).size(), 8000);
    window[0].content = QString(3, u'x');
    EXPECT_EQ(ShortTermMemoryService::conversationText(window), "User: xxx");
    window[0].content = QString(8000, u'x') + QStringLiteral("🦊🦊");
    EXPECT_EQ(ShortTermMemoryService::conversationText(window).right(2), QStringLiteral("xx"));
}

TEST_F(SummaryTest, FailuresChangeNothing)
{
    backend.answerNextWith("POST", ShortTermMemoryService::functionPath,
                           ScriptedReply::json(Json::parse(R"({"summary":42})")));
    summarize(lines(20));
    backend.answerNextWith("POST", ShortTermMemoryService::functionPath, ScriptedReply::text("not json"));
    summarize(lines(20));
    backend.answerNextWith("POST", ShortTermMemoryService::functionPath,
                           ScriptedReply::json(Json::parse(R"({"message":"down"})"), 503));
    summarize(lines(20));
    seal.available = false;
    summarize(lines(20));
    EXPECT_EQ(bodiesTo(ShortTermMemoryService::functionPath).size(), 4u);
    EXPECT_EQ(mark(), std::nullopt);
    EXPECT_FALSE(defaults->string(QStringLiteral("plumora.shortTermMemory.summary.user-1.vavad")));
    const auto failures = diagnosticsNamed("summarize_failed");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(failures[0].metadata, (DiagnosticsMetadata{{"status", "503"}}));
    EXPECT_FALSE(summaries.isSummarizing());
}

TEST_F(SummaryTest, OneSummaryAtATimeAndNoneWhileMemoryIsOff)
{
    backend.answerNextWith("POST", ShortTermMemoryService::functionPath,
                           ScriptedReply::json(Json::parse(R"({"summary":"first"})"))
                               .afterDelay(std::chrono::milliseconds(150)));
    auto running = summaries.summarizeIfNeeded(lines(20), 20, "user-1", "vavad");
    ASSERT_TRUE(summaries.isSummarizing());
    summarize(lines(20, {}, "other"), "other");
    waitForTask(std::move(running));
    EXPECT_EQ(bodiesTo(ShortTermMemoryService::functionPath).size(), 1u);

    flags.memory = PlumoraFeatureAvailability::off;
    summarize(lines(20, {}, "other"), "other");
    EXPECT_EQ(bodiesTo(ShortTermMemoryService::functionPath).size(), 1u);
    EXPECT_EQ(summaries.currentSummary("user-1", "vavad"), QStringLiteral("first"));
}

TEST_F(SummaryTest, OnlyToolNotesSendNothing)
{
    const std::vector<qint64> all = sequencesThrough(0, 19);
    summarize(lines(20, std::set<qint64>(all.begin(), all.end())));
    EXPECT_TRUE(bodiesTo(ShortTermMemoryService::functionPath).empty());
    EXPECT_EQ(mark(), std::nullopt);
}

TEST_F(ChatMemoryTest, TheSummaryIsSealedWithTheHistoryKeyAndNothingIsKeptWhileItIsLocked)
{
    SimSecretStore secrets;
    ChatHistoryKeychain keychain({.secrets = secrets});
    ChatHistorySummarySeal seal(keychain);
    const PlumoraFeatureFlags builtInFlags;
    ShortTermMemoryService summaries({.client = client,
                                      .defaults = *defaults,
                                      .seal = &seal,
                                      .diagnostics = &diagnostics,
                                      .featureFlags = builtInFlags});
    waitForTask(summaries.summarizeIfNeeded(lines(20), 20, "user-1", "vavad"));
    const auto stored = defaults->string(QStringLiteral("plumora.shortTermMemory.summary.user-1.vavad"));
    ASSERT_TRUE(stored);
    const QString summary = lastSummary();
    ASSERT_FALSE(summary.isEmpty());
    const auto box = QByteArray::fromBase64(stored->toLatin1());
    EXPECT_FALSE(box.contains(summary.toUtf8()));
    EXPECT_EQ(summaries.currentSummary("user-1", "vavad"), summary);

    // The next launch reads the same key; a text moved to another entry does not open.
    ChatHistoryKeychain nextKeychain({.secrets = secrets});
    ChatHistorySummarySeal nextSeal(nextKeychain);
    EXPECT_TRUE(waitForTaskResult(nextSeal.prepare()));
    ShortTermMemoryService nextLaunch({.client = client,
                                       .defaults = *defaults,
                                       .seal = &nextSeal,
                                       .diagnostics = &diagnostics,
                                       .featureFlags = builtInFlags});
    EXPECT_EQ(nextLaunch.currentSummary("user-1", "vavad"), summary);
    defaults->setString(QStringLiteral("plumora.shortTermMemory.summary.user-1.other"), *stored);
    EXPECT_EQ(nextLaunch.currentSummary("user-1", "other"), std::nullopt);

    // A locked store: nothing is sealed, nothing stored, the mark stays.
    SimSecretStore locked;
    locked.setReachable(false);
    ChatHistoryKeychain lockedKeychain({.secrets = locked});
    ChatHistorySummarySeal lockedSeal(lockedKeychain);
    ShortTermMemoryService lockedSummaries({.client = client,
                                            .defaults = *defaults,
                                            .seal = &lockedSeal,
                                            .diagnostics = &diagnostics,
                                            .featureFlags = builtInFlags});
    waitForTask(lockedSummaries.summarizeIfNeeded(lines(20), 20, "user-2", "vavad"));
    EXPECT_FALSE(defaults->string(QStringLiteral("plumora.shortTermMemory.summary.user-2.vavad")));
    EXPECT_EQ(locked.entryCount(), 0u);
}

// The services as the model builds them.

TEST_F(ChatMemoryTest, TheMemoryServiceIsChosenOnceAtStart)
{
    PlumoraFeatureFlags flags;
    flags.memory = PlumoraFeatureAvailability::off;
    const SystemUserCalendar calendar;
    // The services as the model builds them, with the history's keychain when one is given.
    const auto services = [&](ChatHistoryKeychain* keychain = nullptr) {
        return CompanionChatServices({.clock = clock,
                                      .calendar = calendar,
                                      .defaults = *defaults,
                                      .conversationClient = client,
                                      .memoryClient = client,
                                      .featureFlags = flags,
                                      .diagnostics = &diagnostics,
                                      .historyKeychain = keychain});
    };
    CompanionChatServices off = services();
    flags.memory = PlumoraFeatureAvailability::enabled;
    EXPECT_FALSE(waitForTaskResult(off.memory().submitBatchIfNeeded(19, lines(20), 20, "user-1", "vavad")));
    EXPECT_TRUE(bodiesTo(MemoryWriter::functionPath).empty());

    CompanionChatServices on = services();
    EXPECT_TRUE(waitForTaskResult(on.memory().submitBatchIfNeeded(19, lines(20), 20, "user-1", "vavad")));

    // Without the history's keychain no summary is kept; with it the summary is sealed.
    waitForTask(on.shortTermMemory().summarizeIfNeeded(lines(20), 20, "user-1", "vavad"));
    EXPECT_FALSE(defaults->string(QStringLiteral("plumora.shortTermMemory.summary.user-1.vavad")));
    SimSecretStore secrets;
    ChatHistoryKeychain keychain({.secrets = secrets});
    CompanionChatServices sealed = services(&keychain);
    waitForTask(sealed.shortTermMemory().summarizeIfNeeded(lines(20), 20, "user-1", "vavad"));
    ASSERT_FALSE(lastSummary().isEmpty());
    EXPECT_EQ(sealed.shortTermMemory().currentSummary("user-1", "vavad"), lastSummary());
}

} // namespace
} // namespace plumora
