// The creator tab on the real program: signed up (on an earlier launch), Settings' "Creator" entry
// opens the tab, whose delay and animation card play a clip on the desktop figure a few seconds after the
// panel has closed, whose queue card plays a staged clip and walk, whose mobility card trots the figure
// across the floor and leaps it onto another program's window, and whose message card has it say
// a typed line aloud; with the studio switched off Settings has no entry.

#include "Journeys/Journey.h"
#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// The settings tab's "Creator" tile, from the panel's left and bottom, signed in after the
// sign-up with the user section closed.
constexpr int kCreatorEntryFromLeft = 114;
constexpr int kCreatorEntryFromBottom = 196;
// On the creator tab, from the panel's top-left: the delay slider's track (its ends, where the
// thumb's centre can go, and its middle), the delay's text and the animation card's Play tile.
constexpr int kCreatorDelayTrackLeft = 47;
constexpr int kCreatorDelayTrackRight = 393;
constexpr int kCreatorDelayTrackY = 284;
constexpr QPoint kCreatorDelayTextFromTop(286, 248);
constexpr QPoint kCreatorPlayFromTop(333, 474);

// On the creator tab scrolled to its end, from the panel's left and bottom: the queue card's
// animation and move Add tiles, and with entries queued the Play tile and its label.
constexpr QPoint kCreatorAddAnimationFromBottom(336, 336);
constexpr QPoint kCreatorAddMoveFromBottom(333, 144);
constexpr QPoint kCreatorPlayFromBottom(80, 60);
constexpr QPoint kCreatorPlayLabelFromBottom(66, 72);
constexpr int kCreatorScrollNotches = 30;

// On the creator tab dragged up by kCreatorMobilityDrag from its top, from the panel's left and
// bottom (which hold when the status line above the page comes and goes): the gait picker, the
// destination's text and slider track (its ends), Go, and with a window in view the Leap tile.
constexpr int kCreatorMobilityDrag = 600;
constexpr QPoint kCreatorGaitPickerFromBottom(130, 133);
constexpr QPoint kCreatorDestinationTextFromBottom(300, 99);
constexpr int kCreatorDestinationTrackLeft = 47;
constexpr int kCreatorDestinationTrackRight = 392;
constexpr int kCreatorDestinationTrackFromBottom = 62;
constexpr QPoint kCreatorGoFromBottom(336, 133);
// With a window in view, on the creator tab scrolled to its end and dragged back down by
// kCreatorLeapDrag, from the panel's left and bottom: the Leap tile. Measured from the column's
// end, which stays put when the status line above the page comes and goes.
constexpr int kCreatorLeapDrag = 560;
constexpr QPoint kCreatorLeapFromBottom(251, 286);
// The top-left corner of the square of the Leap tile's filled icon, in the same place, its side,
// and the light band looked at above and below it.
constexpr QPoint kCreatorLeapIconFromBottom(204, 292);
constexpr int kLeapIconSide = 12;
constexpr int kLeapIconMargin = 3;
// On the creator tab scrolled to its end, from the panel's left and bottom: the message card's
// field and its Say It tile.
constexpr int kCreatorMessageDrag = 300;
constexpr QPoint kCreatorMessageFieldFromBottom(120, 332);
constexpr QPoint kCreatorSayItFromBottom(104, 265);

QPoint destinationPoint(double fraction)
{
    return QPoint(kCreatorDestinationTrackLeft +
                      int((kCreatorDestinationTrackRight - kCreatorDestinationTrackLeft) * fraction),
                  kCreatorDestinationTrackFromBottom);
}

// The presence bubble's blue fill over the desktop.
bool creatorBubbleBlue(QColor colour)
{
    return colour.blue() > 160 && colour.blue() - colour.red() > 90;
}
constexpr int kCreatorBubbleFloor = 3000;

QPoint delayPoint(int seconds)
{
    return QPoint(kCreatorDelayTrackLeft + (kCreatorDelayTrackRight - kCreatorDelayTrackLeft) * seconds / 10,
                  kCreatorDelayTrackY);
}

