// The developer tab and the companion inspector, with the developer switch on: Settings' "Dev
// Mode" opens the runtime card, whose Fake Update brings the Home card's restart banner; its
// "Companion Inspector" switch fades the floating inspector in at the top right of the work
// area, where a chip plays its animation on the figure and the close button fades it out; a
// guest's "Dev Mode" asks to sign in and the tab stays. With quests on, the Water tile asks about
// today's water mission, whose "I drank" completes it in the stored defaults, and the Stretch
// tile plays the stretch reminder with its line.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace plumora::testing {
namespace {

// Where the settings tab's "Dev Mode" tile is, from the panel's left and bottom: signed in after
// the sign-up (the user section closed), and for a guest.
constexpr int kDevDevModeFromLeft = 114;
constexpr int kDevDevModeFromBottom = 196;
constexpr int kDevGuestDevModeFromBottom = 150;
// A switch row's pill: its size and its inset from the row's right end.
constexpr QSize kDevSwitchPillSize(60, 24);
constexpr int kDevSwitchPillInset = 10;
// The tabs of a signed-in user with a companion.
constexpr int kDevHomeTab = 0;
constexpr int kDevSettingsTab = 4;
// The inspector: its size, its inset from the work area's top-right corner (the top panel is 24
// high), the first Idle chip and the close button from its top-left.
constexpr QSize kDevInspectorSize(340, 540);
constexpr int kDevInspectorInset = 20;
constexpr int kDevTopPanelHeight = 24;
constexpr QPoint kDevFirstIdleChipFromTop(40, 192);
// The Idle family's "stretch" chip: arms raised over the head once every 1.9 s clip.
constexpr QPoint kDevStretchChipFromTop(285, 198);
// The raised arms and stretched body make the figure this much taller than it stands; breathing
// moves it by a few pixels.
constexpr int kDevRaisedBy = 8;
constexpr qint64 kDevStretchClipMs = 1900;
// How long the inspector holds the roaming loop off after a clip played once, less a margin.
constexpr std::chrono::milliseconds kDevSinglePlayHold = 7s;
constexpr int kDevLoweredBy = 4;
// Three stretches' time without one: the clip no longer repeats.
constexpr std::chrono::milliseconds kDevNoStretchFor = 6s;
constexpr QPoint kDevCloseButtonFromTop(315, 25);

class DeveloperJourney : public Journey
{
protected:
    // The developer tab's tiles and switches are found by the names a screen reader reads.
    JourneyDesktop::Options desktopOptions() const override { return {.accessibilityBus = true}; }
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        // The creator entry under Dev Mode would push the page past the small screen's room; the
        // creator journeys cover it.
        environment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("off"));
        return environment;
    }

    void signUpAndSettle()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        // The open user section pushes the tile below the fold.
        ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    }
    // From the settings tab, the panel's "Dev Mode" tile; answers the developer tab's panel.
    std::optional<QRect> openDevMode(int fromBottom = kDevDevModeFromBottom)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        clickInPanel(QPoint(kDevDevModeFromLeft, open->geometry.height() - fromBottom));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
    // The signed-in "Dev Mode": the developer page is made as its tab opens, a moment after the
    // panel holds its size (the settings page is as tall), so this waits for the page to change
    // from the settings page and hold. Answers the developer tab's panel.
    std::optional<QRect> openDevModeSignedIn()
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        const QRect page(open->geometry.topLeft() + QPoint(30, 170), QSize(388, 190));
        const QImage settingsPage = m_screen->grab(page);
        if (!openDevMode() || !waitUntil([&] { return m_screen->grab(page) != settingsPage; }, stepTimeout) ||
            !waitForSettingsPageToHold())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
    // Settings, then its "Dev Mode" tile, once more if a tap was lost on a loaded desktop: answers
    // the developer tab's panel once its inspector switch row shows.
    std::optional<QRect> openDevModeFromSettings()
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!clickTab(kDevSettingsTab))
                return std::nullopt;
            const auto dev = openDevModeSignedIn();
            if (dev && devTabShows())
                return dev;
        }
        return std::nullopt;
    }
    // The panel shows the developer tab: the runtime card is there to read.
    bool devTabShows() { return accessibleBounds(QStringLiteral("Companion Runtime")).has_value(); }
    // The inspector switch turned into view: its pill on the screen.
    std::optional<QRect> inspectorSwitchPill()
    {
        const std::optional<QRect> row = devItemInView(QStringLiteral("Companion Inspector"));
        if (!row)
            return std::nullopt;
        return QRect(QPoint(row->right() - kDevSwitchPillInset - kDevSwitchPillSize.width(),
                            row->center().y() - kDevSwitchPillSize.height() / 2),
                     kDevSwitchPillSize);
    }
    std::optional<QRect> clickTab(int tab)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, tab));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
    // The figure's height from its fur alone: Mochi's body colour, which its presence bubble, its
    // shadow and the floats over it lack. Rows with a few such pixels count.
    int furHeight()
    {
        const QRect area = overlayBounds();
        if (area.isEmpty())
            return 0;
        // Read by scan line: a look must take a few milliseconds, not a frame's worth, or a busy
        // desktop lets a whole stretch pass between two looks.
        const QImage now = m_screen->grab(area).convertToFormat(QImage::Format_RGB32);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < now.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(now.constScanLine(y));
            int fur = 0;
            for (int x = 0; x < now.width() && fur < 3; ++x)
                fur += std::abs(qRed(row[x]) - 255) <= 20 && std::abs(qGreen(row[x]) - 217) <= 25 &&
                       std::abs(qBlue(row[x]) - 176) <= 30;
            if (fur >= 3) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }
    std::optional<ScreenWindow> inspector()
    {
        for (const ScreenWindow& window : m_screen->windowsNamed("Inspector"))
            if (window.viewable && window.geometry.size() == kDevInspectorSize)
                return window;
        return std::nullopt;
    }
};

