// Doru chosen in the picker a new person meets first: it crashes onto the desktop, hanging at the
// middle of the screen while the stage shakes, drops, runs back in from the right and asks the
// person's name; then the sign-in form opens and the account made there keeps it.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// Doru's tile in the picker, from the panel's top-left corner: the first of the row under the
// two Snugglets.
constexpr QPoint pickerDoruTile(74, 446);

class DoruBreakInJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,doru"); }

    // The largest patch the overlay changed over the empty desktop: the figure itself, not the
    // bubble or the corner the overlay also draws in.
    QRect doruFigurePatch()
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return {};
        return largestChangedPatch(overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size())));
    }
};

TEST_F(DoruBreakInJourney, DoruConfirmedInThePickerBreaksInAndAsksTheNameBeforeTheSignIn)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout))
        << "the panel did not open on the companion picker";
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    clickInPanel(pickerDoruTile);
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("doru-picker-confirm"));
    beginStep();
    m_hands->tap(XK_Return);
    notePickerChoiceMade();
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "the panel stayed open";

    // It hangs at the middle of the screen while the stage shakes on its impacts.
    const int height = m_screen->size().height();
    QRect hanging;
    EXPECT_TRUE(waitUntil(
        [&] {
            hanging = doruFigurePatch();
            return hanging.height() > 40 && hanging.center().y() > height / 4 &&
                   hanging.center().y() < height * 3 / 4;
        },
        20s))
        << "Doru did not appear at the middle of the screen; last seen at " << hanging.center().y();
    screenshot(QStringLiteral("doru-break-in-hanging"));

    // It drops, runs back in and asks the name; the line's title is its name.
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Doru"), 30s))
        << "Doru never asked the person's name";
    const QRect asking = doruFigurePatch();
    EXPECT_GT(asking.center().y(), height / 2) << "Doru is not on the floor";
    screenshot(QStringLiteral("doru-break-in-name-question"));

    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sign in to start onboarding"), 30s))
        << "the name question did not end in the sign-in";
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the sign-in form did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("doru-break-in-sign-in"));

    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
    pressCreateAccount();
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Doru is ready to talk")))
        << "the sign-up did not carry Doru on";
    ASSERT_TRUE(waitForCompanion()) << "Doru is not on the desktop after the sign-up";
    screenshot(QStringLiteral("doru-break-in-signed-up"));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT email FROM auth_users"))->toString(), m_account.email);
}

} // namespace
} // namespace plumora::testing
