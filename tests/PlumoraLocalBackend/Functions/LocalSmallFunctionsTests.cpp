#include "LocalFunctionsTestSupport.h"

#include "PlumoraLocalBackend/Functions/LocalMemoryStore.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"

namespace plumora::testing {
namespace {

const LocalCaller anonymous;

Json memoryBatch(std::initializer_list<std::pair<const char*, const char*>> lines, const char* eventTime)
{
    Json messages = Json::array();
    for (const auto& [role, content] : lines)
        messages.push_back({{"role", role}, {"content", content}});
    return {{"messages", messages}, {"eventTimeUtc", eventTime}};
}

using MemoryStoreFunction = LocalFunctionsTest;

TEST_F(MemoryStoreFunction, EachUsersBatchesAreKeptForThatUserAlone)
{
    const LocalReply first = call(
        QStringLiteral("memory/store"), signedInCaller(adaId),
        memoryBatch({{"user", "I adopted a cat."}, {"assistant", "Lovely!"}}, "2026-01-01T11:59:30.250Z"));
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_EQ(bodyOf(first), (Json{{"stored", 2}}));
    ASSERT_EQ(call(QStringLiteral("memory/store"), signedInCaller(bobId),
                   memoryBatch({{"user", "Bob's secret"}}, "2026-01-01T12:00:00.000Z"))
                  .status,
              200);

    const QDateTime said(QDate(2026, 1, 1), QTime(11, 59, 30, 250), Qt::UTC);
    LocalMemoryStore memory(backend.store());
    EXPECT_EQ(memory.entries(adaId), (std::vector<LocalMemoryEntry>{
                                         {QStringLiteral("user"), QStringLiteral("I adopted a cat."), said},
                                         {QStringLiteral("assistant"), QStringLiteral("Lovely!"), said}}));
    ASSERT_EQ(memory.entries(bobId).size(), 1u);
    EXPECT_EQ(memory.entries(bobId)[0].content, QStringLiteral("Bob's secret"));
}

TEST_F(MemoryStoreFunction, AnAnonymousCallerOrAMalformedBatchStoresNothing)
{
    EXPECT_EQ(
        call(QStringLiteral("memory/store"), anonymous, memoryBatch({{"user", "hi"}}, "2026-01-01T12:00:00Z"))
            .status,
        401);
    struct Row
    {
        const char* name;
        QByteArray body;
    };
    const Row rows[] = {
        {"not JSON", "messages"},
        {"no messages", R"({"eventTimeUtc":"2026-01-01T12:00:00.000Z"})"},
        {"no lines", R"({"messages":[]})"},
        {"a line without content", R"({"messages":[{"role":"user","content":"ok"},{"role":"user"}]})"},
        {"content that is not text", R"({"messages":[{"role":"user","content":5}]})"},
        {"a time that is not one",
         R"({"messages":[{"role":"user","content":"hi"}],"eventTimeUtc":"yesterday"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = call(QStringLiteral("memory/store"), signedInCaller(adaId), row.body);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(bodyOf(reply).at("error"), "bad_request");
    }
    EXPECT_TRUE(LocalMemoryStore(backend.store()).entries(adaId).empty());
}

using SummarizeFunction = LocalFunctionsTest;

TEST_F(SummarizeFunction, TheSummaryAnswersInTheFieldTheChatReads)
{
    const Json body = {{"messages_text", "User: I adopted a cat named Miso. She hides under the bed.\n"
                                         "Assistant: Miso is a lovely name! Give her time.\n"
                                         "User: Should I buy a second\nlitter box? The flat is small.\n"
                                         "Assistant: One per cat plus one is the usual advice."}};
    const LocalReply reply = call(QStringLiteral("ai-summarize"), signedInCaller(adaId), body);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(
        bodyOf(reply),
        (Json{{"summary", "The user said: I adopted a cat named Miso. / Should I buy a second litter box?\n"
                          "The companion last said: One per cat plus one is the usual advice."}}));
}

TEST_F(SummarizeFunction, AnAnonymousCallerOrABodyWithoutTextIsRefused)
{
    EXPECT_EQ(call(QStringLiteral("ai-summarize"), anonymous, Json{{"messages_text", "User: hi"}}).status,
              401);
    for (const QByteArray& body :
         {QByteArray("not json"), QByteArray(R"({"messages":"User: hi"})"),
          QByteArray(R"({"messages_text":7})"), QByteArray(R"({"messages_text":" \n "})")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(call(QStringLiteral("ai-summarize"), signedInCaller(adaId), body).status, 400);
    }
}

TEST(LocalConversationSummary, ALongConversationKeepsItsNewestLinesAndCutsBetweenCharacters)
{
    QStringList lines;
    for (int line = 0; line < 40; ++line)
        lines << QStringLiteral("User: Line %1 says something of moderate length to fill the summary.")
                     .arg(line);
    // An emoji is two UTF-16 units: after one letter, a cut at a fixed count would split one.
    lines << QStringLiteral("User: a") + QString(300, u'x').replace(u'x', QStringLiteral("\U0001F431"));
    const QString summary = localConversationSummary(lines.join(u'\n'));

    EXPECT_TRUE(summary.contains(QStringLiteral("Line 39 says"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("Line 0 says"))) << summary.toStdString();
    EXPECT_LE(summary.size(), 1000);
    ASSERT_TRUE(summary.endsWith(QStringLiteral("\U0001F431…"))) << "the last cat is whole";
    EXPECT_EQ(summary.toUcs4().count(U'\uFFFD'), 0);
}

using IntegrationsFunction = LocalFunctionsTest;

TEST_F(IntegrationsFunction, ALocalInstallHasNoVendorKeySoEveryActionIsUnavailable)
{
    const auto action = [this](Json body) {
        return call(QStringLiteral("composio"), signedInCaller(adaId), body);
    };
    const std::vector<Json> bodies{{{"action", "list"}},
                                   {{"action", "connect"}, {"toolkit", "gmail"}},
                                   {{"action", "status"}, {"connectedAccountId", "ca_1"}},
                                   {{"action", "disconnect"}, {"connectedAccountId", "ca_1"}},
                                   {{"action", "list_actions"}, {"toolkit", "gmail"}},
                                   {{"action", "execute"},
                                    {"toolkit", "gmail"},
                                    {"toolSlug", "GMAIL_SEND"},
                                    {"arguments", Json::object()}}};
    for (const Json& body : bodies) {
        SCOPED_TRACE(body.dump());
        const LocalReply reply = action(body);
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(bodyOf(reply).at("error"), "unavailable");
        EXPECT_TRUE(bodyOf(reply).at("message").is_string());
    }
    EXPECT_EQ(action({{"action", "dance"}}).status, 400);
    EXPECT_EQ(call(QStringLiteral("composio"), anonymous, Json{{"action", "list"}}).status, 401);
}

using AgentModelProxyFunction = LocalFunctionsTest;

TEST_F(AgentModelProxyFunction, WithoutAChatModelTheBrowserAgentIsToldWhichSettingToSet)
{
    const LocalReply reply =
        call(QStringLiteral("llm-proxy"), signedInCaller(adaId), QByteArray(R"({"messages":[],"tools":[]})"));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(bodyOf(reply).at("error"), "unavailable");
    EXPECT_TRUE(QString::fromStdString(bodyOf(reply).at("message").get<std::string>())
                    .contains(QLatin1String("PLUMORA_CHAT_MODEL_URL")));
    EXPECT_EQ(call(QStringLiteral("llm-proxy"), signedInCaller(adaId), QByteArray("[1]")).status, 400);
    EXPECT_EQ(call(QStringLiteral("llm-proxy"), anonymous, QByteArray("{}")).status, 401);
}

} // namespace
} // namespace plumora::testing
