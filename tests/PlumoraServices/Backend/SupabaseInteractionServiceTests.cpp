#include "BackendTestSupport.h"

#include "TestSupport/QtPrinters.h"

#include "PlumoraServices/Backend/SupabaseInteractionService.h"

namespace plumora::testing {
namespace {

using InteractionError = SupabaseInteractionService::ServiceError;
using Stats = SupabaseInteractionService::CompanionStats;

const QString statsTable = QStringLiteral("user_companion_stats");
const QString petPath = QStringLiteral("/rest/v1/rpc/plumora_record_pet");

class Petting : public BackendTest
{
protected:
    Petting()
    {
        // Late evening in UTC, so a minute later is another day.
        clock.setWallTime(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 30), Qt::UTC));
    }

    SupabaseInteractionService& service()
    {
        if (!m_service)
            m_service = std::make_unique<SupabaseInteractionService>(
                configured ? adapterClient(SupabaseInteractionService::operationTimeout, signedIn) : nullptr,
                clock);
        return *m_service;
    }

    Stats load()
    {
        return ServiceCall<Stats>(clock, [this](TaskContext context) { return service().loadStats(context); })
            .result();
    }

    ServiceCall<Stats> pet()
    {
        return ServiceCall<Stats>(clock,
                                  [this](TaskContext context) { return service().recordPet(context, 1); });
    }

    void storeRow(qint64 total, qint64 daily, const char* date)
    {
        Json row = Json::object();
        row["user_id"] = adaId.toStdString();
        row["total_pets"] = total;
        row["daily_pets"] = daily;
        row["daily_pet_date"] = date;
        putRow(statsTable, row);
    }

    static Json petAnswer(qint64 total, qint64 daily, bool limit)
    {
        Json row = Json::object();
        row["out_total_pets"] = total;
        row["out_daily_pets"] = daily;
        row["out_daily_pet_date"] = "2026-03-09";
        row["out_daily_limit_reached"] = limit;
        return Json::array({row});
    }

    bool configured = true;
    bool signedIn = true;

private:
    std::unique_ptr<SupabaseInteractionService> m_service;
};

TEST_F(Petting, AUserWithoutARowHasNoPetsToday)
{
    EXPECT_EQ(load(), (Stats{0, 0, QStringLiteral("2026-03-09"), false}));
    const RecordedRequest request = backend.requestsTo(QStringLiteral("/rest/v1/") + statsTable).at(0);
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("user_id")),
              QStringLiteral("eq.") + adaId.toUpper());
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));
}

struct RowCase
{
    const char* name;
    qint64 daily;
    const char* date;
    Stats expected;
};

class StoredRows : public Petting, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(StoredRows, LoadAsOfToday)
{
    storeRow(40, GetParam().daily, GetParam().date);
    EXPECT_EQ(load(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRows,
    ::testing::Values(
        RowCase{"yesterdaysLimitIsGone", 10, "2026-03-08", {40, 0, QStringLiteral("2026-03-09"), false}},
        RowCase{"nineToday", 9, "2026-03-09", {40, 9, QStringLiteral("2026-03-09"), false}},
        RowCase{"tenTodayIsTheLimit", 10, "2026-03-09", {40, 10, QStringLiteral("2026-03-09"), true}},
        RowCase{"twelveToday", 12, "2026-03-09", {40, 12, QStringLiteral("2026-03-09"), true}},
        RowCase{"anotherFormatIsAnotherDay", 10, "2026-3-9", {40, 0, QStringLiteral("2026-03-09"), false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Petting, TheDayTurnsAtMidnightUtcOnTheClock)
{
    storeRow(40, 10, "2026-03-09");
    EXPECT_TRUE(load().dailyLimitReached);
    advance(std::chrono::minutes(1));
    EXPECT_EQ(load(), (Stats{40, 0, QStringLiteral("2026-03-10"), false}));
}

TEST_F(Petting, APetIsCountedByTheBackendUpToTheDailyLimit)
{
    storeRow(50, 9, "2026-03-09");
    EXPECT_EQ(pet().result(), (Stats{51, 10, QStringLiteral("2026-03-09"), true}));
    const Json sent = backend.requestsTo(petPath).at(0).json();
    EXPECT_EQ(sent, Json::parse(R"({"p_pet_count":1})"));
    EXPECT_EQ(pet().result(), (Stats{51, 10, QStringLiteral("2026-03-09"), true}));
    EXPECT_EQ(backend.rows(statsTable).at(0)["total_pets"], 51);
}

TEST_F(Petting, APetTakesTheBackendsAnswerAsItIs)
{
    backend.answerNextWith("POST", petPath, ScriptedReply::json(petAnswer(51, 3, true)));
    EXPECT_EQ(pet().result(), (Stats{51, 3, QStringLiteral("2026-03-09"), true}));

    backend.answerNextWith("POST", petPath, ScriptedReply::json(Json::array()));
    EXPECT_EQ(pet().result(), (Stats{51, 3, QStringLiteral("2026-03-09"), true}))
        << "an empty answer gives zeros, which never go below an answer already given";
}

TEST_F(Petting, AnswersArrivingOutOfOrderKeepTheLargerTotal)
{
    int calls = 0;
    backend.server().on("POST", petPath, [&calls](const RecordedRequest&) {
        // The first pet's answer is slow and arrives after the second's.
        return ++calls == 1
                   ? ScriptedReply::json(petAnswer(5, 5, false)).afterDelay(std::chrono::milliseconds(200))
                   : ScriptedReply::json(petAnswer(6, 6, false));
    });
    service();
    auto first = pet();
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    auto second = pet();
    EXPECT_EQ(second.result().totalPets, 6);
    EXPECT_EQ(first.result().totalPets, 6);
}

TEST_F(Petting, AMissingTableNamesTheSetupScript)
{
    Json body = Json::object();
    body["code"] = "42883";
    body["message"] = "function public.plumora_record_pet(integer) does not exist";
    backend.answerNextWith("POST", petPath, ScriptedReply::json(body, 404));
    const auto failure = pet().failure<InteractionError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(),
              QStringLiteral("Interaction stats are not provisioned on Supabase yet. Run "
                             "./scripts/setup-interaction-stats.sh for the linked project."));
}

TEST_F(Petting, WithoutAUserNothingIsAsked)
{
    signedIn = false;
    const auto failure = pet().failure<InteractionError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(), QStringLiteral("Sign in to track companion interactions."));
    EXPECT_TRUE(backend.requestsTo(petPath).empty());
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/") + statsTable).empty());
}

} // namespace
} // namespace plumora::testing