TEST_F(DeveloperJourney, DevModeShowsTheRuntimeCardWhoseFakeUpdateBringsTheRestartBanner)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndSettle());
    const auto homeBefore = clickTab(kDevHomeTab);
    ASSERT_TRUE(homeBefore) << "Home did not open";
    auto dev = openDevModeFromSettings();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    screenshot(QStringLiteral("developer-runtime-card"));
    EXPECT_TRUE(inspectorSwitchPill()) << "no inspector switch row on the developer tab";

    std::optional<QRect> homeAfter;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            // A tap lost on a loaded desktop: back to the tile once more.
            dev = openDevModeFromSettings();
            ASSERT_TRUE(dev) << "the developer tab did not show again";
        }
        ASSERT_TRUE(tapDevItem(QStringLiteral("Fake Update"))) << "no Fake Update tile";
        homeAfter = clickTab(kDevHomeTab);
        ASSERT_TRUE(homeAfter) << "Home did not open again";
        if (homeAfter->height() >= homeBefore->height() + 30)
            break;
    }
    screenshot(QStringLiteral("developer-fake-update-home"));
    EXPECT_GE(homeAfter->height(), homeBefore->height() + 30) << "no restart banner grew the Home card";
}

TEST_F(DeveloperJourney, TheInspectorFadesInAtTheTopRightPlaysAChipAndClosesItsSwitch)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndSettle());
    const auto dev = openDevModeSignedIn();
    ASSERT_TRUE(dev) << "the developer tab did not settle";
    const std::optional<QRect> pill = inspectorSwitchPill();
    ASSERT_TRUE(pill) << "no inspector switch on the developer tab";
    const QImage switchedOff = m_screen->grab(*pill);

    m_hands->click(pill->center());
    std::optional<ScreenWindow> shown;
    ASSERT_TRUE(waitUntil([&] { return (shown = inspector()).has_value(); }, stepTimeout))
        << "no 340x540 inspector window came up";
    const QSize screen = m_screen->size();
    EXPECT_NEAR(shown->geometry.right() + 1, screen.width() - kDevInspectorInset, 2);
    EXPECT_NEAR(shown->geometry.top(), kDevTopPanelHeight + kDevInspectorInset, 2);
    EXPECT_TRUE(waitUntil([&] { return m_screen->opacity(*shown) > 0.99; }, stepTimeout))
        << "it did not fade in";
    screenshot(QStringLiteral("developer-inspector"));

    {
        const Step step(*this);
        m_hands->click(shown->geometry.topLeft() + kDevFirstIdleChipFromTop);
        EXPECT_TRUE(
            m_journal->waitForMessage(QStringLiteral("Inspector: "), stepTimeout, QStringLiteral("status")))
            << "the chip played nothing";
    }

    // The panel may lie over the figure; the inspector stays up without it.
    ASSERT_NO_FATAL_FAILURE(closePanel());
    ASSERT_TRUE(inspector()) << "closing the panel took the inspector down";
    // A chip that came while the companion was still walking on stops it where it is, at times
    // short of the screen's edge: with the panel closed it runs onto the stage, and its arrival
    // plays idles of its own. Once it stands wholly on the screen the breath is given again.
    const int screenWidth = m_screen->size().width();
    ASSERT_TRUE(waitUntil(
        [&] {
            const QRect figure = settledFigure();
            return !figure.isEmpty() && figure.left() > 0 && figure.right() < screenWidth - 1;
        },
        stepTimeout))
        << "the figure did not come to stand on the screen";
    m_hands->click(shown->geometry.topLeft() + kDevFirstIdleChipFromTop);
    settledFigure();
    // Standing in the looping breath it was given: the figure's height at rest.
    int standing = 0;
    for (int sample = 0; sample < 12; ++sample)
        standing = std::max(standing, furHeight());
    ASSERT_GT(standing, 0) << "no figure on the desktop";
    QElapsedTimer sinceStretchChip;
    {
        const Step step(*this);
        m_hands->click(shown->geometry.topLeft() + kDevStretchChipFromTop);
        sinceStretchChip.start();
        ASSERT_TRUE(
            m_journal->waitForMessage(QStringLiteral("Inspector: "), stepTimeout, QStringLiteral("status")))
            << "the stretch chip played nothing";
    }
    // Loop is on: the arms go up, come down and go up again. A short lowering between two
    // stretches can fall between two looks on a busy desktop; arms up once more after one clip's
    // length from the first sighting are a repeat as well, as a clip played once rests by then.
    // Only the inspector's hold of a clip played once is looked at: after it the roaming loop may
    // stretch the figure itself.
    QElapsedTimer sinceFirstStretch;
    bool loweredSince = false;
    int tallest = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            const int height = furHeight();
            tallest = std::max(tallest, height);
            if (height < standing + kDevLoweredBy) {
                loweredSince = sinceFirstStretch.isValid();
                return false;
            }
            if (height <= standing + kDevRaisedBy)
                return false;
            if (!sinceFirstStretch.isValid()) {
                sinceFirstStretch.start();
                return false;
            }
            return loweredSince || sinceFirstStretch.elapsed() >= kDevStretchClipMs + 600;
        },
        std::max(std::chrono::milliseconds(0),
                 kDevSinglePlayHold - std::chrono::milliseconds(sinceStretchChip.elapsed()))))
        << "the looping stretch did not repeat (standing " << standing << " px, tallest " << tallest
        << " px, first stretch " << (sinceFirstStretch.isValid() ? "seen" : "not seen") << ")";

    m_hands->click(shown->geometry.topLeft() + kDevCloseButtonFromTop);
    EXPECT_TRUE(waitUntil([&] { return !inspector(); }, stepTimeout)) << "the inspector stayed up";
    // Idle again: the stretch does not come back for a while.
    QElapsedTimer lowered;
    lowered.start();
    EXPECT_TRUE(waitUntil(
        [&] {
            if (furHeight() > standing + kDevRaisedBy)
                lowered.restart();
            return lowered.elapsed() >= kDevNoStretchFor.count();
        },
        stepTimeout))
        << "the companion kept stretching after the inspector closed";

    // Back on the developer tab, the switch reads off.
    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    auto again = panel() ? std::optional<QRect>(panel()->geometry) : std::nullopt;
    if (!again || !devTabShows())
        again = openDevModeFromSettings();
    ASSERT_TRUE(again) << "the developer tab did not show again";
    ASSERT_EQ(again->topLeft(), dev->topLeft()) << "the panel opened elsewhere";
    const std::optional<QRect> pillAgain = inspectorSwitchPill();
    ASSERT_TRUE(pillAgain) << "no inspector switch on the developer tab again";
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(switchedOff, m_screen->grab(*pillAgain)) < 20; }, stepTimeout))
        << "the switch does not read off again";
}

