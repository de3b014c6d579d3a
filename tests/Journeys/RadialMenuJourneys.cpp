// A click on the figure opens its menu wherever the figure stands, at the screen's edges too, a
// click on the desktop closes it, and each of the menu's buttons does its job.

#include "Journeys/Journey.h"
#include "Journeys/JourneyScreensaver.h"
#include "Journeys/OtherProgramWindow.h"
#include "Journeys/RadialMenuHands.h"
#include "PlumoraPlatformKit/Capture/VideoTestDecoder.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <tuple>
#include <utility>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

using RadialMenuJourney = RadialMenuHands<Journey>;

// The figure starts at the bottom-left with its ear cut by the screen's edge; a click on it there
// opens the menu, and a click on the bare desktop closes it again.
TEST_F(RadialMenuJourney, AClickOnTheFigureWhereItStartsOpensTheMenuAndAClickOnTheDesktopClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(clickOpensTheMenu(QStringLiteral("start")));
    const QPoint bareDesktop(m_screen->size().width() * 3 / 4, m_screen->size().height() / 2);
    m_hands->click(bareDesktop);
    EXPECT_TRUE(menuGone()) << "a click on the desktop left the menu open";
    // The figure takes the next click as before.
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("again")));
}

// Carried to the left edge (its middle 60 points in) and then to the right one, the figure still
// takes a click: no part of the screen's edge is out of the hand's reach.
TEST_F(RadialMenuJourney, TheFigureTakesAClickAtEitherEdgeOfTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    const int width = m_screen->size().width();
    const int gripHeight = standing.center().y() - 40;

    ASSERT_NO_FATAL_FAILURE(carryTheFigureTo(QPoint(60, gripHeight)));
    const QRect left = settledFigure();
    ASSERT_TRUE(left.isValid());
    EXPECT_LT(left.center().x(), 200) << "the figure was not put down at the left edge";
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("left")));
    m_hands->click(QPoint(width / 2, m_screen->size().height() / 3));
    ASSERT_TRUE(menuGone());

    ASSERT_NO_FATAL_FAILURE(carryTheFigureTo(QPoint(width - 60, gripHeight)));
    const QRect right = settledFigure();
    ASSERT_TRUE(right.isValid());
    EXPECT_GT(right.center().x(), width - 200) << "the figure was not put down at the right edge";
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("right")));
}

// The menu button opens the panel, which stays, and closes the menu.
TEST_F(RadialMenuJourney, TheMenuButtonOpensThePanel)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const Step step(*this);
    clickButton(buttons[menu]);
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the menu button opened no panel:\n"
        << m_journal->describe().toStdString();
    EXPECT_TRUE(waitForPanelToSettle());
    EXPECT_TRUE(panel().has_value()) << "the panel the button showed closed again by itself";
    EXPECT_TRUE(menuGone()) << "the menu stayed open beside the panel";
}

// The chat button puts the composer beside the companion in the menu's place.
TEST_F(RadialMenuJourney, TheChatButtonOpensTheComposer)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const Step step(*this);
    clickButton(buttons[chat]);
    EXPECT_TRUE(m_journal->waitForMessage(QStringLiteral("is ready to chat"), stepTimeout))
        << "the chat button opened no composer:\n"
        << m_journal->describe().toStdString();
    EXPECT_TRUE(buttonsGoneFrom(buttons)) << "the menu stayed open beside the composer";
    // The composer takes the keyboard: what is typed is sent to the companion.
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Hello from the model.")}));
    sendChatMessage(QStringLiteral("hello there"));
    EXPECT_TRUE(waitUntil([&] { return !m_model->completionBodies().empty(); }, stepTimeout))
        << "what was typed into the composer was never sent";
}

