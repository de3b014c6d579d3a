#include "LocalRestFixture.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QSqlQuery>

namespace plumora::testing {
namespace {

const QString companionTable = QStringLiteral("user_companion_v1_state");
const QString accountTable = QStringLiteral("user_account_v1_state");
const QString companionConflict = QStringLiteral("on_conflict=user_id,companion_id");
const LocalHeaderList mergeAndReturn{{"Prefer", "resolution=merge-duplicates,return=representation"}};

class ProgressionStateTables : public LocalRestTest
{
protected:
    // The client sends the owner in upper case, as the hosted tables take it.
    static Json companionRow(const QString& user, const char* companion, qint64 level)
    {
        return Json{{"user_id", user.toUpper().toStdString()},
                    {"companion_id", companion},
                    {"progression_state", {{"level", level}}},
                    {"care_state", Json::object()},
                    {"inventory_state", Json::object()}};
    }

    LocalReply upsertCompanion(const Json& row, const QString& caller = restUserA)
    {
        return post(companionTable, row, as(caller), mergeAndReturn,
                    companionConflict +
                        QStringLiteral("&select=companion_id,progression_state,updated_at&limit=1"));
    }
};

TEST_F(ProgressionStateTables, AnUpsertMergesIntoTheUsersRowOfThatCompanionAndStampsEveryWrite)
{
    const LocalReply first = upsertCompanion(companionRow(restUserA, "pebble", 1));
    ASSERT_EQ(first.status, 201) << first.body.toStdString();
    EXPECT_EQ(bodyOf(first), Json::parse(R"([{"companion_id":"pebble","progression_state":{"level":1},
                              "updated_at":"2026-03-09T10:00:00.000+00:00"}])"));

    clock.advance(std::chrono::minutes(5));
    Json sentStamp = companionRow(restUserA, "pebble", 2);
    sentStamp["updated_at"] = "1999-01-01T00:00:00Z";
    const LocalReply second = upsertCompanion(sentStamp);
    ASSERT_EQ(second.status, 201) << second.body.toStdString();
    EXPECT_EQ(bodyOf(second).at(0).at("updated_at"), "2026-03-09T10:05:00.000+00:00")
        << "the database's time, never the caller's";
    ASSERT_EQ(upsertCompanion(companionRow(restUserA, "zuva", 4)).status, 201);

    const std::vector<Json> rows = backend.rest().rows(companionTable);
    ASSERT_EQ(rows.size(), 2u) << "one row per user and companion";
    EXPECT_EQ(rows.at(0).at("progression_state").at("level"), 2);
    EXPECT_EQ(rows.at(0).at("user_id"), restUserA.toStdString());
}

TEST_F(ProgressionStateTables, TheAccountRowIsOnePerUser)
{
    const auto upsertAccount = [&](qint64 version) {
        const Json row{{"user_id", restUserA.toUpper().toStdString()},
                       {"mission_ledger", {{"tutorialSeedVersion", version}}},
                       {"inventory_ledger", Json::object()}};
        return post(accountTable, row, as(restUserA), mergeAndReturn, QStringLiteral("on_conflict=user_id"));
    };
    ASSERT_EQ(upsertAccount(1).status, 201);
    ASSERT_EQ(upsertAccount(2).status, 201);
    ASSERT_EQ(backend.rest().rows(accountTable).size(), 1u);
    EXPECT_EQ(backend.rest().rows(accountTable).at(0).at("mission_ledger").at("tutorialSeedVersion"), 2);

    const LocalReply read = get(accountTable, QStringLiteral("select=mission_ledger&user_id=eq.") +
                                                  restUserA.toUpper() + QStringLiteral("&limit=1"));
    EXPECT_EQ(bodyOf(read), Json::parse(R"([{"mission_ledger":{"tutorialSeedVersion":2}}])"));
}

TEST_F(ProgressionStateTables, AConflictTargetOtherThanTheKeyIsRefused)
{
    const LocalReply reply = post(companionTable, companionRow(restUserA, "pebble", 1), as(restUserA),
                                  mergeAndReturn, QStringLiteral("on_conflict=companion_id"));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(codeOf(reply), QStringLiteral("42P10"));
}

// The owner is the bearer's user; the client sends user_id itself, so the rule must hold it.
TEST_F(ProgressionStateTables, AnotherUserCanNeitherReadNorWriteTheRows)
{
    ASSERT_EQ(upsertCompanion(companionRow(restUserA, "pebble", 3)).status, 201);

    const LocalReply read = get(companionTable, QStringLiteral("user_id=eq.") + restUserA, as(restUserB));
    EXPECT_EQ(bodyOf(read), Json::array());

    const LocalReply overwrite = upsertCompanion(companionRow(restUserA, "pebble", 9), restUserB);
    EXPECT_EQ(overwrite.status, 403);
    EXPECT_EQ(codeOf(overwrite), QStringLiteral("42501"));
    const LocalReply insert = upsertCompanion(companionRow(restUserA, "zuva", 9), restUserB);
    EXPECT_EQ(insert.status, 403);

    const std::vector<Json> rows = backend.rest().rows(companionTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).at("progression_state").at("level"), 3);
    // The other user's own row is theirs.
    ASSERT_EQ(upsertCompanion(companionRow(restUserB, "pebble", 5), restUserB).status, 201);
    EXPECT_EQ(bodyOf(get(companionTable, QStringLiteral("select=companion_id"), as(restUserB))),
              Json::parse(R"([{"companion_id":"pebble"}])"));
}

TEST_F(ProgressionStateTables, TheDatabaseHoldsOneRowPerUserAndCompanion)
{
    ASSERT_EQ(upsertCompanion(companionRow(restUserA, "pebble", 1)).status, 201);
    QSqlQuery duplicate(backend.store().database());
    EXPECT_FALSE(duplicate.exec(QStringLiteral(
        "INSERT INTO rest_rows (table_name, row_key, owner, document) VALUES ('user_companion_v1_state', "
        "'another key', '0b4e28ba-2fa1-11d2-883f-0016d3cca427', '{\"companion_id\":\"pebble\"}')")));
}

} // namespace
} // namespace plumora::testing
