// The companion picker a new person meets first: the panel opens itself on it; a companion
// chosen there is met once the account exists, and Zuva's intro begins before the sign-in.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <algorithm>
#include <optional>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// Zuva's tile in the picker, from the panel's top-left corner.
constexpr QPoint pickerZuvaTile(74, 446);

class CompanionPickerJourney : public Journey
{
protected:
    // The figure's lavender in `area` of the screen, empty while too little of it shows there: the
    // story tints the desktop, so every pixel differs from the bare desktop and the figure is found
    // by its colour instead.
    QRect lavenderIn(const QRect& area)
    {
        const QImage band = m_screen->grab(area);
        QRect lavender;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x) {
                const QRgb pixel = band.pixel(x, y);
                if (qBlue(pixel) > qGreen(pixel) + 40 && qRed(pixel) > qGreen(pixel) + 15)
                    lavender |= QRect(x, y, 1, 1);
            }
        if (lavender.width() < 60 || lavender.height() < 60)
            return QRect();
        return lavender.translated(area.topLeft());
    }

    // Taps the sleeping figure while the story still tints the desktop, once it lies on the floor
    // and the overlay takes the pointer there. It falls from its cloud through the floor band
    // first, and the program takes no tap while it flies: it lies there once its lavender reaches
    // the bottom of the screen (this desktop's floor) and stays there a moment, so a loaded
    // machine's late frame of the fall is not taken for it. False if it never lies there.
    bool tapZuvaLyingInTheStory()
    {
        const QRect screen(QPoint(0, 0), m_screen->size());
        const QRect floorBand(0, screen.height() * 3 / 4, screen.width(), screen.height() / 4);
        std::optional<QElapsedTimer> onTheFloor;
        const bool lying = waitUntil(
            [&] {
                const QRect lavender = lavenderIn(floorBand);
                if (lavender.isEmpty() || lavender.bottom() < floorBand.bottom()) {
                    onTheFloor.reset();
                    return false;
                }
                if (!onTheFloor)
                    onTheFloor.emplace().start();
                return onTheFloor->elapsed() >= heldStillFor.count();
            },
            stepTimeout);
        return lying && clickTheFigureLyingIn(
                            [&](const ScreenWindow&, const QRect& band) { return lavenderIn(band); });
    }

    // Zuva has an intro before the sign-in, which is what makes the picker open.
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,zuva"); }
};

TEST_F(CompanionPickerJourney, MochiChosenBeforeTheSignInComesOnceTheAccountExists)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    EXPECT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout))
        << "the panel did not open on the companion picker";
    ASSERT_TRUE(waitForPanelToSettle());
    EXPECT_FALSE(companionShown()) << "a guest has no companion on the desktop";
    screenshot(QStringLiteral("companion-picker"));

    ASSERT_NO_FATAL_FAILURE(chooseMochiInThePicker());
    screenshot(QStringLiteral("companion-picker-sign-in"));
    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
    pressCreateAccount();
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is on the way")))
        << "the chosen companion was not brought";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    ASSERT_NO_FATAL_FAILURE(quit());

    const Json defaults = readDefaults();
    const Json completed = defaults.value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << defaults.dump();
    EXPECT_TRUE(completed.at(accountUserKey()).get<bool>()) << "Mochi's onboarding did not count as done";
    EXPECT_FALSE(defaults.contains("plumora.onboarding.signInFirstCompanionID"))
        << "the choice was not used up";
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT email FROM auth_users"))->toString(), m_account.email);
}

