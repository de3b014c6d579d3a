// The camera's framings and its Screen Recording question as a person meets them: a refused
// question says why and shows the settings; a moved and resized crop frame, and Full Screen, give
// photos of exactly what was framed. A photo's review copies the picture to the clipboard.

#include "Journeys/BackendJourney.h"
#include "Journeys/RadialMenuHands.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <X11/keysym.h>

#include <optional>
#include <utility>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

class CameraJourney : public RadialMenuHands<BackendJourney>
{
protected:
    // Signs up and opens the camera from the figure's menu.
    void openTheCamera()
    {
        ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
        ASSERT_NO_FATAL_FAILURE(openTheCameraAgain());
    }
    void openTheCameraAgain()
    {
        std::vector<QRect> buttons = openTheMenu();
        // A click the busy desktop took for something else: a person clicks the figure again.
        if (buttons.empty())
            buttons = openTheMenu();
        ASSERT_EQ(buttons.size(), 5u);
        clickButton(buttons[camera]);
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")))
            << "the camera button opened no camera:\n"
            << m_journal->describe().toStdString();
        runEventsFor(500ms);
    }
    // The toolbar's ends along its dark band at the top centre, scanned out from the middle.
    std::pair<int, int> toolbarEnds()
    {
        const QRect area = overlayBounds();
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
        return {area.left() + left, area.left() + right};
    }
    QPoint captureButton()
    {
        return QPoint(toolbarEnds().second + 8 - 12 - 30 - 10 - 30, overlayBounds().top() + 18 + 26);
    }
    // Photo and Video lead the toolbar, each about 70 points wide; the areas follow, Full Screen first.
    QPoint fullScreenButton()
    {
        return QPoint(toolbarEnds().first + 12 + 4 + 70 + 4 + 70 + 4 + 10 + 4 + 40,
                      overlayBounds().top() + 18 + 26);
    }
    void clickAt(QPoint at)
    {
        m_hands->moveTo(at);
        runEventsFor(150ms);
        m_hands->click(at);
        runEventsFor(400ms);
    }
    void dragFrom(QPoint from, QPoint to)
    {
        m_hands->moveTo(from);
        runEventsFor(150ms);
        ASSERT_TRUE(pressOnOverlay(from)) << "the overlay heard no press on the framing";
        for (int step = 1; step <= 12; ++step) {
            m_hands->moveTo(from + (to - from) * step / 12);
            runEventsFor(40ms);
        }
        runEventsFor(200ms);
        m_hands->release();
        runEventsFor(400ms);
    }
    bool consentDialogShows(std::chrono::milliseconds timeout = stepTimeout)
    {
        return waitUntil([&] { return m_screen->largestViewable("Allow Screen Recording?").has_value(); },
                         timeout);
    }
    // The centre of the review's share tile at `index` (Open, Copy, Show in Folder): the row of
    // tiles over the footer; none while no review card shows.
    QPoint shareTile(int index)
    {
        // The review card: dark over the dimmed desktop, centred; the row sits a fixed way above
        // the card's bottom edge, at its left.
        const QImage screen = m_screen->grab();
        const auto cardDark = [&](int x, int y) { return QColor(screen.pixel(x, y)).lightness() < 40; };
        const int middleX = screen.width() / 2;
        int bottom = screen.height() - 1;
        while (bottom > 0 && !cardDark(middleX, bottom))
            --bottom;
        // Along the card's bottom padding, out to its left edge.
        const int paddingY = bottom - 6;
        int left = middleX;
        while (left > 0 && cardDark(left - 1, paddingY))
            --left;
        if (bottom < screen.height() / 2 || left <= 0 || left >= middleX - 100)
            return {};
        // Padding 16, the footer's 33 and the column's spacing of 14 under tiles 74 tall; the card
        // is 560 wide, its four columns share 528 with 10 between them.
        const double tileWidth = (560.0 - 32 - 30) / 4;
        return QPoint(left + 16 + int(index * (tileWidth + 10) + tileWidth / 2), bottom - 16 - 33 - 14 - 37);
    }
    QStringList photos()
    {
        QStringList found;
        for (const QString& folder : {homeFolder() + QStringLiteral("/Pictures"), homeFolder()})
            for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("Fablewisp Photo *.png")},
                                                                    QDir::Files, QDir::Time | QDir::Reversed))
                found.append(file.absoluteFilePath());
        return found;
    }
    // Capture, answering the Screen Recording question with Allow the first time; the newest
    // photo it saved.
    std::optional<QImage> takeAPhoto()
    {
        const int before = int(photos().size());
        const QPoint capture = captureButton();
        clickAt(capture);
        if (consentDialogShows(3s)) {
            runEventsFor(500ms);
            m_hands->tap(XK_Return);
            // The framing shows again after the question; Capture once more if no photo came.
            if (!waitUntil([&] { return photos().size() > before; }, 4s)) {
                waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot"));
                runEventsFor(500ms);
                clickAt(capture);
            }
        }
        if (!waitUntil([&] { return photos().size() > before; }, stepTimeout))
            return std::nullopt;
        runEventsFor(300ms); // written whole before it is named
        return QImage(photos().last());
    }
    // The crop frame: the box of its blue dashes and corner handles (the label above its top edge
    // left out: the top is where the left edge's dashes begin).
    QRect cropFrame()
    {
        const QImage screen = m_screen->grab();
        const auto blue = [&](int x, int y) {
            const QRgb pixel = screen.pixel(x, y);
            return qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) > 80 && qGreen(pixel) < 170;
        };
        QRect box;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (blue(x, y))
                    box |= QRect(x, y, 1, 1);
        if (box.isEmpty())
            return {};
        // The left edge's dashes run down the middle of the left handles.
        const int edge = box.left() + 8;
        int top = box.top();
        while (top < box.bottom() && !blue(edge, top))
            ++top;
        // The handles stand out 8 points round each corner.
        return QRect(QPoint(box.left() + 8, top + 8), QPoint(box.right() - 8, box.bottom() - 8));
    }
};

