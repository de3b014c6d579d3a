// A reply that arrives in pieces shows as it arrives, and the composer hands the keyboard back.

#include "Journeys/Journey.h"

#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// The picture of `area` once it has held still for half a second (text drawn, no dots moving).
std::optional<QImage> settledPicture(JourneyScreen& screen, QRect area, std::chrono::milliseconds timeout)
{
    QImage since = screen.grab(area);
    QElapsedTimer still;
    still.start();
    std::optional<QImage> settled;
    waitUntil(
        [&] {
            const QImage now = screen.grab(area);
            if (changedPixels(since, now) > 0) {
                since = now;
                still.restart();
            }
            if (still.elapsed() < 500)
                return false;
            settled = now;
            return true;
        },
        timeout);
    return settled;
}

TEST_F(Journey, AStreamedReplyShowsPieceByPieceBeforeItEnds)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const auto composer = openComposer();
    ASSERT_TRUE(composer) << "Alt double tap did not open the composer";
    // The nook's transcript over the composer, at the right of what opened (which also holds the
    // companion's own changes).
    const QRect transcript =
        QRect(composer->right() - 400, composer->top(), 400, composer->height() - 60).intersected(*composer);

    // Four pieces, the last held back long enough to look at the first ones.
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Once upon a time, "),
                                                         QStringLiteral("a small fox found a lantern "),
                                                         QStringLiteral("in the snow, "),
                                                         QStringLiteral("and it glowed all night.")})
                                 .pauseBefore(1, 4000ms)
                                 .pauseBefore(3, 12000ms));
    sendChatMessage(QStringLiteral("Tell me a story"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_first_token")));
    const auto firstPiece = settledPicture(*m_screen, transcript, 3000ms);
    ASSERT_TRUE(firstPiece) << "the transcript never settled with the first piece";
    const auto streamEnded = [&] {
        return launchJournalHas(QStringLiteral("chat"), QStringLiteral("chat_stream_complete"));
    };
    ASSERT_FALSE(streamEnded()) << "the reply ended too soon to look at it";

    // The next pieces grow the reply before its last one comes.
    std::optional<QImage> grown;
    ASSERT_TRUE(waitUntil(
        [&] {
            grown = settledPicture(*m_screen, transcript, 2000ms);
            return grown && changedPixels(*firstPiece, *grown) > 300;
        },
        8000ms))
        << "the reply did not grow as its pieces came";
    EXPECT_FALSE(streamEnded()) << "the reply showed only once it had ended";
    screenshot(QStringLiteral("streamed-reply-midway"));

    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete"), 20000ms));
    EXPECT_TRUE(waitForEvent(
        QStringLiteral("status"),
        QStringLiteral(
            "Once upon a time, a small fox found a lantern in the snow, and it glowed all night.")))
        << "the whole reply did not show";
}

TEST_F(Journey, EscapeClosesTheComposerAndTheKeyboardGoesBackToTheWindowThatHadIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    OtherProgramWindow notes(m_desktop->displayName(), "Notes",
                             cornerAwayFrom(companionBounds(), m_screen->size(), QSize(420, 300)),
                             qRgb(230, 220, 160));
    const auto shown = shownWindow(notes);
    ASSERT_TRUE(shown) << "the window did not map";
    m_hands->click(shown->geometry.center());
    ASSERT_TRUE(waitUntil([&] { return notes.isActive(); }, stepTimeout))
        << "the click did not focus the window";
    const int typedBefore = notes.keyPresses();
    m_hands->type(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return notes.keyPresses() > typedBefore; }, stepTimeout))
        << "typing does not reach the focused window";

    // The corner the composer docks in, below the window.
    const QRect dock(m_screen->size().width() - 420, m_screen->size().height() - 380, 420, 380);
    const QImage withoutComposer = m_screen->grab(dock);
    m_hands->doubleTap(XK_Alt_L, 120ms);
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(withoutComposer, m_screen->grab(dock)) > 20000; }, stepTimeout))
        << "Alt double tap did not open the composer";
    ASSERT_TRUE(waitUntil([&] { return !notes.isActive(); }, stepTimeout)) << "the composer took no keyboard";

    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return notes.isActive(); }, stepTimeout))
        << "the keyboard stayed with the overlay after the composer closed";
    const int typedAfterClose = notes.keyPresses();
    m_hands->type(QStringLiteral("b"));
    EXPECT_TRUE(waitUntil([&] { return notes.keyPresses() > typedAfterClose; }, stepTimeout))
        << "typing after the composer closed does not reach the window";
    // The composer and its nook are gone (the companion may walk through their place meanwhile).
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(withoutComposer, m_screen->grab(dock)) < 3000; }, stepTimeout))
        << "the composer did not close";
}

} // namespace
} // namespace plumora::testing