class CreatorJourney : public Journey
{
protected:
    // Signed up on an earlier launch, back with the settings' user section closed.
    void returnToTheSettings()
    {
        ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
        ASSERT_NO_FATAL_FAILURE(openTheSettingsWithTheUserSectionClosed());
    }
    QProcessEnvironment extraProgramEnvironment() const override { return m_extraEnvironment; }
    // Settings' "Creator" tile; answers the creator tab's panel once it holds still, with the
    // delay's text as it first reads. The tab is shorter than settings: until the panel has
    // turned, every place on the tab would be measured from the wrong bottom.
    std::optional<QRect> openCreator()
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        const int settingsHeight = open->geometry.height();
        clickInPanel(QPoint(kCreatorEntryFromLeft, settingsHeight - kCreatorEntryFromBottom));
        if (!waitForPanelHeightOtherThan(settingsHeight) || !waitForPanelToSettle() ||
            !waitForSettingsPageToHold())
            return std::nullopt;
        const auto settled = panel();
        if (!settled)
            return std::nullopt;
        offText =
            m_screen->grab(QRect(settled->geometry.topLeft() + kCreatorDelayTextFromTop, QSize(120, 18)));
        return settled->geometry;
    }

    // The panel's point `offset` from its left and bottom.
    static QPoint fromBottom(const QRect& panel, QPoint offset)
    {
        return QPoint(panel.left() + offset.x(), panel.bottom() + 1 - offset.y());
    }
    // Waits until `area` has not changed for a second and five looks in a row, a tenth of a second
    // apart: a column that glides under a loaded machine can draw the same frame twice and still
    // be moving. A look takes longer than its pause, and longer still on a loaded machine.
    void waitUntilStill(const QRect& area)
    {
        QImage before = m_screen->grab(area);
        QElapsedTimer held;
        held.start();
        int looks = 0;
        waitUntil(
            [&] {
                waitUntil([] { return false; }, std::chrono::milliseconds(100));
                const QImage now = m_screen->grab(area);
                if (changedPixels(before, now) != 0) {
                    held.restart();
                    looks = 0;
                }
                before = now;
                return ++looks >= 5 && held.elapsed() >= 1000;
            },
            stepTimeout);
    }

    // The creator column between the panel's header and its bottom.
    static QRect columnArea(const QRect& panel)
    {
        return QRect(panel.topLeft() + QPoint(20, 170), QSize(panel.width() - 40, panel.height() - 190));
    }
    // In the margin beside the cards, where no control takes the wheel or a press.
    static QPoint columnMargin(const QRect& panel)
    {
        return panel.topLeft() + QPoint(16, panel.height() * 2 / 3);
    }

    // Turns the wheel until a round of notches moves nothing more: a loaded machine can take a
    // burst of notches as one glide, so a fixed count may stop short of the edge.
    void scrollToTheEdge(const QRect& panel, std::uint8_t wheelButton)
    {
        const QRect page = columnArea(panel);
        for (int round = 0; round < 8; ++round) {
            const QImage before = m_screen->grab(page);
            for (int notch = 0; notch < kCreatorScrollNotches; ++notch)
                m_hands->click(columnMargin(panel), wheelButton);
            waitUntilStill(page);
            // A round of notches that moved nothing at all found the edge.
            if (changedPixels(before, m_screen->grab(page)) == 0)
                return;
            // A column that has just glided can take the next press to stop; one in the margin
            // does nothing else.
            m_hands->click(columnMargin(panel));
            waitUntilStill(page);
        }
    }
    void scrollToTheEnd(const QRect& panel) { scrollToTheEdge(panel, 5); }
    void scrollToTheTop(const QRect& panel) { scrollToTheEdge(panel, 4); }

    // Drags the column by `distance` (up for a positive one, showing what lies below) with a hand
    // that holds still before it lets go, so the column does not glide on.
    void dragTheColumn(const QRect& panel, int distance)
    {
        const QPoint from = panel.topLeft() + QPoint(16, distance > 0 ? panel.height() - 30 : 180);
        m_hands->moveTo(from);
        m_hands->press();
        constexpr int steps = 30;
        for (int step = 1; step <= steps; ++step) {
            m_hands->moveTo(from - QPoint(0, distance * step / steps));
            waitUntil([] { return false; }, std::chrono::milliseconds(20));
        }
        waitUntil([] { return false; }, std::chrono::milliseconds(400));
        m_hands->release();
        waitUntilStill(columnArea(panel));
    }
    // The mobility card's controls, below the activity card.
    void showTheMobilityCard(const QRect& panel)
    {
        scrollToTheTop(panel);
        dragTheColumn(panel, kCreatorMobilityDrag);
    }

    // The largest blue bubble over the overlay, the panel's band left out.
    // Read off `screenShot` (the whole screen) when one is given.
    std::optional<QRect> bubble(const QImage& screenShot = {})
    {
        const QRect area = overlayBounds().intersected(QRect(QPoint(0, 40), m_screen->size()));
        if (area.isEmpty())
            return std::nullopt;
        const PixelPatch blue = largestPatchIn(area, creatorBubbleBlue, screenShot);
        return blue.count >= kCreatorBubbleFloor ? std::optional(blue.bounds) : std::nullopt;
    }

    QProcessEnvironment m_extraEnvironment;
    QImage offText;
};