// The mute button silences the companion and shows it, and a second click brings the sound back.
TEST_F(RadialMenuJourney, TheMuteButtonMutesAndUnmutesTheCompanion)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const QRect button = buttons[mute];
    // The button's symbol (a speaker with waves, or struck through) is what changes.
    constexpr int symbolPixels = 25;
    QImage muted;
    {
        const Step step(*this);
        const QImage before = m_screen->grab(button);
        clickButton(button);
        EXPECT_TRUE(m_journal->waitForMessage(QStringLiteral("audio muted"), stepTimeout))
            << "the mute button did not mute:\n"
            << m_journal->describe().toStdString();
        EXPECT_TRUE(waitUntil([&] { return changedPixels(before, m_screen->grab(button)) > symbolPixels; },
                              stepTimeout))
            << "the mute button does not show that the sound is off";
        runEventsFor(500ms);
        muted = m_screen->grab(button);
    }
    // The menu stays open: the same button takes the second click.
    ASSERT_EQ(menuButtons().size(), 5u) << "the menu closed after a mute";
    const Step step(*this);
    clickButton(button);
    EXPECT_TRUE(m_journal->waitForMessage(QStringLiteral("can speak"), stepTimeout))
        << "the second click did not bring the sound back:\n"
        << m_journal->describe().toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(muted, m_screen->grab(button)) > symbolPixels; }, stepTimeout))
        << "the mute button still shows the sound off";
}

// The nook button sends the companion up into the top band.
TEST_F(RadialMenuJourney, TheNookButtonSendsTheCompanionToTheTopBand)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const Step step(*this);
    clickButton(buttons[nook]);
    EXPECT_TRUE(waitForCompanionInTopPanel()) << "the nook button left the companion on the desktop:\n"
                                              << m_journal->describe().toStdString();
}

