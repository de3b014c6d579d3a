#include "PlumoraPlatformKit/Capture/DesktopScreenCaptureSource.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/Capture/VideoTestDecoder.h"
#include "PlumoraPlatformKit/ContractTest.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::waitUntil;

// What a capture source answers; a throwing task would leave QCoro::waitFor waiting forever.
template <typename T> std::optional<T> captureResult(QCoro::Task<T> task)
{
    std::optional<T> value;
    QCoro::waitFor([](QCoro::Task<T> inner, std::optional<T>* into) -> QCoro::Task<> {
        try {
            into->emplace(co_await std::move(inner));
        } catch (const ScreenCaptureError&) {
        }
    }(std::move(task), &value));
    return value;
}

class SimScreenCaptureSide
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    SimScreenCaptureSide()
    {
        m_source.setContent({{CaptureDisplay{"sim", {0, 0, 640, 480}, 1}}, {}});
        m_source.setDisplayColor("sim", Qt::black);
    }
    ScreenCaptureSource& subject() { return m_source; }
    std::uint32_t addWindow(QRect frame, QColor color)
    {
        m_source.setWindowArea(++m_lastId, frame, color);
        return m_lastId;
    }

private:
    SimScreenCaptureSource m_source;
    std::uint32_t m_lastId = 0;
};

// Windows drawn by the server itself (a background colour), on a connection of the test's own.
class DesktopScreenCaptureSide : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopScreenCaptureSide()
        : m_painter(X11Connection::open(testing::privateXServer() ? testing::privateXServer()->displayName()
                                                                  : QString()))
    {
        if (x11())
            m_source = std::make_unique<DesktopScreenCaptureSource>(x11());
    }
    ~DesktopScreenCaptureSide()
    {
        for (const xcb_window_t window : m_windows)
            xcb_destroy_window(m_painter->xcb(), window);
        m_painter->flush();
    }
    std::string problem() const
    {
        if (auto base = OnPrivateXServer::problem(); !base.empty())
            return base;
        return m_painter->isValid() && qGuiApp && !QGuiApplication::screens().isEmpty()
                   ? ""
                   : "no screen to capture";
    }
    ScreenCaptureSource& subject() { return *m_source; }
    std::uint32_t addWindow(QRect frame, QColor color)
    {
        xcb_connection_t* c = m_painter->xcb();
        const xcb_window_t window = xcb_generate_id(c);
        const std::uint32_t values[] = {color.rgb() & 0xffffffu, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_painter->root(), std::int16_t(frame.x()),
                          std::int16_t(frame.y()), std::uint16_t(frame.width()),
                          std::uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c, window);
        m_painter->flush();
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        m_windows.push_back(window);
        return window;
    }

private:
    std::shared_ptr<X11Connection> m_painter;
    std::unique_ptr<DesktopScreenCaptureSource> m_source;
    std::vector<xcb_window_t> m_windows;
};

template <typename Side> using ScreenCaptureSourceContract = testing::ContractTest<Side>;
using ScreenCaptureSides = ::testing::Types<SimScreenCaptureSide, DesktopScreenCaptureSide>;
TYPED_TEST_SUITE(ScreenCaptureSourceContract, ScreenCaptureSides, testing::SideNames);

TYPED_TEST(ScreenCaptureSourceContract, AScreenshotHasTheRequestedSize)
{
    const auto content = captureResult(this->side->subject().shareableContent());
    ASSERT_TRUE(content && !content->displays.isEmpty());
    const CaptureDisplay display = content->displays.first();
    const QSize full = (display.frame.size() * display.pointPixelScale).toSize();
    const auto whole =
        captureResult(this->side->subject().screenshot({display.name, std::nullopt, full, {}}));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), full);
    const auto part = captureResult(
        this->side->subject().screenshot({display.name, QRectF(10, 20, 101, 51), QSize(101, 51), {}}));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size(), QSize(101, 51));
    EXPECT_FALSE(
        captureResult(this->side->subject().screenshot({"no such display", std::nullopt, full, {}})));
}

