// The creator tab on the real program: after signing up, Settings' "Creator" entry opens the
// tab, whose delay and animation card play a clip on the desktop figure a few seconds after the
// panel has closed, and whose queue card plays a staged walk; with the studio switched off
// Settings has no entry.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <cstdlib>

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
// move Add tile, and with an entry queued the Play tile and its label.
constexpr QPoint kCreatorAddMoveFromBottom(333, 144);
constexpr QPoint kCreatorPlayFromBottom(80, 60);
constexpr QPoint kCreatorPlayLabelFromBottom(66, 72);
constexpr int kCreatorScrollNotches = 30;

QPoint delayPoint(int seconds)
{
    return QPoint(kCreatorDelayTrackLeft + (kCreatorDelayTrackRight - kCreatorDelayTrackLeft) * seconds / 10,
                  kCreatorDelayTrackY);
}

class CreatorJourney : public Journey
{
protected:
    void signUpAndOpenSettings()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    }
    QProcessEnvironment extraProgramEnvironment() const override { return m_extraEnvironment; }
    // Settings' "Creator" tile; answers the creator tab's panel once it holds still, with the
    // delay's text as it first reads.
    std::optional<QRect> openCreator()
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        clickInPanel(QPoint(kCreatorEntryFromLeft, open->geometry.height() - kCreatorEntryFromBottom));
        if (!waitForPanelToSettle())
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
    // Waits until `area` has not changed for a second: a column that glides under a loaded machine
    // can draw the same frame twice and still be moving.
    void waitUntilStill(const QRect& area)
    {
        QImage before = m_screen->grab(area);
        int heldFor = 0;
        waitUntil(
            [&] {
                waitUntil([] { return false; }, std::chrono::milliseconds(100));
                const QImage now = m_screen->grab(area);
                heldFor = changedPixels(before, now) == 0 ? heldFor + 1 : 0;
                before = now;
                return heldFor >= 10;
            },
            stepTimeout);
    }

    void scrollToTheEnd(const QRect& panel)
    {
        for (int notch = 0; notch < kCreatorScrollNotches; ++notch)
            // In the margin beside the cards, where no picker takes the wheel.
            m_hands->click(panel.topLeft() + QPoint(16, panel.height() * 2 / 3), 5);
        // The column glides to its end and stops there.
        const QRect page(panel.topLeft() + QPoint(20, 170), QSize(panel.width() - 40, panel.height() - 190));
        waitUntilStill(page);
        // A column still gliding takes the next press to stop; a tap on the card's title does.
        m_hands->click(panel.topLeft() + QPoint(120, 156));
        waitUntilStill(page);
    }

    // A column that has just glided can take a tap to stop itself: taps once more if `area`
    // did not change.
    bool tapUntilChanged(QPoint point, const QRect& area)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QImage before = m_screen->grab(area);
            m_hands->click(point);
            if (waitUntil([&] { return changedPixels(before, m_screen->grab(area)) > 30; }, stepTimeout / 3))
                return true;
        }
        return false;
    }

    QProcessEnvironment m_extraEnvironment;
    QImage offText;
};

TEST_F(CreatorJourney, ADelayedClipPlaysOnTheFigureAfterThePanelHasClosed)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndOpenSettings());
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
    closePanel();
    const auto pressed = std::chrono::steady_clock::now();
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
    ASSERT_NO_FATAL_FAILURE(signUpAndOpenSettings());
    const auto settings = panel();
    ASSERT_TRUE(settings);
    screenshot(QStringLiteral("creator-entry-off"));
    // The entry's place holds the configurations header instead: a tap opens that section, and
    // the panel grows rather than turning to the shorter creator tab.
    const int heightBefore = settings->geometry.height();
    clickInPanel(QPoint(kCreatorEntryFromLeft, heightBefore - kCreatorEntryFromBottom));
    ASSERT_TRUE(waitForPanelToSettle());
    const auto after = panel();
    ASSERT_TRUE(after);
    EXPECT_GT(after->geometry.height(), heightBefore) << "the configurations section did not open there";
}

// Off for now: on a loaded machine the column was seen back at its top after the walk's Add, so
// the second scroll and the Play tap land on other cards; the cause is not found yet.
TEST_F(CreatorJourney, DISABLED_AQueuedWalkPlaysWhilePlayReadsPlayingAndEndsWithPlayAgain)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndOpenSettings());
    const QRect start = settledFigure();
    const auto creator = openCreator();
    ASSERT_TRUE(creator) << "the creator tab did not settle";
    // The queue card is the last: at the end of the column its tiles sit above the panel's bottom.
    scrollToTheEnd(*creator);
    screenshot(QStringLiteral("creator-queue-empty"));
    // The Add shows where the empty text was.
    const QRect listEnd(fromBottom(*creator, QPoint(34, 52)), QSize(300, 22));
    ASSERT_TRUE(tapUntilChanged(fromBottom(*creator, kCreatorAddMoveFromBottom), listEnd))
        << "the walk was not queued";
    scrollToTheEnd(*creator);
    screenshot(QStringLiteral("creator-queue-two"));
    const QRect playLabel(fromBottom(*creator, kCreatorPlayLabelFromBottom), QSize(70, 18));
    const QImage playReads = m_screen->grab(playLabel);

    beginStep();
    m_hands->click(fromBottom(*creator, kCreatorPlayFromBottom));
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(playReads, m_screen->grab(playLabel)) > 30; }, stepTimeout))
        << "Play never read \"Playing…\"";
    screenshot(QStringLiteral("creator-queue-playing"));
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(playReads, m_screen->grab(playLabel)) < 10; }, stepTimeout))
        << "Play did not read Play again once the sequence ended";
    const QRect ended = figureBounds();
    EXPECT_GT(ended.center().x() - start.center().x(), m_screen->size().width() / 8)
        << "the figure did not walk about 30% of the screen to the right";
    closePanel();
    EXPECT_TRUE(waitForCompanion()) << "the companion is not on the desktop after its sequence";
}

} // namespace
} // namespace plumora::testing
