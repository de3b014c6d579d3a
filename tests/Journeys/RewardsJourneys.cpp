// The rewards a person meets when they come back: the ember kept warm over a missed day greets
// them, and a reward earned while the backend could not hear of it reaches it and is confirmed.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace plumora::testing {
namespace {

// The program with the engagement loop's flags on, as remote flags will turn them on, once
// `m_engagementOn` says so.
class RewardsJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        for (const char* flag : {"PLUMORA_FEATURE_QUESTS", "PLUMORA_FEATURE_QUEST_KNOCK",
                                 "PLUMORA_FEATURE_EMBER_STREAK", "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE"})
            environment.insert(QString::fromLatin1(flag),
                               m_engagementOn ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        return environment;
    }

    bool m_engagementOn = true;

    // The local day `daysFromToday` away, as the program keys its days.
    static QString localDay(int daysFromToday)
    {
        return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"));
    }
};

TEST_F(RewardsJourney, AKeptEmberGreetsOnReturnAndAStoredGrantReachesTheBackend)
{
    // The account is made before the engagement loop was on: the ember and the grant below are
    // all it has of it, on this machine and on the backend alike.
    m_engagementOn = false;
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    m_engagementOn = true;

    // The program keys the person's state by their account's id, as the profile writes it.
    const std::optional<QVariant> accountID = localBackendValue(QStringLiteral("SELECT id FROM auth_users"));
    ASSERT_TRUE(accountID);
    const std::string userKey = accountID->toString().toUpper().toStdString();
    Json defaults = readDefaults();
    // Four days of the ember, the last one the day before yesterday: one day to keep warm.
    defaults["plumora.emberStateByUserKey"] = {{userKey,
                                                {{"streakCount", 4},
                                                 {"lastActiveLocalDay", localDay(-2).toStdString()},
                                                 {"cozyDays", 1},
                                                 {"cozyCap", 2},
                                                 {"claimedMilestones", {3}}}}};
    const std::string grantKey = localDay(-1).toStdString() + "|mission_claim|journey";
    defaults["plumora.pendingGrantsByUserKey"] = {{userKey,
                                                   {{"grants",
                                                     {{{"idempotencyKey", grantKey},
                                                       {"event", "missionClaim"},
                                                       {"localDay", localDay(-1).toStdString()},
                                                       {"createdAt", 0},
                                                       {"tokenDelta", 30},
                                                       {"revealPending", false},
                                                       {"status", "pending"}}}}}}};
    ASSERT_NO_FATAL_FAILURE(writeDefaults(defaults));

    ASSERT_NO_FATAL_FAILURE(launch());
    const auto greeting = m_journal->waitFor(
        [](const JournalEvent& event) {
            return event.category == QStringLiteral("status") &&
                   event.message.endsWith(QStringLiteral(" is happy to see you"));
        },
        stepTimeout);
    EXPECT_TRUE(greeting) << "the restored account was not greeted";
    EXPECT_TRUE(waitForEventWith(QStringLiteral("ember_cozy_day_spent"), "missed", "1"))
        << "the missed day was not kept warm";

    EXPECT_TRUE(waitUntil(
        [&] {
            const Json now = readDefaults();
            const auto ledger =
                now.value("plumora.pendingGrantsByUserKey", Json::object()).value(userKey, Json());
            return ledger.is_object() && ledger.at("grants").at(0).at("status") == "confirmed";
        },
        stepTimeout))
        << "the grant was not confirmed in the defaults";
    ASSERT_NO_FATAL_FAILURE(quit());
    // The day's first missions may pay as well once the loop is on; the stored grant is there once.
    const std::optional<QVariant> granted =
        localBackendValue(QStringLiteral("SELECT token_delta FROM reward_grants WHERE idempotency_key = '%1'")
                              .arg(QString::fromStdString(grantKey)));
    ASSERT_TRUE(granted) << "the local backend does not hold the stored grant";
    EXPECT_EQ(granted->toLongLong(), 30);
    const std::optional<QVariant> balance =
        localBackendValue(QStringLiteral("SELECT balance FROM reward_wallets"));
    ASSERT_TRUE(balance) << "the local backend keeps no wallet";
    EXPECT_GE(balance->toLongLong(), 30) << "the local backend does not hold the grant's tokens";
}

} // namespace
} // namespace plumora::testing
