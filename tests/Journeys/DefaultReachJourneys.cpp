// What a default install shows a person, with no flag in the program's environment: the
// bundled configuration alone turns the quests on, so the first panel of the day brings the
// day's quest to the companion's bubble and the Daily Quests tab shows the day's quests.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {
// Its own names: the journeys are built in unity batches.
namespace default_reach {

constexpr int questsTabIndex = 1;

// The purple of the quests' token chips and the balance chip, which only the quests card draws.
bool tokenPurple(QColor c)
{
    return c.blue() > 180 && c.red() - c.green() > 40 && c.blue() - c.green() > 70;
}

class DefaultReachJourney : public Journey
{
protected:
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

} // namespace default_reach
} // namespace
} // namespace plumora::testing