TYPED_TEST(ScreenCaptureSourceContract, LeavesAWindowOutWhenAsked)
{
    const auto content = captureResult(this->side->subject().shareableContent());
    ASSERT_TRUE(content && !content->displays.isEmpty());
    const CaptureDisplay display = content->displays.first();
    this->side->addWindow(QRect(100, 100, 200, 200), QColor(0, 0, 255));
    const std::uint32_t ours = this->side->addWindow(QRect(150, 150, 100, 100), QColor(255, 0, 0));
    const QRectF area(100, 100, 200, 200);
    const auto shot = [&](std::vector<std::uint32_t> excluded) {
        return captureResult(
            this->side->subject().screenshot({display.name, area, QSize(200, 200), std::move(excluded)}));
    };
    std::optional<QImage> with;
    EXPECT_TRUE(waitUntil([&] {
        with = shot({});
        return with && with->pixelColor(100, 100) == QColor(255, 0, 0);
    }));
    std::optional<QImage> without;
    EXPECT_TRUE(waitUntil([&] {
        without = shot({ours});
        return without && without->pixelColor(100, 100) == QColor(0, 0, 255);
    })) << (without ? without->pixelColor(100, 100).name().toStdString() : "no picture");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->pixelColor(10, 10), QColor(0, 0, 255));
}

// A recording's answer, or none with the failure reported.
template <typename T> std::optional<T> recordingResult(QCoro::Task<T> task)
{
    std::optional<T> value;
    QCoro::waitFor([](QCoro::Task<T> inner, std::optional<T>* into) -> QCoro::Task<> {
        try {
            into->emplace(co_await std::move(inner));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }(std::move(task), &value));
    return value;
}

// Real time, real encoder: the frames of a moving desktop reach a file that plays.
TYPED_TEST(ScreenCaptureSourceContract, ARecordingOfACropPlaysAtItsSize)
{
    const auto content = recordingResult(this->side->subject().shareableContent());
    ASSERT_TRUE(content && !content->displays.isEmpty());
    const CaptureDisplay display = content->displays.first();
    this->side->addWindow(QRect(100, 100, 200, 120), QColor(0, 0, 255));

    auto backend = std::make_unique<SimPrivacyPermissionBackend>();
    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
    PrivacyPermissions permissions(std::move(backend));
    PlumoraScreenCaptureShareableContentCache cache(this->side->subject());
    RealClock clock;
    QTemporaryDir folder;
    PlumoraDesktopVideoCapture capture(
        {.cache = cache, .permissions = permissions, .clock = clock, .saveDirectory = folder.path()});
    const QRectF crop(display.frame.topLeft() + QPointF(120, 110), QSizeF(160, 100));
    auto session = recordingResult(
        capture.start(CaptureScreen{display.name, display.frame, display.pointPixelScale}, crop, {}));
    ASSERT_TRUE(session);
    // Well under a second, so the span between the first and the last frame rounds to 1.
    waitUntil([] { return false; }, std::chrono::milliseconds(700));
    const auto result = recordingResult((*session)->stop(false));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->durationSeconds, 1);

    const auto video = testing::decodeVideo(result->fileURL.toLocalFile());
    ASSERT_TRUE(video.opened);
    EXPECT_EQ(video.size, (QSizeF(160, 100) * display.pointPixelScale).toSize());
    // About 30 a second; a loaded machine drops some, never all.
    EXPECT_GE(video.frames, 5);
    EXPECT_LE(video.frames, 25);
    const QColor middle = video.lastFrame.pixelColor(video.size.width() / 2, video.size.height() / 2);
    EXPECT_GT(middle.blue(), 200) << middle.name().toStdString();
    EXPECT_LT(middle.red(), 60) << middle.name().toStdString();
}

// The chat's screen picture finds the program's own windows by process in this listing.
TEST(DesktopScreenCaptureSource, ListsOurOwnWindowWithOurProcess)
{
    if (const auto reason = DesktopScreenCaptureSide::skipReason())
        GTEST_SKIP() << *reason;
    DesktopScreenCaptureSide side;
    ASSERT_EQ(side.problem(), "");
    QWindow window;
    window.setGeometry(40, 40, 120, 80);
    window.show();
    const auto ourId = std::uint32_t(window.winId());
    std::optional<ShareableScreenContent> content;
    EXPECT_TRUE(waitUntil([&] {
        content = captureResult(side.subject().shareableContent());
        return content &&
               std::any_of(content->windows.begin(), content->windows.end(), [&](const CaptureWindow& w) {
                   return w.windowId == ourId && w.processId == QCoreApplication::applicationPid();
               });
    }));
}

} // namespace
} // namespace plumora