// The camera button dims the desktop under the framing toolbar; Capture asks for Screen Recording
// the first time, and once allowed the photo of the crop frame round the companion is saved in
// the pictures folder and shown in the review.
TEST_F(RadialMenuJourney, TheCameraButtonTakesAPhotoAndShowsItsReview)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const QRect area = overlayBounds();
    const QImage before = m_screen->grab(area);
    clickButton(buttons[camera]);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")))
        << "the camera button opened no camera:\n"
        << m_journal->describe().toStdString();
    // The scrim darkens the bare desktop.
    const QPoint bare(area.width() * 3 / 4, area.height() / 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QColor was(before.pixel(bare)), now(m_screen->grab(area).pixel(bare));
            return now.lightness() < was.lightness() - 10;
        },
        stepTimeout))
        << "the desktop was not dimmed";
    screenshot(QStringLiteral("camera-framing"));

    // The toolbar: a dark band at the top centre; Capture is the pill before the close button at
    // its right end.
    const QImage framing = m_screen->grab(area);
    const int bandY = 18 + 4;
    const QColor centre(framing.pixel(area.width() / 2, bandY));
    int right = area.width() / 2;
    while (right + 1 < area.width() &&
           QColor(framing.pixel(right + 1, bandY)).lightness() <= centre.lightness() + 12 &&
           std::abs(QColor(framing.pixel(right + 1, bandY)).blue() - centre.blue()) < 20)
        ++right;
    ASSERT_GT(right, area.width() / 2 + 100) << "no toolbar at the top";
    const QPoint capture = area.topLeft() + QPoint(right + 8 - 12 - 30 - 10 - 30, 18 + 26);
    m_hands->moveTo(capture);
    runEventsFor(150ms);
    m_hands->click(capture);

    std::optional<ScreenWindow> dialog;
    ASSERT_TRUE(waitUntil(
        [&] {
            dialog = m_screen->largestViewable("Allow Screen Recording?");
            return dialog.has_value();
        },
        stepTimeout))
        << "Capture asked for no Screen Recording grant:\n"
        << m_journal->describe().toStdString();
    runEventsFor(500ms);
    m_hands->tap(XK_Return);

    // The photo may need a second Capture once the grant is given: the framing shows again.
    QStringList photos;
    const auto findPhotos = [&] {
        photos.clear();
        for (const QString& folder : {homeFolder() + QStringLiteral("/Pictures"), homeFolder()})
            for (const QFileInfo& file :
                 QDir(folder).entryInfoList({QStringLiteral("Fablewisp Photo *.png")}))
                photos.append(file.absoluteFilePath());
        return !photos.isEmpty();
    };
    if (!waitUntil(findPhotos, 4s)) {
        m_hands->moveTo(capture);
        runEventsFor(150ms);
        m_hands->click(capture);
    }
    ASSERT_TRUE(waitUntil(findPhotos, stepTimeout)) << "no photo was saved:\n"
                                                    << m_journal->describe().toStdString();
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Photo ready")))
        << m_journal->describe().toStdString();
    const QImage photo(photos.first());
    EXPECT_EQ(photo.size(), QSize(360, 360)) << "not the default crop";
    // The review sheet, once the flash has faded: a dark card over the middle of the dimmed
    // desktop.
    const QPoint cardEdge(area.width() / 2 - 270, area.height() / 2);
    ASSERT_TRUE(
        waitUntil([&] { return QColor(m_screen->grab(area).pixel(cardEdge)).lightness() < 50; }, stepTimeout))
        << "no review showed";
    screenshot(QStringLiteral("camera-review"));

    // Quitting after a photo is clean (the photo's screen name was once released twice, and the
    // heap it corrupted aborted the program on its way out), and the grant outlives the run: the
    // next launch's Capture takes its photo without asking.
    ASSERT_NO_FATAL_FAILURE(relaunch());
    ASSERT_TRUE(waitForCompanion(launchTimeout)) << "the companion did not come back";
    const std::vector<QRect> again = openTheMenu();
    ASSERT_EQ(again.size(), 5u);
    const QImage beforeAgain = m_screen->grab(area);
    clickButton(again[camera]);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QColor was(beforeAgain.pixel(bare)), now(m_screen->grab(area).pixel(bare));
            return now.lightness() < was.lightness() - 10;
        },
        stepTimeout))
        << "the camera did not open after the relaunch";
    m_hands->moveTo(capture);
    runEventsFor(150ms);
    m_hands->click(capture);
    ASSERT_TRUE(waitUntil([&] { return findPhotos() && photos.size() == 2; }, stepTimeout))
        << "no second photo was saved:\n"
        << m_journal->describe().toStdString();
    EXPECT_FALSE(m_screen->largestViewable("Allow Screen Recording?").has_value())
        << "the relaunched program asked for the grant again";
    quit();
}