TEST_F(CreatorJourney, ADelayedClipPlaysOnTheFigureAfterThePanelHasClosed)
{
    ASSERT_NO_FATAL_FAILURE(returnToTheSettings());
    const auto creator = openCreator();
    ASSERT_TRUE(creator) << "the creator tab did not settle";
    screenshot(QStringLiteral("creator-tab"));
    EXPECT_GT(inkPixels(m_screen->grab(
                  QRect(creator->topLeft() + kCreatorPlayFromTop - QPoint(60, 14), QSize(120, 28)))),
              40)
        << "no Play tile on the animation card";

    // A press on the track sets the delay; whole seconds, so about 3.
    m_hands->click(creator->topLeft() + delayPoint(3));
    ASSERT_TRUE(waitUntil(
        [&] {
            return changedPixels(
                       m_screen->grab(QRect(creator->topLeft() + kCreatorDelayTextFromTop, QSize(120, 18))),
                       offText) > 20;
        },
        stepTimeout))
        << "the delay still reads off";
    screenshot(QStringLiteral("creator-delay-set"));

    const QRect figureArea = settledFigure().adjusted(-20, -20, 20, 20);
    const QImage before = m_screen->grab(figureArea);
    beginStep();
    m_hands->click(creator->topLeft() + kCreatorPlayFromTop);
    // Timed from the press: closing the panel can take the whole countdown on a busy desktop.
    const auto pressed = std::chrono::steady_clock::now();
    closePanel();
    const auto played =
        m_journal->waitForMessage(QStringLiteral("Inspector: "), stepTimeout, QStringLiteral("status"));
    ASSERT_TRUE(played) << "the clip's status never came";
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    EXPECT_GE(waited.count(), 1500) << "the clip did not wait for the countdown";
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(before, m_screen->grab(figureArea)) > 200; }, stepTimeout))
        << "the figure did not move";
    screenshot(QStringLiteral("creator-clip-played"));
}

TEST_F(CreatorJourney, WithTheStudioOffSettingsHasNoCreatorEntry)
{
    m_extraEnvironment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("off"));
    ASSERT_NO_FATAL_FAILURE(returnToTheSettings());
    const auto settings = panel();
    ASSERT_TRUE(settings);
    screenshot(QStringLiteral("creator-entry-off"));
    // The entry's place holds the configurations header instead: a tap opens that section, and
    // the panel grows rather than turning to the shorter creator tab.
    const int heightBefore = settings->geometry.height();
    clickInPanel(QPoint(kCreatorEntryFromLeft, heightBefore - kCreatorEntryFromBottom));
    EXPECT_TRUE(waitForPanelHeightOtherThan(heightBefore)) << "the tap on the entry's place changed nothing";
    ASSERT_TRUE(waitForPanelToSettle());
    const auto after = panel();
    ASSERT_TRUE(after);
    EXPECT_GT(after->geometry.height(), heightBefore) << "the configurations section did not open there";
}

