// The figure's own window on a private X server, where it puts its pixels into the window itself:
// the window holds the picture's pixels exactly, alpha included, wherever the shown part starts.
// Built into a program for each way the server may share memory with it, or not (the program's
// other source starts the server).

#include "FigureWindowX11Pixels.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plumora;
using namespace plumora::testing::figurewindow;
using plumora::testing::waitUntil;

namespace {

// What a window of `size` shows with `shadow` at `shadowAt` under `picture`: the shadow first,
// the figure over it, as the window composes them.
QImage shadowComposite(QSize size, const QImage& shadow, QPoint shadowAt, const QImage& picture)
{
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.drawImage(shadowAt, shadow);
    painter.drawImage(QPoint(0, 0), picture);
    return expected;
}

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Where the server has the window's top left corner on the screen.
QPoint serverPlace(const QWindow& window)
{
    xcb_connection_t* connection = qtConnection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), screen->root, 0, 0),
        nullptr);
    if (!reply)
        return {};
    const QPoint place(reply->dst_x, reply->dst_y);
    std::free(reply);
    return place;
}

// The sizes of the configure notices the server sent the program about one window, in order.
class ConfigureNotices final : public QAbstractNativeEventFilter
{
public:
    explicit ConfigureNotices(const QWindow& window) : m_window(static_cast<xcb_window_t>(window.winId()))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~ConfigureNotices() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->window == m_window)
            sizes.emplace_back(configure->width, configure->height);
        return false;
    }

    std::vector<QSize> sizes;

private:
    xcb_window_t m_window;
};

// Another client holding the server while it lives: the requests the window sends meanwhile wait
// unread until it lets go.
class ServerHeld
{
public:
    ServerHeld()
        : m_connection(xcb_connect(
              plumora::testing::privateXServer()->displayName().toLocal8Bit().constData(), nullptr))
    {
        xcb_grab_server(m_connection);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~ServerHeld()
    {
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }
    ServerHeld(const ServerHeld&) = delete;
    ServerHeld& operator=(const ServerHeld&) = delete;

private:
    xcb_connection_t* m_connection;
};

bool serverSharesMemory()
{
    return plumora::testing::privateXServer()->sharedMemory() ==
           plumora::testing::XvfbServer::SharedMemory::WithClients;
}

class FigureWindowOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no private X server";
        scene.setGeometry(0, 0, 300, 300);
        scene.show();
        window = std::make_unique<NativeSpineFigureWindow>(scene);
    }

    bool shows(const QImage& picture, const QRect& shown, const QRegion& changed)
    {
        window->present(picture, shown, changed, QPoint(40, 30));
        return waitUntil([&] { return window->isExposed() && window->showsPicture(); });
    }

    QWindow scene;
    std::unique_ptr<NativeSpineFigureWindow> window;
};

TEST_F(FigureWindowOnX11, TheWindowHoldsThePicturesPixelsWhereverTheShownPartStarts)
{
    const QImage picture = gradientPicture(QSize(64, 48), 3);
    // The whole picture; a part cut at every edge (narrower rows than the picture's).
    for (const QRect shown : {QRect(0, 0, 64, 48), QRect(5, 7, 41, 30)}) {
        ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
        ASSERT_TRUE(window->putsPixelsItself()) << "the private server has no translucent visual";
        // Where the server cannot share memory the pixels go through the socket, never nowhere.
        EXPECT_EQ(window->sharesPixelsWithServer(), serverSharesMemory());
        EXPECT_EQ(window->size(), shown.size());
        EXPECT_TRUE(windowPixels(*window) == picture.copy(shown))
            << "part at " << shown.x() << "," << shown.y();
    }
}

// A new pose changes part of the picture: only that part is sent, and the window then holds the
// new picture whole.
TEST_F(FigureWindowOnX11, AChangedPartIsAllThatIsSent)
{
    QImage picture = gradientPicture(QSize(64, 48), 3);
    const QRect shown(2, 1, 60, 45);
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    const QRegion changed = QRegion(10, 4, 9, 13) + QRegion(30, 20, 25, 3);
    takePixels(picture, gradientPicture(picture.size(), 90), changed);
    const qint64 before = window->sentPixelCount();
    ASSERT_TRUE(shows(picture, shown, changed));
    EXPECT_EQ(window->sentPixelCount() - before, 9 * 13 + 25 * 3);
    EXPECT_TRUE(windowPixels(*window) == picture.copy(shown));
}