// While the camera frames its shot the overlay takes the clicks another program's window would
// get; the screensaver closes the camera, and the window gets them again.
TEST_F(RadialMenuJourney, TheCameraFramingTakesClicksUntilTheScreensaverClosesIt)
{
    JourneyScreensaver screensaver;
    ASSERT_TRUE(screensaver.start(m_desktop->busAddress())) << "cannot offer the screensaver on the bus";
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect figure = settledFigure();
    ASSERT_TRUE(figure.isValid()) << "the figure never held still";

    // A small window left of the figure, inside the crop frame round it, where a click neither
    // closes the camera nor touches the figure.
    const QPoint wanted(figure.center().x() - 150, figure.center().y() - 110);
    ASSERT_LT(wanted.x() + 30, figure.left()) << "the figure is too wide for the spot beside it";
    OtherProgramWindow window(m_desktop->displayName(), "Notes",
                              QRect(wanted - QPoint(24, 16), QSize(48, 32)), qRgb(48, 96, 192));
    const auto shown = shownWindow(window);
    ASSERT_TRUE(shown) << "the window did not map";
    // Where the window manager put its inside.
    const QPoint spot = shown->geometry.center();
    ASSERT_LT(std::abs(spot.x() - figure.center().x()), 175) << "the window is outside the crop frame";
    ASSERT_FALSE(figure.contains(spot)) << "the window is under the figure";
    m_hands->moveTo(spot);
    runEventsFor(150ms);
    m_hands->click(spot);
    ASSERT_TRUE(waitUntil([&] { return window.presses() > 0; }, stepTimeout))
        << "the window took no click before the camera opened";
    const int pressesBefore = window.presses();

    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    clickButton(buttons[camera]);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")))
        << "the camera button opened no camera:\n"
        << m_journal->describe().toStdString();
    // The window's grey frame would pass for a button's face where it lies under one.
    std::vector<QRect> awayFromTheWindow;
    for (const QRect& button : buttons)
        if (!button.intersects(shown->geometry.adjusted(-12, -40, 12, 12)))
            awayFromTheWindow.push_back(button);
    EXPECT_TRUE(buttonsGoneFrom(awayFromTheWindow)) << "the menu stayed open beside the camera";
    runEventsFor(400ms);
    m_hands->moveTo(spot);
    runEventsFor(150ms);
    m_hands->click(spot);
    runEventsFor(600ms);
    EXPECT_EQ(window.presses(), pressesBefore) << "the window under the framing got the click";
    screenshot(QStringLiteral("camera-framing-over-a-window"));

    beginStep();
    screensaver.setActive(true);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"),
                             QStringLiteral("Camera closed when the computer went inactive")))
        << m_journal->describe().toStdString();
    screensaver.setActive(false);
    EXPECT_TRUE(waitUntil(
        [&] {
            m_hands->click(spot);
            runEventsFor(200ms);
            return window.presses() > pressesBefore;
        },
        stepTimeout))
        << "the window under the closed camera took no click";
}

// The recording bar's own pixels: its red rim, dot and tinted shadow, and its white text; a
// desktop has neither.
int barPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const bool red = pixel.red() > pixel.green() + 40 && pixel.red() > pixel.blue() + 30;
            const bool white = pixel.lightness() > 220;
            count += red || white;
        }
    return count;
}

// The trim bar's yellow, the handles' and the selection's.
bool trimYellow(QRgb pixel)
{
    return qRed(pixel) > 225 && qGreen(pixel) > 185 && qGreen(pixel) < 235 && qBlue(pixel) < 70;
}