TEST_F(CreatorJourney, AQueuedClipAndWalkPlayInOrderWhilePlayReadsPlayingThenTheCompanionRoams)
{
    ASSERT_NO_FATAL_FAILURE(returnToTheSettings());
    const QRect start = settledFigure();
    const auto creator = openCreator();
    ASSERT_TRUE(creator) << "the creator tab did not settle";
    // The queue card is the last: at the end of the column its tiles sit above the panel's bottom.
    scrollToTheEnd(*creator);
    screenshot(QStringLiteral("creator-queue-empty"));
    // The clip first: its row shows where the empty text was, and the column stays where it was,
    // so the move's Add is where it was too.
    const QRect listEnd(fromBottom(*creator, QPoint(34, 52)), QSize(300, 22));
    const QImage emptyList = m_screen->grab(listEnd);
    m_hands->click(fromBottom(*creator, kCreatorAddAnimationFromBottom));
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(emptyList, m_screen->grab(listEnd)) > 30; }, stepTimeout))
        << "the clip was not queued";
    waitUntilStill(columnArea(*creator));
    screenshot(QStringLiteral("creator-queue-one"));
    m_hands->click(fromBottom(*creator, kCreatorAddMoveFromBottom));
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    scrollToTheEnd(*creator);
    screenshot(QStringLiteral("creator-queue-two"));
    const QRect playLabel(fromBottom(*creator, kCreatorPlayLabelFromBottom), QSize(70, 18));
    const QImage playReads = m_screen->grab(playLabel);

    beginStep();
    m_hands->click(fromBottom(*creator, kCreatorPlayFromBottom));
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(playReads, m_screen->grab(playLabel)) > 30; }, stepTimeout))
        << "Play never read \"Playing…\"";
    screenshot(QStringLiteral("creator-queue-playing"));
    // The walk's line comes once the clip has had its turn.
    EXPECT_TRUE(m_journal->waitForMessage(QStringLiteral("Mochi is walking over"), stepTimeout,
                                          QStringLiteral("status")))
        << "the walk did not start";
    EXPECT_GE(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed)
            .count(),
        300)
        << "the walk did not wait for the clip";
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(playReads, m_screen->grab(playLabel)) < 10; }, stepTimeout))
        << "Play did not read Play again once the sequence ended";
    const QRect ended = figureBounds();
    EXPECT_GT(ended.center().x() - start.center().x(), m_screen->size().width() / 8)
        << "the figure did not walk about 30% of the screen to the right";
    closePanel();
    EXPECT_TRUE(waitForCompanion()) << "the companion is not on the desktop after its sequence";
    EXPECT_TRUE(waitForEvent(QStringLiteral("behavior"), QStringLiteral("behavior_beat")))
        << "the companion did not go back to its own ways";
}

TEST_F(CreatorJourney, ATrotEndsEightyPercentAcrossAndALeapLandsOnAnotherProgramsWindow)
{
    ASSERT_NO_FATAL_FAILURE(returnToTheSettings());
    auto creator = openCreator();
    ASSERT_TRUE(creator) << "the creator tab did not settle";
    const QSize screen = m_screen->size();

    // The mobility card: Trot from the gait picker, the destination at 80 %, Go.
    ASSERT_NO_FATAL_FAILURE(showTheMobilityCard(*creator));
    screenshot(QStringLiteral("creator-mobility"));
    // The picker's list opens on the gait it shows (Walk); Trot is the next.
    m_hands->click(fromBottom(*creator, kCreatorGaitPickerFromBottom));
    waitUntil([] { return false; }, std::chrono::milliseconds(600));
    screenshot(QStringLiteral("creator-gait-open"));
    m_hands->tap(XK_Down);
    m_hands->tap(XK_Return);
    waitUntilStill(columnArea(*creator));
    screenshot(QStringLiteral("creator-gait-trot"));
    const QRect destinationText(fromBottom(*creator, kCreatorDestinationTextFromBottom), QSize(110, 18));
    const QImage destinationBefore = m_screen->grab(destinationText);
    m_hands->click(fromBottom(*creator, destinationPoint(0.8)));
    EXPECT_TRUE(waitUntil(
        [&] { return changedPixels(destinationBefore, m_screen->grab(destinationText)) > 20; }, stepTimeout))
        << "the destination did not change";
    screenshot(QStringLiteral("creator-trot-set"));
    m_hands->click(fromBottom(*creator, kCreatorGoFromBottom));
    closePanel();

    const int target = screen.width() * 8 / 10;
    QRect trotted;
    EXPECT_TRUE(waitUntil(
        [&] {
            trotted = settledFigure();
            return !trotted.isEmpty() && std::abs(trotted.center().x() - target) <= screen.width() / 16;
        },
        stepTimeout))
        << "the figure stands at " << trotted.center().x() << ", not about 80% across (" << target << ")";
    screenshot(QStringLiteral("creator-trotted"));

    // Another program's window, away from the panel: the mobility card offers it for a leap.
    OtherProgramWindow window(
        m_desktop->displayName(), "Notes",
        QRect(screen.width() / 8, screen.height() / 3, screen.width() / 3, screen.height() / 4),
        qRgb(48, 96, 192));
    window.announceProcess(std::uint32_t(QCoreApplication::applicationPid()));
    const auto shown = shownWindow(window);
    ASSERT_TRUE(shown) << "the window did not map";
    ASSERT_TRUE(addToTheEmptyDesktop(*shown)) << "the window's frame could not be read";
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    const auto reopened = panel();
    ASSERT_TRUE(reopened);
    creator = reopened->geometry;
    // A loaded machine can lose a drag, or part of one: the column is brought again until the
    // Leap tile's filled icon stands where the tap goes.
    const auto leapOffered = [&] {
        // The icon's square and a band of the tile's light ground above and below it.
        const QImage band = m_screen->grab(
            QRect(fromBottom(*creator, kCreatorLeapIconFromBottom) - QPoint(0, kLeapIconMargin),
                  QSize(kLeapIconSide, kLeapIconSide + 2 * kLeapIconMargin)));
        const auto dark = [](QColor pixel) { return pixel.red() + pixel.green() + pixel.blue() < 250; };
        const int inIcon = pixelsWhere(band.copy(0, kLeapIconMargin, kLeapIconSide, kLeapIconSide), dark);
        const int around = pixelsWhere(band, dark) - inIcon;
        return inIcon >= 40 && around == 0;
    };
    for (int attempt = 0; attempt < 3 && !leapOffered(); ++attempt) {
        ASSERT_NO_FATAL_FAILURE(scrollToTheEnd(*creator));
        ASSERT_NO_FATAL_FAILURE(dragTheColumn(*creator, -kCreatorLeapDrag));
    }
    screenshot(QStringLiteral("creator-leap-offered"));
    ASSERT_TRUE(leapOffered()) << "the drag did not bring the Leap tile to its place";
    m_hands->click(fromBottom(*creator, kCreatorLeapFromBottom));
    closePanel();
    QRect perched;
    EXPECT_TRUE(waitUntil(
        [&] {
            perched = figureBounds();
            return !perched.isEmpty() && std::abs(perched.bottom() - shown->geometry.top()) <= 40 &&
                   perched.center().x() > shown->geometry.left() &&
                   perched.center().x() < shown->geometry.right();
        },
        stepTimeout))
        << "the figure does not stand on the window's top edge (its feet at " << perched.bottom()
        << ", the edge at " << shown->geometry.top() << ")";
    screenshot(QStringLiteral("creator-leapt"));
}

