#include "BackendTestSupport.h"

#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"

namespace plumora::testing {
namespace {

using TableError = SupabaseCompanionChatTable::ServiceError;

const QString table = QStringLiteral("companion_chat_messages");

class CloudChat : public BackendTest
{
protected:
    SupabaseCompanionChatTable& service()
    {
        if (!m_service)
            m_service = std::make_unique<SupabaseCompanionChatTable>(
                configured ? adapterClient(SupabaseCompanionChatTable::requestTimeout, signedIn) : nullptr);
        return *m_service;
    }

    static SupabaseChatMessageRow line(qint64 sequence, QString content = QStringLiteral("hello"),
                                       QString role = QStringLiteral("user"))
    {
        SupabaseChatMessageRow row;
        row.id = QUuid::createUuid();
        row.companionId = QStringLiteral("wisp");
        row.localSequence = sequence;
        row.role = std::move(role);
        row.content = std::move(content);
        row.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42, 250), Qt::UTC);
        return row;
    }

    std::optional<TableError> failureOf(std::function<QCoro::Task<void>()> body)
    {
        return call<void>(std::move(body)).failure<TableError>();
    }

    bool configured = true;
    bool signedIn = true;

private:
    std::unique_ptr<SupabaseCompanionChatTable> m_service;
};

TEST_F(CloudChat, ALineGoesUpUnderTheBackendUserAndComesBackAsStored)
{
    SupabaseChatMessageRow sent = line(0);
    sent.userId = QUuid::createUuid(); // whatever the caller had, the signed-in user owns the row
    waitForTask(service().insertMessage(sent));

    const Json stored = backend.rows(table).at(0);
    EXPECT_EQ(stored["user_id"], adaId.toStdString());
    EXPECT_EQ(stored["created_at"], "2026-03-01T09:15:42.250Z");
    EXPECT_EQ(stored.size(), 7u) << stored.dump();
    const RecordedRequest request = backend.requestsTo(QStringLiteral("/rest/v1/") + table).at(0);
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("on_conflict")), QStringLiteral("id"));
    EXPECT_TRUE(request.header("Prefer").contains("resolution=ignore-duplicates"));

    const auto loaded = waitForTaskResult(service().loadMessages(QStringLiteral("wisp")));
    ASSERT_EQ(loaded.size(), 1u);
    sent.userId = QUuid(adaId);
    EXPECT_EQ(loaded[0], sent);
}

TEST_F(CloudChat, TheSameIdTwiceSucceedsAndKeepsTheFirstRow)
{
    SupabaseChatMessageRow first = line(0, QStringLiteral("first words"));
    waitForTask(service().insertMessage(first));
    SupabaseChatMessageRow again = first;
    again.content = QStringLiteral("changed words");
    waitForTask(service().insertMessage(again));
    waitForTask(service().insertMessages({first, again}));

    ASSERT_EQ(backend.rows(table).size(), 1u);
    EXPECT_EQ(backend.rows(table)[0]["content"], "first words");
}

TEST_F(CloudChat, ToolNotesNeverLeaveTheMachine)
{
    waitForTask(service().insertMessage(line(0, QStringLiteral("ran a tool"), QStringLiteral("tool_note"))));
    waitForTask(service().insertMessages({line(1, QStringLiteral("note"), QStringLiteral("tool_note")),
                                          line(2, QStringLiteral("reply"), QStringLiteral("assistant"))}));
    ASSERT_EQ(backend.rows(table).size(), 1u);
    EXPECT_EQ(backend.rows(table)[0]["role"], "assistant");
}

TEST_F(CloudChat, TwoHundredFiftyLinesGoInThreeRequestsInOrder)
{
    std::vector<SupabaseChatMessageRow> lines;
    for (int index = 0; index < 250; ++index)
        lines.push_back(line(index));
    waitForTask(service().insertMessages(lines));

    const auto requests = backend.requestsTo(QStringLiteral("/rest/v1/") + table);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].json().size(), 100u);
    EXPECT_EQ(requests[1].json().size(), 100u);
    EXPECT_EQ(requests[2].json().size(), 50u);
    EXPECT_EQ(requests[2].json()[49]["local_sequence"], 249);
    ASSERT_EQ(backend.rows(table).size(), 250u);
}

