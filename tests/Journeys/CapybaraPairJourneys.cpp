// Dizo, Zuva's pair, as a new person meets it: chosen in the companion picker and confirmed, it
// comes down on its cloud among four more of its family, each in its own colours, while the
// narrator tells its own story, and lies asleep on the desktop in its own brown.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// The picker's one capybara tile when Zuva is not offered, from the panel's top-left corner.
constexpr QPoint pickerCapybaraTile(74, 446);

// Dizo's fur: a warm, muted brown (the orange leaf beside it is far more saturated).
bool dizoFur(QColor colour)
{
    const QColor hsv = colour.toHsv();
    return hsv.hue() >= 18 && hsv.hue() <= 40 && hsv.saturation() >= 70 && hsv.saturation() <= 165 &&
           hsv.value() >= 110 && hsv.value() <= 225;
}

class CapybaraPairJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,dizo"); }
};

TEST_F(CapybaraPairJourney, DizoConfirmedInThePickerArrivesWithItsOwnNarrationAndLiesAsleep)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout))
        << "Dizo alone did not make the picker open";
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("dizo-picker"));
    clickInPanel(pickerCapybaraTile);
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("dizo-picker-confirm"));
    listenToTheSpeaker();
    beginStep();
    m_hands->tap(XK_Return);
    notePickerChoiceMade();
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("narrator")))
        << "the narrator did not begin";
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "the panel stayed open";
    // The pack's own recording tells the story.
    EXPECT_TRUE(heardAtLeast(4, 20s)) << "the narration was not heard";
    // Before the drop (16.6 s in): the riders drift by on their clouds.
    waitUntil([] { return false; }, 3s);
    screenshot(QStringLiteral("dizo-cloud-riders"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Dizo to wake up"), 60s))
        << "Dizo never lay down asleep";
    EXPECT_TRUE(companionShown()) << "the guest's companion is not on the desktop";
    const QRect floorBand(0, m_screen->size().height() * 3 / 4, m_screen->size().width(),
                          m_screen->size().height() / 4);
    EXPECT_GT(countIn(floorBand, dizoFur), 400) << "the sleeping companion is not Dizo";
    screenshot(QStringLiteral("dizo-asleep"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
} // namespace plumora::testing