// Don't Allow: the status line says what the photo needs, the panel opens on the settings'
// permissions, and nothing is saved.
TEST_F(CameraJourney, ARefusedScreenRecordingQuestionSaysWhyAndShowsTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(openTheCamera());
    clickAt(captureButton());
    ASSERT_TRUE(consentDialogShows()) << "Capture asked nothing:\n" << m_journal->describe().toStdString();
    runEventsFor(500ms);
    m_hands->tap(XK_Escape);
    EXPECT_TRUE(
        waitForEvent(QStringLiteral("status"),
                     QStringLiteral("Fablewisp needs Screen Recording access before it can save a photo.")))
        << m_journal->describe().toStdString();
    EXPECT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout)) << "the settings did not open";
    EXPECT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("camera-refused-settings"));
    EXPECT_TRUE(photos().isEmpty()) << "a photo was saved without the grant";
    const Json defaults = readDefaults();
    EXPECT_EQ(defaults.find("plumora.screenRecordingGranted"), defaults.end()) << "the refusal was stored";
}

// The crop frame moved and resized by a corner gives a photo of its new size; Full Screen one of
// the whole screen.
TEST_F(CameraJourney, TheFramingsGiveTheirSizes)
{
    ASSERT_NO_FATAL_FAILURE(openTheCamera());
    const QRect start = cropFrame();
    ASSERT_TRUE(start.isValid()) << "no crop frame";
    EXPECT_NEAR(start.width(), 360, 3);

    // Up and towards the screen's middle by its middle, then a top corner out on the side with
    // room: the frame starts round the companion, wherever it stands, and stops at the screen's
    // edges.
    const int inwards = start.center().x() < m_screen->size().width() / 2 ? 1 : -1;
    ASSERT_NO_FATAL_FAILURE(
        dragFrom(start.center() + QPoint(0, -120), start.center() + QPoint(90 * inwards, -240)));
    const QRect moved = cropFrame();
    EXPECT_LT(moved.top(), start.top() - 60) << "the frame did not move";
    const QPoint corner = inwards > 0 ? moved.topRight() : moved.topLeft();
    ASSERT_NO_FATAL_FAILURE(dragFrom(corner, corner + QPoint(50 * inwards, -40)));
    const QRect resized = cropFrame();
    EXPECT_GT(resized.width(), moved.width() + 20) << "the corner did not resize the frame";
    screenshot(QStringLiteral("camera-framed"));

    const std::optional<QImage> cropped = takeAPhoto();
    ASSERT_TRUE(cropped) << "no photo was saved:\n" << m_journal->describe().toStdString();
    // The frame as drawn, within its dashes' and handles' few points.
    EXPECT_NEAR(cropped->width(), resized.width(), 10);
    EXPECT_NEAR(cropped->height(), resized.height(), 10);
    EXPECT_GT(cropped->width(), 380) << "the photo kept the default size";

    // The review is over the framing; Escape ends it and the camera opens again from the menu.
    m_hands->tap(XK_Escape);
    runEventsFor(600ms);
    ASSERT_NO_FATAL_FAILURE(openTheCameraAgain());
    clickAt(fullScreenButton());
    const std::optional<QImage> whole = takeAPhoto();
    ASSERT_TRUE(whole) << "no full-screen photo was saved:\n" << m_journal->describe().toStdString();
    EXPECT_EQ(whole->size(), m_screen->size());
}

// The review offers what this desktop does with the photo; Copy puts the picture itself and its
// file on the clipboard, for a program that pastes images and for a file manager.
TEST_F(CameraJourney, APhotosReviewCopiesThePictureToTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(openTheCamera());
    const std::optional<QImage> photo = takeAPhoto();
    ASSERT_TRUE(photo) << "no photo was saved:\n" << m_journal->describe().toStdString();
    runEventsFor(800ms);
    screenshot(QStringLiteral("camera-review-tiles"));
    const QPoint copy = shareTile(1);
    ASSERT_FALSE(copy.isNull()) << "no review card";
    clickAt(copy);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Copied the photo")))
        << m_journal->describe().toStdString();
    const QString file = photos().last();
    EXPECT_TRUE(QString::fromUtf8(m_screen->clipboardData("text/uri-list"))
                    .contains(QUrl::fromLocalFile(file).toEncoded()))
        << "the clipboard holds no link to the photo";
    const QImage pasted = QImage::fromData(m_screen->clipboardData("image/png"), "PNG");
    EXPECT_EQ(pasted.size(), photo->size()) << "the clipboard holds no picture of the photo";
}

} // namespace
} // namespace plumora::testing