TEST_F(CloudChat, AFailedBatchKeepsWhatWentBeforeAndSendsNothingAfter)
{
    std::vector<SupabaseChatMessageRow> lines;
    for (int index = 0; index < 250; ++index)
        lines.push_back(line(index));
    // The first batch reaches the table; the one after it meets a server error.
    const QString path = QStringLiteral("/rest/v1/") + table;
    QObject scope; // the watch ends with the test
    bool armed = false;
    QObject::connect(&backend.server(), &LoopbackServer::requestReceived, &scope, [&] {
        if (armed || backend.requestsTo(path).size() != 1)
            return;
        armed = true;
        backend.answerNextWith(
            "POST", path, ScriptedReply::json(Json{{"code", "XX000"}, {"message", "internal error"}}, 500));
    });

    const auto failure = failureOf([&] { return service().insertMessages(lines); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), TableError::Kind::operationFailed);
    EXPECT_TRUE(failure->description().startsWith(QStringLiteral("Batch insert chat messages failed: ")))
        << failure->description().toStdString();
    EXPECT_EQ(backend.rows(table).size(), 100u);
    EXPECT_EQ(backend.requestsTo(path).size(), 2u);
}

TEST_F(CloudChat, ALoadReturnsOnlyTheUsersLinesWithThatCompanionInSequenceOrder)
{
    const auto row = [&](const QString& userId, const char* companion, int sequence) {
        SupabaseChatMessageRow value = line(sequence);
        value.userId = QUuid(userId);
        value.companionId = QString::fromLatin1(companion);
        Json json = value.encoded();
        json["user_id"] = userId.toStdString(); // stored in the database's lower case
        return json;
    };
    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const Json& json : {row(adaId, "wisp", 2), row(adaId, "wisp", 0), row(adaId, "ember", 1),
                             row(stranger, "wisp", 1), row(adaId, "wisp", 1)})
        putRow(table, json);

    const auto loaded = waitForTaskResult(service().loadMessages(QStringLiteral("wisp")));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].localSequence, 0);
    EXPECT_EQ(loaded[2].localSequence, 2);
    const RecordedRequest request = backend.requestsTo(QStringLiteral("/rest/v1/") + table).at(0);
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("user_id")),
              QStringLiteral("eq.") + adaId.toUpper());
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("order")),
              QStringLiteral("local_sequence.asc.nullslast,id.asc"));

    EXPECT_TRUE(waitForTaskResult(service().loadMessages(QStringLiteral("nobody"))).empty());
}

