// What a default install shows a person, with no flag in the program's environment and no pack
// added: the bundled configuration and the shipped companions alone bring the day's quest to the
// companion's bubble, the Daily Quests tab, a chest day's chest and the reveal of what it gave.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace plumora::testing {
namespace {
// Its own names: the journeys are built in unity batches.
namespace default_reach {

constexpr int questsTabIndex = 1;
// Seconds between the Unix epoch and 2001-01-01, the base of the defaults' dates.
// The journey's third day carries a chest of 25 tokens.
constexpr int chestDay = 3;
const std::string chestKey = "ember_milestone|3";

bool giftBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() > 100 && c.green() < 165;
}

// The purple of the quests' token chips and the balance chip, which only the quests card draws.
bool tokenPurple(QColor c)
{
    return c.blue() > 180 && c.red() - c.green() > 40 && c.blue() - c.green() > 70;
}

class DefaultReachJourney : public Journey
{
protected:
    PixelPatch largestPatchIn(QRect area, bool (*matches)(QColor))
    {
        const QImage shot = m_screen->grab(area);
        const int width = shot.width();
        std::vector<bool> mask(std::size_t(width) * std::size_t(shot.height()));
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < width; ++x)
                mask[std::size_t(y) * width + x] = matches(shot.pixelColor(x, y));
        PixelPatch largest = largestPatch(std::move(mask), width);
        largest.bounds.translate(area.topLeft());
        return largest;
    }
    std::optional<QRect> openQuestsTab()
    {
        if (!openPanel())
            return std::nullopt;
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, questsTabIndex));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional(settled->geometry) : std::nullopt;
    }
    // The person's chest grant as the defaults hold it; null while there is none.
    Json chestGrant(const std::string& user) const
    {
        const Json ledger =
            readDefaults().value("plumora.pendingGrantsByUserKey", Json::object()).value(user, Json());
        if (ledger.is_object())
            for (const Json& grant : ledger.value("grants", Json::array()))
                if (grant.value("idempotencyKey", std::string()) == chestKey)
                    return grant;
        return Json();
    }
    int tokenPurpleIn(QRect area)
    {
        const QImage shot = m_screen->grab(area);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += tokenPurple(shot.pixelColor(x, y)) ? 1 : 0;
        return count;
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
    ASSERT_TRUE(waitUntil([&] { return chestGrant(user).is_object(); }, stepTimeout))
        << "the chest granted nothing";
    EXPECT_EQ(chestGrant(user).value("tokenDelta", qint64(0)), 25);
    screenshot(QStringLiteral("default-reach-chest-opened"));
    closePanel();

    // The box's card is 232 points wide, the reward's 300.
    ASSERT_TRUE(
        waitUntil([&] { return overlayTakesEveryClick() && revealCardBounds().width() > 200; }, stepTimeout))
        << "no box with the chest's reward waits on the desktop";
    const QRect box = revealCardBounds();
    m_hands->moveTo(box.center());
    m_hands->press();
    const bool opened =
        waitUntil([&] { return !chestGrant(user).value("revealPending", true); }, stepTimeout);
    m_hands->release();
    ASSERT_TRUE(opened) << "holding the box did not open it";
    EXPECT_TRUE(waitUntil([&] { return revealCardBounds().width() > 280; }, stepTimeout))
        << "the opened box shows no reward";
    screenshot(QStringLiteral("default-reach-chest-revealed"));
}

} // namespace default_reach
} // namespace
} // namespace plumora::testing
