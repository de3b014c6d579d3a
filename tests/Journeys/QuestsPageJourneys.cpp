// The quests tab as a person meets it: a new user's first day on the journey timeline with the
// quests' token chips and the balance chip; then, with a chest day done (a ledger seeded in the
// temporary home), the day-done note, the chest pulsing, a click revealing what it granted and
// the local backend's balance rising by it.

#include "Journeys/Journey.h"
#include "Journeys/JourneyScreen.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <vector>

namespace plumora::testing {
namespace {
// Its own names: the journeys are built in unity batches.
namespace quests_page {

constexpr int questsTabIndex = 1;
// Seconds between the Unix epoch and 2001-01-01, the base of the defaults' dates.
// The journey's third day carries a chest of 25 tokens and no parts.
constexpr int chestDay = 3;
constexpr qint64 chestTokens = 25;

// The colours the card draws in: the chips' token purple, the gifts' blue and the reveal's green.
bool tokenPurple(QColor c)
{
    // Also the lighter shades of the chips' small glyphs over the light panel.
    return c.blue() > 180 && c.red() - c.green() > 40 && c.blue() - c.green() > 70;
}
bool giftBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() > 100 && c.green() < 165;
}
// The day-done note's fill: the token purple, faint over the light panel.
bool noteLavender(QColor c)
{
    const int blueOverGreen = c.blue() - c.green();
    const int redOverGreen = c.red() - c.green();
    return c.blue() > 235 && blueOverGreen >= 12 && blueOverGreen <= 35 && redOverGreen >= 2 &&
           redOverGreen <= 16;
}
bool revealGreen(QColor c)
{
    return c.green() > 170 && c.red() < 100 && c.blue() < 140 && c.green() - c.blue() > 60;
}

class QuestsPageJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        for (const char* flag : {"PLUMORA_FEATURE_QUESTS", "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE"})
            environment.insert(QString::fromLatin1(flag), QStringLiteral("enabled"));
        return environment;
    }

    // The quests card is known by the balance chip's purple, which no other page draws.
    std::optional<QRect> openQuestsTab()
    {
        return openPanelOnTab(questsTabIndex, [&](const QRect& panel) {
            return countIn(panel.adjusted(0, 80, 0, 0), tokenPurple) > 40;
        });
    }

    // The signed-in person's entry of a per-user key of the defaults; null while there is none.
    Json userEntry(const char* key) const
    {
        const Json byUser = readDefaults().value(key, Json::object());
        return byUser.is_object() && byUser.size() == 1 ? byUser.begin().value() : Json();
    }
    // The chest's grant as the defaults hold it; null while there is none.
    Json chestGrant() const
    {
        const Json ledger = userEntry("plumora.pendingGrantsByUserKey");
        if (ledger.is_object())
            for (const Json& grant : ledger.value("grants", Json::array()))
                if (grant.value("idempotencyKey", std::string()) ==
                    "ember_milestone|" + std::to_string(chestDay))
                    return grant;
        return Json();
    }
};