TEST_F(CloudChat, WindowsReadTheNewestRowsOrConsecutiveStretchesWithoutGapsOrRepeats)
{
    std::vector<SupabaseChatMessageRow> lines;
    for (int sequence = 0; sequence < 7; ++sequence)
        lines.push_back(line(sequence));
    waitForTask(service().insertMessages(lines));
    const auto sequences = [](const std::vector<SupabaseChatMessageRow>& rows) {
        std::vector<qint64> result;
        for (const SupabaseChatMessageRow& row : rows)
            result.push_back(row.localSequence);
        return result;
    };

    EXPECT_EQ(sequences(waitForTaskResult(
                  service().loadMessages(QStringLiteral("wisp"), {.limit = 3, .newest = true}))),
              (std::vector<qint64>{4, 5, 6}));
    std::vector<qint64> paged;
    for (qint64 offset = 0; offset < 9; offset += 3) {
        const auto page =
            waitForTaskResult(service().loadMessages(QStringLiteral("wisp"), {.offset = offset, .limit = 3}));
        const std::vector<qint64> got = sequences(page);
        paged.insert(paged.end(), got.begin(), got.end());
    }
    EXPECT_EQ(paged, (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(CloudChat, OneRowWithANullColumnFailsTheWholeLoad)
{
    Json broken = line(0).encoded();
    broken["user_id"] = adaId.toStdString();
    broken["content"] = nullptr;
    putRow(table, broken);
    const auto failure = call<std::vector<SupabaseChatMessageRow>>([&] {
                             return service().loadMessages(QStringLiteral("wisp"));
                         }).failure<TableError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), TableError::Kind::operationFailed);
    EXPECT_TRUE(failure->description().startsWith(QStringLiteral("Load chat messages failed: ")));
}

TEST_F(CloudChat, WithoutABackendOrAUserNothingIsSent)
{
    for (const bool withBackend : {false, true}) {
        SCOPED_TRACE(withBackend);
        configured = withBackend;
        signedIn = false;
        SupabaseCompanionChatTable signedOut(withBackend ? makeClient() : nullptr);
        waitForTask(signedOut.insertMessages({}));
        const auto failure =
            call<void>([&] { return signedOut.insertMessage(line(0)); }).failure<TableError>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->description(), QStringLiteral("Sign in to sync companion chat messages."));
        EXPECT_TRUE(call<std::vector<SupabaseChatMessageRow>>([&] {
                        return signedOut.loadMessages(QStringLiteral("wisp"));
                    }).failure<TableError>());
    }
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/") + table).empty());
}

struct FailureCase
{
    const char* name;
    ScriptedReply reply;
    TableError::Kind kind;
    const char* description;
};

class CloudChatFailures : public CloudChat, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(CloudChatFailures, AreSortedByStatusAndCode)
{
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/") + table, GetParam().reply, Repeat::always);
    const auto failure = call<std::vector<SupabaseChatMessageRow>>([&] {
                             return service().loadMessages(QStringLiteral("wisp"));
                         }).failure<TableError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GetParam().kind);
    if (GetParam().description) {
        EXPECT_EQ(failure->description(), QString::fromUtf8(GetParam().description));
    }
}

Json restBody(const char* code, const char* message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudChatFailures,
    ::testing::Values(
        FailureCase{
            "missingRelation",
            ScriptedReply::json(
                restBody("42P01", "relation \"public.companion_chat_messages\" does not exist"), 404),
            TableError::Kind::schemaMissing,
            "Load chat messages failed \u2014 companion chat table is not provisioned on Supabase yet."},
        FailureCase{"tableNotInSchemaCache",
                    ScriptedReply::json(restBody("PGRST205", "Could not find the table"), 404),
                    TableError::Kind::schemaMissing, nullptr},
        FailureCase{"gatewayTimeout", ScriptedReply::text("upstream request timeout", 504),
                    TableError::Kind::requestTimedOut,
                    "Load chat messages timed out while waiting for Supabase."},
        FailureCase{"a504InsideTheTextIsNoTimeout",
                    ScriptedReply::json(restBody("XX000", "row 504 could not be read"), 500),
                    TableError::Kind::operationFailed, nullptr},
        FailureCase{"truncatedBody", ScriptedReply::text(R"([{"id":"6f1c)", 200, "application/json"),
                    TableError::Kind::operationFailed, nullptr},
        FailureCase{"droppedConnection", ScriptedReply::dropConnection(),
                    TableError::Kind::networkUnavailable,
                    "Load chat messages failed \u2014 network unavailable."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudChat, ARequestWithoutAnswerTimesOutAfterTenSeconds)
{
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/") + table, ScriptedReply::noAnswer());
    service();
    auto load = call<std::vector<SupabaseChatMessageRow>>(
        [&] { return service().loadMessages(QStringLiteral("wisp")); });
    ASSERT_TRUE(backend.server().waitForRequests(2)); // the sign-in, then the load
    advance(SupabaseCompanionChatTable::requestTimeout);
    const auto failure = load.failure<TableError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), TableError::Kind::requestTimedOut);
}

} // namespace
} // namespace plumora::testing
