// What a default install shows a person, with no flag in the program's environment, no pack
// added and no companion chosen before: the bundled configuration and the shipped companions
// alone bring the day's quest to the companion's bubble, the Daily Quests tab, a chest day's
// chest and the reveal of what it gave, a piece of an accessory collected in parts, and the
// first start's companion at one of its family's activities.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <vector>

namespace plumora::testing {
namespace {
// Its own names: the journeys are built in unity batches.
namespace default_reach {

constexpr int questsTabIndex = 1;
constexpr int inventoryTabIndex = 2;
// How long a companion left to itself may take to choose one of its family's activities.
constexpr std::chrono::milliseconds activityTimeout = 150s;
// How far the companion's clock jumps at a time while the journey waits for such an activity.
constexpr std::chrono::milliseconds activityClockStep = 30s;
// The band of the inventory's first collection card's bar of parts, from the panel's top-left
// corner, with room for the status line above the page, which may or may not show.
constexpr QRect firstCardBar(90, 262, 320, 64);
// Seconds between the Unix epoch and 2001-01-01, the base of the defaults' dates.
// The journey's third day carries a chest of 25 tokens.
constexpr int chestDay = 3;
const std::string chestKey = "ember_milestone|3";

bool giftBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() > 100 && c.green() < 165;
}

// The lit segments of a collection card's bar of parts.
bool brandBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 80 && c.green() > 90 && c.green() < 170;
}

// The purple of the quests' token chips and the balance chip, which only the quests card draws.
bool tokenPurple(QColor c)
{
    return c.blue() > 180 && c.red() - c.green() > 40 && c.blue() - c.green() > 70;
}

class DefaultReachJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override { return std::nullopt; }

    std::optional<QRect> openQuestsTab()
    {
        return openPanelOnTab(questsTabIndex, [&](const QRect& panel) {
            return tokenPurpleIn(panel.adjusted(0, 80, 0, 0)) > 40;
        });
    }
    // The person's chest grant as the defaults hold it; null while there is none.
    Json chestGrant(const std::string& user, const std::string& key = chestKey) const
    {
        const Json ledger =
            readDefaults().value("plumora.pendingGrantsByUserKey", Json::object()).value(user, Json());
        if (ledger.is_object())
            for (const Json& grant : ledger.value("grants", Json::array()))
                if (grant.value("idempotencyKey", std::string()) == key)
                    return grant;
        return Json();
    }
    int tokenPurpleIn(QRect area) { return countIn(area, tokenPurple); }
    void settlesIntoOneOfItsFamilysActivities(const QString& packID, const QStringList& activities);
    // On a done chest day: opens the day's chest on the quests card, then holds open the box
    // that waits on the desktop with what it gave.
    void openTheChestAndItsBox(const std::string& user, const std::string& key)
    {
        const std::optional<QRect> card = openQuestsTab();
        ASSERT_TRUE(card) << "the quests tab did not show";
        const QRect area = card->adjusted(0, 150, 0, 0);
        PixelPatch gift;
        ASSERT_TRUE(waitUntil(
            [&] {
                gift = largestPatchIn(area, giftBlue);
                return gift.count > 1500;
            },
            stepTimeout))
            << "no chest to open";
        m_hands->click(gift.bounds.center());
        ASSERT_TRUE(waitUntil([&] { return chestGrant(user, key).is_object(); }, stepTimeout))
            << "the chest granted nothing";
        screenshot(QStringLiteral("default-reach-chest-opened"));
        closePanel();

        // The box's card is 232 points wide, the reward's 300.
        ASSERT_TRUE(waitUntil([&] { return overlayTakesEveryClick(); }, stepTimeout))
            << "no box with the chest's reward waits on the desktop";
        const QRect box = settledRevealBox(200, stepTimeout);
        ASSERT_FALSE(box.isEmpty()) << "no box with the chest's reward waits on the desktop";
        ASSERT_TRUE(pressOnOverlay(box.center())) << "the overlay heard no press on the box";
        const bool opened =
            waitUntil([&] { return !chestGrant(user, key).value("revealPending", true); }, stepTimeout);
        m_hands->release();
        ASSERT_TRUE(opened) << "holding the box did not open it";
        EXPECT_TRUE(waitUntil([&] { return revealCardBounds().width() > 280; }, stepTimeout))
            << "the opened box shows no reward";
        screenshot(QStringLiteral("default-reach-chest-revealed"));
    }
};

TEST_F(DefaultReachJourney, TheKnockAndTheDailyQuestsTabNeedNoFlag)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    const auto presented =
        waitForEvent(QStringLiteral("quest_knock"), QStringLiteral("quest_knock_presented"));
    ASSERT_TRUE(presented) << "opening the panel brought no knock";
    EXPECT_FALSE(presented->metadata.value("mission_id", std::string()).empty())
        << "the knock invites to no mission";

    const auto open = panel();
    ASSERT_TRUE(open);
    m_hands->click(tabPillPoint(open->geometry, questsTabIndex));
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel closed on the tab's click";
    const auto settled = panel();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(
        waitUntil([&] { return tokenPurpleIn(settled->geometry.adjusted(0, 100, 0, 0)) > 150; }, stepTimeout))
        << "the Daily Quests tab shows no quests";
    screenshot(QStringLiteral("default-reach-quests-tab"));
}