TEST_F(DeveloperJourney, AGuestsDevModeKeepsTheSignInPage)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    // The pointer rests in the middle of the screen, where the guest's centred panel has its
    // Google tile: the tile's tooltip would show in one look at the page and not in the other.
    m_hands->moveTo(QPoint(40, m_screen->size().height() - 40));
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the sign-in page kept changing";
    const auto before = panel();
    ASSERT_TRUE(before);
    // The sign-in tiles, below the header's moving backdrop. The line under them may change (the
    // first minute's prompt gives way to the sign-in gate's own), and the panel with it.
    const QRect page(before->geometry.topLeft() + QPoint(30, 170), QSize(388, 190));
    const QImage signInPage = m_screen->grab(page);

    const auto after = openDevMode(kDevGuestDevModeFromBottom);
    ASSERT_TRUE(after) << "the panel did not settle";
    screenshot(QStringLiteral("developer-guest"));
    EXPECT_EQ(after->width(), before->geometry.width()) << "the panel changed page";
    EXPECT_LT(std::abs(after->height() - before->geometry.height()), 40) << "the panel changed page";
    const QImage signInPageAfter = m_screen->grab(page);
    EXPECT_LT(changedPixels(signInPage, signInPageAfter), 400) << "the sign-in page gave way";
    if (HasFailure()) {
        saveImage(signInPage, QStringLiteral("developer-guest-sign-in-before"));
        saveImage(signInPageAfter, QStringLiteral("developer-guest-sign-in-after"));
    }
}