TEST_F(CreatorJourney, SayItShowsTheTypedLineOverTheFigureAndSpeaksIt)
{
    ASSERT_NO_FATAL_FAILURE(returnToTheSettings());
    const auto creator = openCreator();
    ASSERT_TRUE(creator) << "the creator tab did not settle";
    ASSERT_NO_FATAL_FAILURE(scrollToTheEnd(*creator));
    ASSERT_NO_FATAL_FAILURE(dragTheColumn(*creator, -kCreatorMessageDrag));
    screenshot(QStringLiteral("creator-message"));
    // The recorder takes a moment to start on a busy machine: it listens while the line is typed.
    ASSERT_NO_FATAL_FAILURE(listenToTheSpeaker());
    m_hands->click(fromBottom(*creator, kCreatorMessageFieldFromBottom));
    m_hands->type(QStringLiteral("  Lights, camera, action!  "));
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    screenshot(QStringLiteral("creator-message-typed"));

    const QRect figure = settledFigure();
    beginStep();
    m_hands->click(fromBottom(*creator, kCreatorSayItFromBottom));
    closePanel();
    // The figure as it stands under the bubble, read off the same grab: it may be walking (back
    // from a place at the screen's edge, where only part of it showed), and the bubble goes with it.
    std::optional<QRect> shown;
    QRect under;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage now = m_screen->grab(QRect(QPoint(0, 0), m_screen->size()));
            shown = bubble(now);
            if (shown)
                under = figureBoundsIn(QRect(QPoint(0, shown->bottom() + 1), m_screen->size()), now);
            return shown.has_value();
        },
        stepTimeout))
        << "no bubble came up over the figure";
    screenshot(QStringLiteral("creator-line-shown"));
    if (shown) {
        EXPECT_LT(shown->bottom(), figure.top() + figure.height() / 4) << "the bubble is not over the figure";
        EXPECT_LT(std::abs(shown->center().x() - under.center().x()), figure.width())
            << "the bubble is not over the figure (its middle at " << shown->center().x()
            << ", the figure's below it at " << under.center().x() << ")";
    }
    EXPECT_TRUE(heardTheSynthesisedSpeech()) << "the line was not spoken";
    EXPECT_TRUE(waitUntil([&] { return !bubble(); }, stepTimeout)) << "the line's bubble stayed";
}

} // namespace
} // namespace plumora::testing