TEST_F(QuestsPageJourney, TheFirstDayShowsItsQuestsAndAChestDayDoneOpensItsChest)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const std::optional<QRect> card = openQuestsTab();
    ASSERT_TRUE(card) << "the quests tab did not show";
    // The first day's set is the card's: it is what the defaults now hold.
    ASSERT_TRUE(waitUntil(
        [&] {
            const Json ledger = userEntry("plumora.missionLedgerStateByUserKey");
            return ledger.is_object() && ledger.contains("dailyMissionSet") &&
                   ledger.at("dailyMissionSet").value("tutorialDay", 0) == 1 &&
                   !ledger.at("dailyMissionSet").value("missions", Json::array()).empty();
        },
        stepTimeout))
        << "no first day of the journey in the defaults";
    // Below the tab bar: the timeline's gifts, and the purple of the balance chip and of the
    // quests' token chips, which only the quests card draws.
    const QRect below = card->adjusted(0, 100, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return countIn(below, tokenPurple) > 150; }, stepTimeout))
        << "no token chips on the card";
    // The timeline may draw its gifts a little after the chips.
    int giftPatch = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            giftPatch = largestPatchIn(below, giftBlue).count;
            return giftPatch > 150;
        },
        stepTimeout))
        << "no gifts on the timeline: the largest blue patch is " << giftPatch << " px";
    screenshot(QStringLiteral("quests-first-day"));
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    const qint64 balanceBefore = localBackendValue(QStringLiteral("SELECT balance FROM reward_wallets"))
                                     .value_or(QVariant(0))
                                     .toLongLong();

    ASSERT_NO_FATAL_FAILURE(makeTodayADoneChestDay(accountUserKey(), chestDay));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "the companion did not come back after the relaunch";
    const std::optional<QRect> done = openQuestsTab();
    ASSERT_TRUE(done) << "the quests tab did not show";
    const QRect area = done->adjusted(0, 150, 0, 0);
    // The chest's gift is the largest blue on the card, and it pulses.
    PixelPatch gift;
    ASSERT_TRUE(waitUntil(
        [&] {
            gift = largestPatchIn(area, giftBlue);
            return gift.count > 1500;
        },
        stepTimeout))
        << "no chest to open";
    EXPECT_GT(largestPatchIn(area, noteLavender).count, 5000) << "no day-done note";
    const QRect around = gift.bounds.adjusted(-8, -8, 8, 8);
    const QImage still = m_screen->grab(around);
    EXPECT_TRUE(waitUntil([&] { return changedPixels(still, m_screen->grab(around)) > 40; }, stepTimeout))
        << "the chest does not pulse";
    screenshot(QStringLiteral("quests-chest-unlockable"));

    m_hands->click(gift.bounds.center());
    EXPECT_TRUE(waitUntil([&] { return largestPatchIn(area, revealGreen).count > 1500; }, stepTimeout))
        << "the click revealed nothing";
    screenshot(QStringLiteral("quests-chest-revealed"));
    ASSERT_TRUE(waitUntil([&] { return chestGrant().is_object(); }, stepTimeout))
        << "the chest granted nothing";
    EXPECT_EQ(chestGrant().value("tokenDelta", qint64(0)), chestTokens);
    EXPECT_TRUE(
        waitUntil([&] { return chestGrant().value("status", std::string()) == "confirmed"; }, stepTimeout))
        << "the local backend did not confirm the chest's grant";
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::optional<QVariant> balance =
        localBackendValue(QStringLiteral("SELECT balance FROM reward_wallets"));
    ASSERT_TRUE(balance) << "the local backend keeps no wallet";
    EXPECT_EQ(balance->toLongLong(), balanceBefore + chestTokens);
}

// The month's quests: whatever month the person meets the card in, it holds a monthly set
// named for that month, live now, as the program keeps it in the defaults.
TEST_F(QuestsPageJourney, TheMonthlyQuestsAreLiveInTheMonthThePersonMeetsThem)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openQuestsTab()) << "the quests tab did not show";
    const std::string month =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM yyyy")).toStdString();
    Json monthly;
    EXPECT_TRUE(waitUntil(
        [&] {
            const Json ledger = userEntry("plumora.missionLedgerStateByUserKey");
            monthly = ledger.is_object() ? ledger.value("monthlyMissionSet", Json()) : Json();
            return monthly.is_object();
        },
        stepTimeout))
        << "no monthly set in the defaults";
    ASSERT_TRUE(monthly.is_object());
    EXPECT_EQ(monthly.value("title", std::string()), month);
    EXPECT_EQ(monthly.value("availability", std::string()), "currentMonth");
    EXPECT_EQ(monthly.value("missions", Json::array()).size(), 3u);
    screenshot(QStringLiteral("quests-monthly"));
    closePanel();
}

} // namespace quests_page
} // namespace
} // namespace plumora::testing