// The reminder bubble's blue glass and the presence bubble's blue fill over the desktop.
bool bubbleBlue(QColor colour)
{
    return colour.blue() > 160 && colour.blue() - colour.red() > 90;
}
constexpr int kDevBubbleFloor = 6000;
// The water mission today's set holds, and its bubble's "I drank" from the bubble's bottom-right.
constexpr auto kDevWaterMission = "d2-water";
constexpr QPoint kDevDrankFromBottomRight(-52, -24);

class DeveloperReminderJourney : public DeveloperJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment = DeveloperJourney::extraProgramEnvironment();
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUESTS"), QStringLiteral("enabled"));
        return environment;
    }
    // Today as day 2 of the quest journey, its one mission an open water break.
    void makeTodayAWaterDay(const std::string& user) const
    {
        // The defaults hold dates as seconds since 2001-01-01 UTC.
        constexpr qint64 referenceEpochOffset = 978307200;
        const auto referenceSeconds = [](const QDateTime& time) {
            return double(time.toSecsSinceEpoch() - referenceEpochOffset);
        };
        Json defaults = readDefaults();
        Json& ledger = defaults["plumora.missionLedgerStateByUserKey"][user];
        const QDate today = QDate::currentDate();
        ledger["tutorialAnchorDate"] = referenceSeconds(today.addDays(-1).startOfDay());
        ledger.erase("lastResolvedAt");
        Json& day = ledger["dailyMissionSet"];
        day["startOfDay"] = referenceSeconds(today.startOfDay());
        day["tutorialDay"] = 2;
        day["allCompleteBonusClaimed"] = false;
        day.erase("mysteryChestClaimed");
        day["missions"] = Json::array({{{"id", kDevWaterMission},
                                        {"title", "Drink some water"},
                                        {"objective", "Have a glass of water with your companion"},
                                        {"specNote", ""},
                                        {"feature", "waterBreak"},
                                        {"completed", false},
                                        {"claimed", false},
                                        {"progressValue", 0},
                                        {"goalValue", 1},
                                        {"rewardXP", 10}}});
        writeDefaults(defaults);
    }
    // Whether the stored defaults hold the water mission as completed.
    bool waterMissionCompleted(const std::string& user) const
    {
        const Json defaults = readDefaults();
        const auto ledgers = defaults.find("plumora.missionLedgerStateByUserKey");
        if (ledgers == defaults.end() || !ledgers->contains(user))
            return false;
        const Json& day = (*ledgers)[user].value("dailyMissionSet", Json::object());
        for (const Json& mission : day.value("missions", Json::array()))
            if (mission.value("id", "") == kDevWaterMission)
                return mission.value("completed", false);
        return false;
    }
    // The largest blue bubble over the overlay, the panel's area left out.
    std::optional<QRect> bubble()
    {
        const QRect area = overlayBounds().intersected(QRect(QPoint(0, 40), m_screen->size()));
        if (area.isEmpty())
            return std::nullopt;
        const PixelPatch blue = largestPatchIn(area, bubbleBlue);
        return blue.count >= kDevBubbleFloor ? std::optional(blue.bounds) : std::nullopt;
    }
    // The bubble once it has come up and the companion carrying it has arrived.
    std::optional<QRect> settledBubble()
    {
        return heldStill([this] { return bubble(); }, stepTimeout);
    }
    // The current launch's journal says the companion came on the stage.
    bool companionCameOnStageThisLaunch() const
    {
        const std::vector<JournalEvent> events = m_journal->events();
        return std::any_of(events.begin(), events.end(), [](const JournalEvent& event) {
            return event.message == QStringLiteral("desktop_stage_presence_changed") &&
                   event.metadata.value("presence", std::string()) == "onstage";
        });
    }
    // Presses "I drank" where the bubble stands at the moment of the press: a starved companion
    // walking in can stand still for a while mid-way and then go on, carrying the bubble. The
    // overlay's input shape follows what it draws, so the press waits until the shape holds the
    // button too: a press before that goes to the desktop.
    bool pressDrankWhereTheBubbleIs()
    {
        QPoint drank;
        const bool held = waitUntil(
            [&] {
                const std::optional<QRect> now = bubble();
                if (!now)
                    return false;
                drank = now->bottomRight() + kDevDrankFromBottomRight;
                return overlayTakesClickAt(drank) && bubble() == now;
            },
            stepTimeout);
        if (held)
            m_hands->click(drank);
        return held;
    }
    // The developer tab again: the panel opens on it while it was the last tab; after a new
    // start, Settings with its user section closed leads there.
    std::optional<QRect> reopenDevMode(bool firstSinceLaunch)
    {
        if (!openPanel() || !waitForPanelToSettle())
            return std::nullopt;
        if (const auto open = panel(); open && devTabShows())
            return open->geometry;
        if (firstSinceLaunch) {
            if (!clickTab(kDevSettingsTab))
                return std::nullopt;
            closeTheSettingsUserSection();
        }
        return openDevModeFromSettings();
    }
};

