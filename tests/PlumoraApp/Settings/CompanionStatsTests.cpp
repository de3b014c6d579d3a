#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

namespace plumora::testing {
namespace {

class PettingCounts : public BackendTest
{
protected:
    PettingCounts()
    {
        clock.setWallTime(QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC));
        Json row = Json::object();
        row["user_id"] = adaId.toStdString();
        row["total_pets"] = 12;
        row["daily_pets"] = 3;
        row["daily_pet_date"] = "2026-03-09";
        putRow(QStringLiteral("user_companion_stats"), row);
    }

    void load(std::function<bool()> isCurrent)
    {
        ServiceCall<void>(clock, [this, isCurrent](TaskContext context) {
            return stats.loadCompanionStats(context, isCurrent);
        }).result();
    }

    SupabaseInteractionService interaction{adapterClient(SupabaseInteractionService::operationTimeout, true),
                                           clock};
    CompanionStatsModel stats{{.clock = clock, .interaction = &interaction}};
};

TEST_F(PettingCounts, ALoadStillCurrentPublishesTheCounts)
{
    QSignalSpy changed(&stats, &CompanionStatsModel::companionStatsChanged);
    load([] { return true; });
    EXPECT_EQ(stats.totalPets(), 12);
    EXPECT_EQ(stats.dailyPets(), 3);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PettingCounts, ALoadOvertakenByAnotherProfileLoadIsDropped)
{
    load([] { return false; });
    EXPECT_EQ(stats.totalPets(), 0);
}

TEST_F(PettingCounts, AFailedLoadKeepsWhatWasShown)
{
    // No backend configured: the load fails.
    SupabaseInteractionService unconfigured{nullptr, clock};
    CompanionStatsModel offline{{.clock = clock, .interaction = &unconfigured}};
    CompanionStatsModel::CompanionStats shown;
    shown.totalPets = 5;
    offline.setCompanionStats(shown);
    ServiceCall<void>(clock, [&offline](TaskContext context) {
        return offline.loadCompanionStats(context, [] { return true; });
    }).result();
    EXPECT_EQ(offline.totalPets(), 5);
}

} // namespace
} // namespace plumora::testing
