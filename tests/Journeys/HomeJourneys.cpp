// The menu's home page: the companion card after sign-up, its switcher and a swap from it.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

namespace plumora::testing {
namespace {

// Where the home page's controls sit in the panel, from its top-left corner (the panel's width
// and layout are fixed; the sign-up script finds its form the same way).
constexpr QPoint homeTab(68, 66);
constexpr QPoint switcherButton(396, 159);
// The second tile of the switcher's first section (Mochi and Tansy are both Snugglets).
constexpr QPoint secondTile(171, 264);
// The talk button, left of the chat button above "Open Nook".
constexpr QPoint talkButton(150, 247);
// The page below the header card, whose backdrop video plays for as long as the panel shows.
constexpr int homePageTop = 104;

class HomeJourney : public Journey
{
protected:
    // Pixels of a small square of the panel around `offset` that `matches` holds for.
    int panelPixels(QPoint offset, const std::function<bool(QColor)>& matches)
    {
        const auto open = panel();
        if (!open)
            return 0;
        const QImage area =
            m_screen->grab(QRect(open->geometry.topLeft() + offset - QPoint(20, 20), QSize(40, 40)));
        int count = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                count += matches(area.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
    // The page's picture stops changing: its entrance (a scale from 0.88 and a fade) has ended,
    // so a click lands where the settled page has its controls. The header card above it never
    // holds still: its looping video is no sign of a page still moving.
    bool waitForPanelStill()
    {
        QImage previous;
        return waitUntil(
            [&] {
                const auto open = panel();
                if (!open)
                    return false;
                const QImage now = m_screen->grab(open->geometry.adjusted(0, homePageTop, 0, 0));
                const bool still = !previous.isNull() && now == previous;
                previous = now;
                return still;
            },
            stepTimeout);
    }
    static bool accentBlue(QColor c) { return c.blue() > 200 && c.red() < 120; }
    // Tansy's mint: green well above red.
    static bool mint(QColor c) { return c.green() - c.red() > 40; }
    // The talk button's white fill on the dark glass.
    static bool talkWhite(QColor c) { return c.red() > 170 && c.green() > 170 && c.blue() > 170; }
};

TEST_F(HomeJourney, TheHomeCardsSwitcherListsBothCompanionsAndSwapsInTansy)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(homeTab));
    ASSERT_TRUE(waitUntil([&] { return panelPixels(switcherButton, accentBlue) > 10; }, stepTimeout))
        << "the home card's switcher button did not show";
    ASSERT_TRUE(waitForPanelStill());
    EXPECT_EQ(panelPixels(secondTile, mint), 0) << "a switcher tile shows before the switcher opens";

    ASSERT_NO_FATAL_FAILURE(clickInPanel(switcherButton));
    ASSERT_TRUE(waitUntil([&] { return panelPixels(secondTile, mint) > 50; }, stepTimeout))
        << "the switcher did not list Tansy's picture";
    ASSERT_TRUE(waitForPanelStill());

    ASSERT_NO_FATAL_FAILURE(clickInPanel(secondTile));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")));
    EXPECT_TRUE(waitForCompanion()) << "the new companion is not on the desktop";
}

// The talk button starts a voice conversation with the companion on the desktop and, reading
// "Stop Talking" meanwhile, ends it; the panel stays open throughout.
TEST_F(HomeJourney, TheTalkButtonStartsTheVoiceConversationAndItsSecondPressEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(homeTab));
    ASSERT_TRUE(waitUntil([&] { return panelPixels(talkButton, talkWhite) > 800; }, stepTimeout))
        << "the home card shows no talk button";
    ASSERT_TRUE(waitForPanelStill());

    ASSERT_NO_FATAL_FAILURE(clickInPanel(talkButton));
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "the talk button started no conversation";
    screenshot(QStringLiteral("home-talk-live"));
    ASSERT_TRUE(panel()) << "the panel stays open";
    EXPECT_GE(programRecordingStreams(), 1) << "the conversation records from the microphone";

    ASSERT_NO_FATAL_FAILURE(clickInPanel(talkButton));
    EXPECT_TRUE(waitUntil([&] { return programRecordingStreams() == 0; }, stepTimeout))
        << "the second press did not end the conversation";
    quit();
}

} // namespace
} // namespace plumora::testing