TEST_F(DeveloperReminderJourney, TheWaterAndStretchTilesBringTheirReminders)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    ASSERT_NO_FATAL_FAILURE(makeTodayAWaterDay(user));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout));

    auto dev = reopenDevMode(true);
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(devItemInView(QStringLiteral("Water"))) << "no Water tile";
    screenshot(QStringLiteral("developer-reminder-tiles"));
    ASSERT_TRUE(tapDevItem(QStringLiteral("Water")));
    ASSERT_NO_FATAL_FAILURE(closePanel());
    // The panel was opened at once after the launch: the companion may only now walk in, carrying
    // the bubble.
    ASSERT_TRUE(waitUntil([&] { return companionCameOnStageThisLaunch(); }, stepTimeout))
        << "the companion never came on the stage";
    ASSERT_TRUE(settledBubble().has_value()) << "no water bubble came up";
    screenshot(QStringLiteral("developer-water-bubble"));
    EXPECT_FALSE(waterMissionCompleted(user));
    ASSERT_TRUE(pressDrankWhereTheBubbleIs()) << "the water bubble's button takes no clicks";
    EXPECT_TRUE(waitUntil([&] { return waterMissionCompleted(user); }, stepTimeout))
        << "\"I drank\" did not complete the water mission in the defaults";
    EXPECT_TRUE(waitUntil([&] { return !bubble(); }, stepTimeout)) << "the water bubble stayed";

    dev = reopenDevMode(false);
    ASSERT_TRUE(dev) << "the developer tab did not show again";
    {
        const Step step(*this);
        ASSERT_TRUE(tapDevItem(QStringLiteral("Stretch"))) << "no Stretch tile";
        EXPECT_TRUE(m_journal->waitForMessage(QStringLiteral(" suggested a stretch break"), stepTimeout,
                                              QStringLiteral("status")))
            << "the stretch tile set off no stretch reminder";
    }
    ASSERT_NO_FATAL_FAILURE(closePanel());
    EXPECT_TRUE(waitUntil([&] { return bubble().has_value(); }, stepTimeout)) << "no stretch line showed";
    screenshot(QStringLiteral("developer-stretch-line"));
}

} // namespace
} // namespace plumora::testing