// The chest of a done chest day opens on the quests card, and what it gave waits on the desktop
// in its box until the person holds it open.
TEST_F(DefaultReachJourney, AChestDaysChestOpensAndItsRewardIsRevealed)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openQuestsTab()) << "the quests tab did not show";
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty());
    ASSERT_NO_FATAL_FAILURE(makeTodayADoneChestDay(user, chestDay));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "the companion did not come back after the relaunch";
    ASSERT_NO_FATAL_FAILURE(openTheChestAndItsBox(user, chestKey));
    EXPECT_EQ(chestGrant(user, chestKey).value("tokenDelta", qint64(0)), 25);
}

// Zuva's accessories are collected piece by piece: the second day's chest holds a piece of one,
// and the inventory then shows its card with that piece.
TEST_F(DefaultReachJourney, TheFirstStartsCompanionCollectsAPieceFromTheSecondDaysChest)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(switchToZuvaFromTheTray());
    ASSERT_TRUE(openQuestsTab()) << "the quests tab did not show";
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty());
    ASSERT_NO_FATAL_FAILURE(makeTodayADoneChestDay(user, 2));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come back after the relaunch";
    const std::string key = "ember_milestone|2";
    ASSERT_NO_FATAL_FAILURE(openTheChestAndItsBox(user, key));
    const Json part = chestGrant(user, key).value("partDelta", Json());
    ASSERT_TRUE(part.is_object()) << "the chest held no piece";
    EXPECT_EQ(part.value("count", qint64(0)), 1);
    EXPECT_FALSE(part.value("accessoryID", std::string()).empty()) << "the piece is of no accessory";

    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    const auto open = panel();
    ASSERT_TRUE(open);
    m_hands->click(tabPillPoint(open->geometry, inventoryTabIndex));
    ASSERT_TRUE(waitForPanelToSettle());
    // One of the three segments lit.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto shown = panel();
            return shown && countIn(firstCardBar.translated(shown->geometry.topLeft()), brandBlue) > 250;
        },
        stepTimeout))
        << "the accessory's card with its piece did not show";
    screenshot(QStringLiteral("default-reach-collection-card"));
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json collection = readDefaults().at("plumora.collectionStateByUserKey").at(user);
    EXPECT_EQ(collection.at("partsByAccessoryID").value(part.value("accessoryID", std::string()), qint64(0)),
              1);
}

// A companion of a family with activities of its own, left to itself on the desktop, settles into
// one of them (its status line names it).
void DefaultReachJourney::settlesIntoOneOfItsFamilysActivities(const QString& packID,
                                                               const QStringList& activities)
{
    // Signed up on an earlier launch: what the companion does alone is the point here.
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson(packID));
    const auto tookUpAFamilyActivity = [&] {
        return bool(m_journal->waitFor(
            [&](const JournalEvent& event) {
                return event.category == QStringLiteral("status") && activities.contains(event.message);
            },
            0ms));
    };
    // The companion picks among its moves at random; its family's stand beside the others.
    // The breathers between its moves and the moves themselves run on its clock, which jumps.
    EXPECT_TRUE(waitJumpingTheClock(tookUpAFamilyActivity, activityClockStep, activityTimeout))
        << packID.toStdString() << " took up none of its family's activities";
    settledFigure();
    screenshot(QStringLiteral("default-reach-family-activity-") + packID);
}

// Zuva's family: a read, a nap, popcorn, work, a rest.
TEST_F(DefaultReachJourney, TheFirstStartsCompanionSettlesIntoOneOfItsFamilysActivities)
{
    settlesIntoOneOfItsFamilysActivities(
        QStringLiteral("zuva"),
        {QStringLiteral("Zuva kicked back to relax"), QStringLiteral("Zuva settled into a good read"),
         QStringLiteral("Zuva settled in with popcorn"), QStringLiteral("Zuva curled up for a nap"),
         QStringLiteral("Zuva got to work")});
}

// The meme family does quiet things between its gags: a read, a game, a nap, a sleep, popcorn.
TEST_F(DefaultReachJourney, DoruSettlesIntoOneOfItsFamilysActivities)
{
    settlesIntoOneOfItsFamilysActivities(
        QStringLiteral("doru"),
        {QStringLiteral("Doru settled in to read"), QStringLiteral("Doru booted up a game"),
         QStringLiteral("Doru drifted into a nap"), QStringLiteral("Doru konked out for a bit"),
         QStringLiteral("Doru settled in with popcorn")});
}

} // namespace default_reach
} // namespace
} // namespace plumora::testing