// Video mode, Full Screen, Record: the recording bar counts along the top of the screen, Stop ends
// the clip and its review opens. The MP4 decodes at the screen's size, about as long as the
// recording ran, and none of its frames shows the bar.
TEST_F(RadialMenuJourney, TheCameraRecordsAVideoUnderItsRecordingBar)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const std::vector<QRect> buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    const QRect area = overlayBounds();
    clickButton(buttons[camera]);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")))
        << m_journal->describe().toStdString();
    runEventsFor(500ms);

    // The toolbar's ends: its dark band at the top centre, scanned out from the middle.
    const auto toolbarEnds = [&] {
        const QImage framing = m_screen->grab(area);
        const int bandY = 18 + 4;
        const QColor centre(framing.pixel(area.width() / 2, bandY));
        const auto inBand = [&](int x) {
            const QColor pixel(framing.pixel(x, bandY));
            return pixel.lightness() <= centre.lightness() + 12 &&
                   std::abs(pixel.blue() - centre.blue()) < 20;
        };
        int left = area.width() / 2, right = area.width() / 2;
        while (left > 0 && inBand(left - 1))
            --left;
        while (right + 1 < area.width() && inBand(right + 1))
            ++right;
        return std::pair{left, right};
    };
    const auto clickAt = [&](QPoint at) {
        m_hands->moveTo(at);
        runEventsFor(150ms);
        m_hands->click(at);
        runEventsFor(400ms);
    };
    // The trim handles stand 48 points tall in the bar's yellow; the selection's outline is a
    // thin line. Answers the middle of each handle's columns, left to right.
    const auto trimHandleColumns = [&] {
        const QImage screen = m_screen->grab();
        // Runs of such columns; the grip down a handle's middle splits it in two.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < screen.width(); ++x) {
            int yellow = 0;
            for (int y = 0; y < screen.height(); ++y)
                yellow += trimYellow(screen.pixel(x, y));
            if (yellow < 40)
                continue;
            if (!runs.empty() && x - runs.back().second <= 4)
                runs.back().second = x;
            else
                runs.emplace_back(x, x);
        }
        std::vector<int> middles;
        for (const auto& [first, last] : runs)
            middles.push_back((first + last) / 2);
        return middles;
    };
    const auto yellowRows = [&](int column) {
        const QImage screen = m_screen->grab(QRect(column, 0, 1, m_screen->size().height()));
        int first = -1, last = -1;
        for (int y = 0; y < screen.height(); ++y)
            if (trimYellow(screen.pixel(0, y))) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return std::pair{first, last};
    };
    // Photo and Video lead the toolbar, each about 70 points wide; the areas follow.
    auto [left, right] = toolbarEnds();
    ASSERT_GT(right - left, 300) << "no toolbar at the top";
    const int buttonsY = 18 + 26;
    clickAt(area.topLeft() + QPoint(left + 12 + 4 + 70 + 4 + 30, buttonsY));
    std::tie(left, right) = toolbarEnds();
    // In video mode the areas are Full Screen, Crop and Track; Full Screen comes first.
    const int areasLeft = left + 12 + 4 + 70 + 4 + 70 + 4 + 10 + 4;
    clickAt(area.topLeft() + QPoint(areasLeft + 40, buttonsY));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")));
    screenshot(QStringLiteral("camera-video-framing"));
    std::tie(left, right) = toolbarEnds();
    const QPoint record = area.topLeft() + QPoint(right + 8 - 12 - 30 - 10 - 30, buttonsY);
    clickAt(record);
    if (const auto dialog = m_screen->largestViewable("Allow Screen Recording?");
        dialog ||
        waitUntil([&] { return m_screen->largestViewable("Allow Screen Recording?").has_value(); }, 3s)) {
        runEventsFor(500ms);
        m_hands->tap(XK_Return);
        if (!waitForEvent(QStringLiteral("status"), QStringLiteral("Recording video"))) {
            runEventsFor(500ms);
            clickAt(record);
        }
    }
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Recording video")))
        << "Record started no recording:\n"
        << m_journal->describe().toStdString();
    QElapsedTimer recording;
    recording.start();

    // The bar: the strip's own window along the top, dark where the desktop was.
    std::optional<ScreenWindow> strip;
    ASSERT_TRUE(waitUntil(
        [&] { return (strip = m_screen->largestViewable("Fablewisp Recording Controls")).has_value(); },
        stepTimeout))
        << "no recording bar showed";
    EXPECT_EQ(strip->geometry.top(), area.top());
    EXPECT_LE(strip->geometry.height(), 132);
    const QPoint barMiddle(strip->geometry.center().x(), strip->geometry.top() + 18 + 26);
    const QImage barAt1 = m_screen->grab(strip->geometry);
    EXPECT_LT(QColor(m_screen->grab(QRect(barMiddle, QSize(1, 1))).pixel(0, 0)).lightness(), 90)
        << "the strip shows no dark bar";
    EXPECT_GT(
        barPixels(m_screen->grab(strip->geometry).copy(QRect(16, 18, strip->geometry.width() - 32, 52))), 200)
        << "the bar has no red rim or white text on the screen";
    runEventsFor(1200ms);
    EXPECT_NE(m_screen->grab(strip->geometry), barAt1) << "the bar's time did not move";
    screenshot(QStringLiteral("camera-recording-bar"));

    // Stop sits at the bar's right end.
    waitUntil([&] { return recording.elapsed() >= 2000; }, 3s);
    clickAt(QPoint(strip->geometry.right() - 16 - 16 - 36, strip->geometry.top() + 18 + 26));
    const double recorded = recording.elapsed() / 1000.0;
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Video ready")))
        << "Stop ended no recording:\n"
        << m_journal->describe().toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return !m_screen->largestViewable("Fablewisp Recording Controls"); }, stepTimeout))
        << "the bar stayed after the recording";

    QStringList videos;
    for (const QString& folder : {homeFolder() + QStringLiteral("/Pictures"), homeFolder()})
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("Fablewisp Video *.mp4")}))
            videos.append(file.absoluteFilePath());
    ASSERT_EQ(videos.size(), 1) << videos.join(' ').toStdString();
    const DecodedVideo video = decodeVideo(videos.first());
    ASSERT_TRUE(video.opened) << "the MP4 does not decode";
    EXPECT_EQ(video.size, m_screen->size()) << "not the whole screen";
    EXPECT_GT(video.frames, 10);
    EXPECT_NEAR(video.durationSeconds, recorded, 1.0);
    video.firstFrame.save(buildPath(QStringLiteral("journey-screenshots/camera-video-first-frame.png")));
    // Where the bar was on the screen, the frames show none of its red rim or white text.
    const QRect barInFrame =
        QRect(strip->geometry.left() + 16, strip->geometry.top() + 18, strip->geometry.width() - 32, 52);
    for (const QImage& frame : {video.firstFrame, video.lastFrame})
        EXPECT_EQ(barPixels(frame.copy(barInFrame)), 0) << "the recording bar is in the video";
    screenshot(QStringLiteral("camera-video-review"));

    // The review plays the clip: its dark desktop fills the preview over the lighter card.
    const std::vector<int> handles = trimHandleColumns();
    ASSERT_EQ(handles.size(), 2u) << "no trim bar with its two handles";
    const int barTop = yellowRows(handles.front()).first;
    const QPoint preview((handles.front() + handles.back()) / 2, barTop - 200);
    EXPECT_TRUE(waitUntil(
        [&] { return QColor(m_screen->grab(QRect(preview, QSize(1, 1))).pixel(0, 0)).lightness() < 30; },
        stepTimeout))
        << "the review shows no picture of the clip";

    // Drag the end handle back by half the bar, then Save Trim.
    const QPoint endHandle(handles.back(), barTop + 24);
    const QPoint dropped = endHandle - QPoint((handles.back() - handles.front()) / 2, 0);
    m_hands->moveTo(endHandle);
    runEventsFor(150ms);
    ASSERT_TRUE(pressOnOverlay(endHandle)) << "the overlay heard no press on the trim handle";
    for (int step = 1; step <= 10; ++step) {
        m_hands->moveTo(endHandle + (dropped - endHandle) * step / 10);
        runEventsFor(40ms);
    }
    m_hands->release();
    runEventsFor(400ms);
    // The footer: Discard at the left, Save Trim before Done at the right, under the share card.
    const int footerY = barTop + 306;
    const QPoint saveTrim(handles.back() - 100, footerY);
    screenshot(QStringLiteral("camera-video-trimmed"));
    clickAt(saveTrim);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Trimmed video saved")))
        << m_journal->describe().toStdString();
    const QFileInfo original(videos.first());
    const QStringList trims =
        original.dir().entryList({QStringLiteral("Fablewisp Video Trim *.mp4")}, QDir::Files);
    ASSERT_EQ(trims.size(), 1) << "the trim is not beside the original";
    const DecodedVideo trimmed = decodeVideo(original.dir().filePath(trims.first()));
    ASSERT_TRUE(trimmed.opened) << "the trim does not decode";
    EXPECT_LT(trimmed.durationSeconds, video.durationSeconds * 0.75) << "the trim is not shorter";
    EXPECT_TRUE(original.exists()) << "the trim took the original";

    // Discard, at the footer's left end, takes the recording and its trim.
    clickAt(QPoint(handles.front() + 24, footerY));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Discarded video")))
        << m_journal->describe().toStdString();
    EXPECT_FALSE(QFileInfo::exists(original.absoluteFilePath())) << "Discard left the original";
}

} // namespace
} // namespace plumora::testing