// Rows narrower than the picture go out straight from it, as many to a request as one write takes:
// a change taller than that, beside one as wide as the picture, lands whole.
TEST_F(FigureWindowOnX11, ATallNarrowChangeLandsWhole)
{
    QImage picture = gradientPicture(QSize(48, 700), 5);
    const QRect shown = picture.rect();
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    const QRegion changed = QRegion(7, 3, 5, 690) + QRegion(0, 695, 48, 4);
    takePixels(picture, gradientPicture(picture.size(), 61), changed);
    ASSERT_TRUE(shows(picture, shown, changed));
    EXPECT_TRUE(windowPixels(*window) == picture);
}

// Poses sent one after another without waiting, each changing a band of its own, several times
// the shared room in all: every band lands with its own pose's pixels, none with a later pose's
// written where an earlier one's was still to be read; composed with a shadow under the whole
// figure too, where what the room cannot take is composed apart and sent through the socket.
TEST_F(FigureWindowOnX11, PosesSentBackToBackAllLand)
{
    for (const bool withShadow : {false, true}) {
        QImage picture = gradientPicture(QSize(1200, 760), 3);
        const QImage shadow = gradientPicture(picture.size(), 40);
        const QRect shown = picture.rect();
        window->setUnderlay(withShadow ? &shadow : nullptr, QPoint(0, 0), true);
        ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
        constexpr int kBandRows = 40;
        for (int pose = 0; pose * kBandRows < picture.height(); ++pose) {
            const QRect band(0, pose * kBandRows, picture.width(), kBandRows);
            QPainter(&picture).fillRect(band, QColor(pose * 13, 255 - pose * 11, pose * 7, 200));
            window->present(picture, shown, QRegion(band), QPoint(40, 30));
        }
        const QImage expected =
            withShadow ? shadowComposite(shown.size(), shadow, QPoint(0, 0), picture) : picture;
        EXPECT_TRUE(windowPixels(*window) == expected) << "shadow " << withShadow;
        window->setUnderlay(nullptr, {}, false);
    }
}

// The ground shadow drawn under the figure: the window holds the shadow with the picture over it,
// where a change touches the shadow and where it does not, and past the picture's edge.
TEST_F(FigureWindowOnX11, WithAShadowUnderneathTheWindowHoldsTheirComposite)
{
    QImage picture = gradientPicture(QSize(64, 48), 3);
    const QImage shadow = gradientPicture(QSize(50, 20), 40);
    const QPoint shadowAt(20, 38);
    const QRect shown(0, 0, 70, 58);
    window->setUnderlay(&shadow, shadowAt, true);
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    const auto composite = [&] { return shadowComposite(shown.size(), shadow, shadowAt, picture); };
    EXPECT_TRUE(windowPixels(*window) == composite());

    // One change above the shadow, one across its edge.
    const QRegion changed = QRegion(4, 3, 12, 9) + QRegion(14, 30, 20, 14);
    takePixels(picture, gradientPicture(picture.size(), 90), changed);
    const qint64 before = window->sentPixelCount();
    ASSERT_TRUE(shows(picture, shown, changed));
    EXPECT_EQ(window->sentPixelCount() - before, 12 * 9 + 20 * 14);
    EXPECT_TRUE(windowPixels(*window) == composite());
}

// A step of a walk moves the shadow under the figure, with a new pose or without one: the window
// holds the moved shadow under the figure either way.
TEST_F(FigureWindowOnX11, AShadowMovedUnderTheFigureLandsWithOrWithoutANewPose)
{
    QImage picture = gradientPicture(QSize(64, 48), 3);
    const QImage shadow = gradientPicture(QSize(50, 20), 40);
    // The shadow reaches 2 px below the figure's picture wherever it moves along.
    const QRect shown(0, 0, 64, 50);
    window->setUnderlay(&shadow, QPoint(10, 30), true);
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    const auto composite = [&](QPoint shadowAt) {
        return shadowComposite(shown.size(), shadow, shadowAt, picture);
    };

    window->setUnderlay(&shadow, QPoint(11, 30), false);
    EXPECT_TRUE(waitUntil([&] { return windowPixels(*window) == composite(QPoint(11, 30)); }))
        << "the shadow moved with no pose after it did not land";

    window->setUnderlay(&shadow, QPoint(12, 30), false);
    const QRegion changed(30, 30, 10, 10);
    takePixels(picture, gradientPicture(picture.size(), 90), changed);
    ASSERT_TRUE(shows(picture, shown, changed));
    EXPECT_TRUE(waitUntil([&] { return windowPixels(*window) == composite(QPoint(12, 30)); }))
        << "the shadow moved with a pose after it did not land";
    EXPECT_EQ(window->size(), shown.size());
}