// Zuva confirmed in the picker: the panel goes, the companion comes on its cloud while the
// narrator tells its story and lies asleep on the floor with the ask to wake it; two clicks wake
// it, it greets the person, and the sign-in form opens. The account made there keeps it.
TEST_F(CompanionPickerJourney, ZuvaConfirmedInThePickerArrivesWithTheNarratorAndLiesAsleep)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout));
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    clickInPanel(pickerZuvaTile);
    // The choose-confirm card takes Return.
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("companion-picker-confirm"));
    beginStep();
    m_hands->tap(XK_Return);
    notePickerChoiceMade();
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("narrator")))
        << "the narrator did not begin";
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "the panel stayed open";
    EXPECT_TRUE(waitForCompanion()) << "the companion did not come on its cloud";
    screenshot(QStringLiteral("pre-sign-in-arrival"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva to wake up"), 60s))
        << "the companion never lay down asleep";
    // The line is set as the figure lies down; a loaded machine draws that a moment later.
    EXPECT_TRUE(waitForCompanion()) << "the guest's companion is not on the desktop";
    screenshot(QStringLiteral("pre-sign-in-asleep"));

    // The first click only makes it grumble; the second wakes it.
    beginStep();
    ASSERT_TRUE(clickTheSleepingFigure()) << "the sleeping companion never took the pointer";
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva again")))
        << "the first click did not reach the sleeping companion";
    screenshot(QStringLiteral("pre-sign-in-nudged"));
    // A person's second click comes a moment later; clicks under 0.36 s apart count as one.
    waitUntil([] { return false; }, 600ms);
    listenToTheSpeaker();
    beginStep();
    ASSERT_TRUE(clickTheSleepingFigure());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva")))
        << "the second click did not wake it";
    // The pack's spoken greeting plays while the line shows.
    EXPECT_TRUE(heardAtLeast(3, 20s)) << "the greeting was not heard";
    screenshot(QStringLiteral("pre-sign-in-greeting"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sign in to start onboarding"), 40s))
        << "the greeting did not end in the sign-in";
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the sign-in form did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("pre-sign-in-sign-in"));

    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
    pressCreateAccount();
    // The onboarding goes on after the sign-up with the companion the intro brought.
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva is ready to talk")))
        << "the sign-up did not carry the intro's companion on";
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "the form stayed open";
    ASSERT_TRUE(waitForCompanion()) << "the companion is not on the desktop after the sign-up";
    screenshot(QStringLiteral("pre-sign-in-signed-up"));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT email FROM auth_users"))->toString(), m_account.email);
}

// The figure lies asleep on the floor while the narrator still tells its story, and a person taps
// it then: that tap counts. When the story ends, the ask says to tap again (not to tap to wake
// it, as if nothing had happened), and the next tap wakes it: no tap is lost.
TEST_F(CompanionPickerJourney, ATapWhileTheStoryEndsCountsAndTheNextTapWakesZuva)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout));
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    clickInPanel(pickerZuvaTile);
    ASSERT_TRUE(waitForPanelToSettle());
    beginStep();
    m_hands->tap(XK_Return);
    notePickerChoiceMade();
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("narrator")))
        << "the narrator did not begin";

    beginStep();
    ASSERT_TRUE(tapZuvaLyingInTheStory()) << "the figure never lay on the floor during the story";
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva again")))
        << "the tap during the story did not reach the sleeping companion";
    screenshot(QStringLiteral("pre-sign-in-tapped-during-story"));
    // The story's next line takes the status, and the ask after it gives it back.
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("narrator"), 20s))
        << "the story did not go on after the tap";

    beginStep();
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva again"), 40s))
        << "the ask after the story did not say to tap again";
    EXPECT_FALSE(m_journal->waitFor(
        [](const JournalEvent& event) { return event.message == QStringLiteral("Tap Zuva to wake up"); },
        0ms))
        << "the ask forgot the tap already given";
    // The card springs up over the figure a moment after the line changes.
    waitUntil([] { return false; }, 1s);
    screenshot(QStringLiteral("pre-sign-in-ask-tap-again"));

    waitUntil([] { return false; }, 600ms);
    beginStep();
    ASSERT_TRUE(clickTheSleepingFigure());
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva")))
        << "the second tap did not wake it";
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
} // namespace plumora::testing
