// The day's quest knock as a person meets it: signed in, the companion on the desktop, the first
// opening of the panel that day brings today's quest to the companion's bubble, once that day,
// also across a relaunch, and a tap on it shows the quests. The quests and the knock are off
// until remote flags arrive, so the journey turns them on through the program's flag environment.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <algorithm>
#include <vector>

namespace plumora::testing {
namespace {

const QString knockCategory = QStringLiteral("quest_knock");
const QString presentedMessage = QStringLiteral("quest_knock_presented");
// The bubble's fill covers thousands of pixels; the tray's icon a few hundred.
constexpr int bubbleFillFloor = 1500;
constexpr int questsTabIndex = 1;
constexpr int inventoryTabIndex = 2;

class QuestKnockJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUESTS"), QStringLiteral("enabled"));
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUEST_KNOCK"), QStringLiteral("enabled"));
        return environment;
    }

    // The companion's bubble on the screen: the bounds of its blue fill over the overlay, below
    // the tray and beside the panel. Other blue shows beside it (the XP gain rising from the
    // figure, whose text shares the bubble's blue), so only the largest connected patch counts:
    // the bounds of all blue pixels could centre on a point off the bubble.
    std::optional<QRect> bubbleBounds()
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return std::nullopt;
        const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 40), m_screen->size()));
        const QImage now = m_screen->grab(area);
        // The open panel lies over the overlay and has blue of its own.
        const auto open = panel();
        const QRect covered = open ? open->geometry : QRect();
        const int width = now.width();
        std::vector<bool> blue(std::size_t(width) * now.height());
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                const QColor colour = now.pixelColor(x, y);
                const bool bubbleBlue = colour.blue() > 180 && colour.blue() - colour.red() > 120;
                blue[std::size_t(y) * width + x] =
                    bubbleBlue && !covered.contains(area.x() + x, area.y() + y);
            }
        }
        const PixelPatch largest = largestPatch(blue, width);
        return largest.count >= bubbleFillFloor ? std::optional(largest.bounds.translated(area.topLeft()))
                                                : std::nullopt;
    }

    bool overlayTakesClicksAt(QPoint point)
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return false;
        const std::vector<QRect> shape = m_screen->inputShape(*overlay);
        return std::any_of(shape.begin(), shape.end(),
                           [&](const QRect& each) { return each.contains(point); });
    }

    // Knocks the launch that has just ended had in its journal.
    qsizetype knocksOfLastLaunch() const
    {
        const auto events = m_journal->events();
        return std::count_if(events.begin(), events.end(), [](const JournalEvent& event) {
            return event.category == knockCategory && event.message == presentedMessage;
        });
    }
};

TEST_F(QuestKnockJourney, TheFirstPanelOfTheDayBringsTodaysQuestWhichGoesByItselfAndComesOnce)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());

    ASSERT_TRUE(openPanel()) << "the panel did not open";
    const auto presented = waitForEvent(knockCategory, presentedMessage);
    ASSERT_TRUE(presented) << "opening the panel brought no knock";
    EXPECT_EQ(presented->metadata.value("is_thank_you", std::string()), "false");
    EXPECT_FALSE(presented->metadata.value("mission_id", std::string()).empty())
        << "the knock invites to no mission";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Bringing you today's quest")))
        << "the status line does not say what the companion brings";
    screenshot(QStringLiteral("quest-knock-presented"));
    EXPECT_TRUE(waitForEventWith(QStringLiteral("quest_knock_dismissed"), "dismiss_kind", "timeout"))
        << "the knock did not go by itself";

    // Opening the panel again that day brings none; the quit is what the count waits for.
    closePanel();
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(knocksOfLastLaunch(), 1);
}

// The day's knock is remembered across launches from the moment it shows, so the relaunch need
// not wait for the first knock to go.
TEST_F(QuestKnockJourney, ARelaunchTheSameDayBringsNoSecondKnock)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForEvent(knockCategory, presentedMessage)) << "opening the panel brought no knock";
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(knocksOfLastLaunch(), 1);

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "the companion did not come back after the relaunch";
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(knocksOfLastLaunch(), 0) << "the relaunch knocked a second time the same day";
}

// The knock comes as the panel opens, so the person taps it with the panel still open: the tap
// is no click away from the panel, which stays and shows the day's quests.
TEST_F(QuestKnockJourney, ATapOnTheKnockWithThePanelOpenShowsTheQuestsTab)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForEvent(knockCategory, presentedMessage)) << "opening the panel brought no knock";

    // The knock holds six seconds: the click goes as soon as the bubble stands still, since it
    // grows in and follows a companion that may still be walking onto the desktop, and once the
    // overlay takes clicks there: its input shape follows what it draws, and a press that comes
    // in between goes to the desktop and closes the panel.
    std::optional<QRect> bubble;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<QRect> before = bubble;
            bubble = bubbleBounds();
            return bubble.has_value() && bubble == before && overlayTakesClicksAt(bubble->center());
        },
        stepTimeout))
        << "the knock's bubble did not show beside the panel, or took no clicks";
    m_hands->click(bubble->center());

    ASSERT_TRUE(waitForEventWith(QStringLiteral("quest_knock_dismissed"), "dismiss_kind", "tap"))
        << "the tap did not end the knock";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel closed after the tap";
    const auto shown = panel();
    ASSERT_TRUE(shown) << "the panel closed after the tap";
    const QImage tabs = m_screen->grab(shown->geometry);
    const QPoint origin = shown->geometry.topLeft();
    EXPECT_NE(tabs.pixelColor(tabPillPoint(shown->geometry, questsTabIndex) - origin),
              tabs.pixelColor(tabPillPoint(shown->geometry, inventoryTabIndex) - origin))
        << "the Daily Quests tab is not the one selected";
    screenshot(QStringLiteral("quest-knock-tapped"));
}

} // namespace
} // namespace plumora::testing