// The server reads a put some time after it was sent: with the server held back, the window still
// gets the frame it was sent, whole, though the picture changed again at once, with or without
// the shadow composed under it.
TEST_F(FigureWindowOnX11, AFrameSentLandsWholeThoughThePictureChangesBeforeTheServerReadsIt)
{
    for (const bool withShadow : {false, true}) {
        QImage picture = gradientPicture(QSize(64, 48), 3);
        const QImage shadow = gradientPicture(QSize(50, 20), 40);
        const QPoint shadowAt(20, 38);
        const QRect shown = withShadow ? QRect(0, 0, 70, 58) : picture.rect();
        window->setUnderlay(withShadow ? &shadow : nullptr, shadowAt, true);
        ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
        // One change above the shadow, one across its edge.
        const QRegion changed = QRegion(4, 3, 30, 9) + QRegion(14, 30, 40, 14);
        QImage sent;
        {
            ServerHeld held;
            takePixels(picture, gradientPicture(picture.size(), 90), changed);
            sent = picture.copy();
            window->present(picture, shown, changed, QPoint(40, 30));
            takePixels(picture, gradientPicture(picture.size(), 150), changed);
        }
        const QImage expected = withShadow ? shadowComposite(shown.size(), shadow, shadowAt, sent) : sent;
        EXPECT_TRUE(windowPixels(*window) == expected) << "shadow " << withShadow;
        window->setUnderlay(nullptr, {}, false);
    }
}

// A kept loop's step comes round: from its second time the server holds its pixels, and from then
// on presentStep shows it from there without reading the picture, with or without the shadow.
// The window has the picture brought up before it next reads it (another part shown), and the
// steps held for the part shown before are let go.
TEST_F(FigureWindowOnX11, AHeldStepIsShownFromTheServerWithoutReadingThePicture)
{
    if (!serverSharesMemory())
        GTEST_SKIP() << "steps are held through memory shared with the server";
    for (const bool withShadow : {false, true}) {
        const QImage poseA = gradientPicture(QSize(64, 48), 3);
        QImage poseB = poseA;
        const QRegion changed = QRegion(10, 4, 9, 13) + QRegion(14, 30, 40, 14);
        takePixels(poseB, gradientPicture(poseA.size(), 90), changed);
        const QImage shadow = gradientPicture(QSize(50, 20), 40);
        const QPoint shadowAt(20, 38);
        const QRect shown = withShadow ? QRect(0, 0, 70, 58) : poseA.rect();
        const auto expected = [&](const QImage& pose) {
            return withShadow ? shadowComposite(shown.size(), shadow, shadowAt, pose) : pose;
        };
        QImage picture = poseA;
        const QImage* bringUpTo = nullptr;
        int catchUps = 0;
        window->setCatchUp([&] {
            ++catchUps;
            if (bringUpTo)
                picture = *bringUpTo;
        });
        window->setUnderlay(withShadow ? &shadow : nullptr, shadowAt, true);
        ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
        const NativeSpinePictureStep aToB{1, 2}, bToA{2, 1};
        const std::vector<QRect> boxes(changed.begin(), changed.end());
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(window->presentStep(aToB, shown, QPoint(40, 30))) << "held before it was sent";
            picture = poseB;
            window->present(picture, shown, boxes, QPoint(40, 30), aToB);
            picture = poseA;
            window->present(picture, shown, boxes, QPoint(40, 30), bToA);
        }
        EXPECT_EQ(window->heldSteps().heldCount(), 2u);
        EXPECT_TRUE(windowPixels(*window) == expected(poseA));

        // The picture stays at the first pose throughout.
        for (const bool toB : {true, false, true}) {
            ASSERT_TRUE(window->presentStep(toB ? aToB : bToA, shown, QPoint(40, 30)));
            EXPECT_TRUE(windowPixels(*window) == expected(toB ? poseB : poseA)) << "shadow " << withShadow;
        }
        EXPECT_EQ(catchUps, 0);

        bringUpTo = &poseB;
        const QRect smaller = shown.adjusted(2, 3, -1, 0);
        window->moveTo(smaller, QPoint(40, 30));
        EXPECT_EQ(catchUps, 1) << "the picture was read before it was brought up";
        EXPECT_TRUE(windowPixels(*window) == expected(poseB).copy(smaller)) << "shadow " << withShadow;
        EXPECT_FALSE(window->presentStep(bToA, smaller, QPoint(40, 30)))
            << "a step held for another part was shown";
        EXPECT_EQ(window->heldSteps().heldCount(), 0u);
        window->setUnderlay(nullptr, {}, false);
        window->setCatchUp({});
    }
}

// The shadow drawn again under the figure: what the server holds of the steps was composed with
// the shadow as it was, so none of them is shown any more.
TEST_F(FigureWindowOnX11, AShadowDrawnAgainLetsTheHeldStepsGo)
{
    if (!serverSharesMemory())
        GTEST_SKIP() << "steps are held through memory shared with the server";
    const QImage poseA = gradientPicture(QSize(64, 48), 3);
    QImage poseB = poseA;
    const QRegion changed(14, 30, 40, 14);
    takePixels(poseB, gradientPicture(poseA.size(), 90), changed);
    QImage shadow = gradientPicture(QSize(50, 20), 40);
    const QRect shown(0, 0, 70, 58);
    QImage picture = poseA;
    window->setCatchUp([] {});
    window->setUnderlay(&shadow, QPoint(20, 38), true);
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    const NativeSpinePictureStep aToB{1, 2}, bToA{2, 1};
    const std::vector<QRect> boxes(changed.begin(), changed.end());
    for (int round = 0; round < 2; ++round) {
        picture = poseB;
        window->present(picture, shown, boxes, QPoint(40, 30), aToB);
        picture = poseA;
        window->present(picture, shown, boxes, QPoint(40, 30), bToA);
    }
    ASSERT_TRUE(window->presentStep(aToB, shown, QPoint(40, 30)));
    ASSERT_TRUE(window->presentStep(bToA, shown, QPoint(40, 30)));
    // Drawn again in place, as a shadow that fades does.
    shadow = gradientPicture(shadow.size(), 70);
    window->setUnderlay(&shadow, QPoint(20, 38), true);
    EXPECT_FALSE(window->presentStep(aToB, shown, QPoint(40, 30))) << "shown before the shadow was drawn";
    ASSERT_TRUE(waitUntil([&] {
        return windowPixels(*window) == shadowComposite(shown.size(), shadow, QPoint(20, 38), poseA);
    }));
    EXPECT_FALSE(window->presentStep(aToB, shown, QPoint(40, 30))) << "composed with the shadow as it was";
    EXPECT_EQ(window->heldSteps().heldCount(), 0u);
}

// A step of a walk moves the window on the server and in Qt's own record of it, and the move does
// not come back to wake the program; the window still hears of what follows (a smaller part
// shown resizes it).
TEST_F(FigureWindowOnX11, AMoveReachesTheServerAndQtAndDoesNotComeBack)
{
    const QImage picture = gradientPicture(QSize(64, 48), 3);
    const QRect shown = picture.rect();
    ASSERT_TRUE(shows(picture, shown, QRegion(shown)));
    ConfigureNotices notices(*window);

    window->moveTo(shown, QPoint(90, 70));
    EXPECT_EQ(window->position(), QPoint(90, 70));
    EXPECT_EQ(serverPlace(*window), QPoint(90, 70));

    const QRect smaller(0, 0, 40, 30);
    window->moveTo(smaller, QPoint(90, 70));
    ASSERT_TRUE(waitUntil([&] { return !notices.sizes.empty() && notices.sizes.back() == smaller.size(); }))
        << "the resize never came back";
    EXPECT_EQ(notices.sizes.front(), smaller.size()) << "the move came back";
    EXPECT_EQ(serverPlace(*window), QPoint(90, 70));
    EXPECT_EQ(window->position(), QPoint(90, 70));
    EXPECT_TRUE(windowPixels(*window) == picture.copy(smaller));

    // Moved again, hidden and shown: it shows the whole picture again where it was put.
    window->moveTo(smaller, QPoint(120, 40));
    window->hide();
    ASSERT_TRUE(shows(picture, smaller, {}));
    EXPECT_EQ(serverPlace(*window), QPoint(40, 30));
    EXPECT_TRUE(windowPixels(*window) == picture.copy(smaller));
}

} // namespace
