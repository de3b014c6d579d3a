// Real web views in the workspace window, against pages on a loopback server.

#include "DesktopHandOffs.h"
#include "PlumoraApp/Browser/BrowserWebViewHost.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestMain.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineQuick>

#include <gtest/gtest.h>

#include <unistd.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {
// Before the application exists, as Qt WebEngine asks. Chromium refuses to run as root with its
// sandbox, so only a root test run turns it off.
[[maybe_unused]] const bool webEngineReady = [] {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QtWebEngineQuick::initialize();
    return true;
}();
} // namespace

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

class BrowserWebViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(server.isListening());
        windows.compositing = false;
    }

    BrowserWebViewHost* activeHost() const
    {
        return dynamic_cast<BrowserWebViewHost*>(workspace.webView(workspace.activeTabID()));
    }

    bool waitForTitle(const QString& title)
    {
        return waitUntil([&] { return workspace.activeTab().title == title; }, 20s);
    }

    QTemporaryDir root;
    RealClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppPaths paths = AppPaths::underRoot(root.path());
    SimWindowManagerHints windows;
    LoopbackServer server;
    BrowserWorkspaceModel workspace{root.path()};
    BrowserWorkspaceWindowController controller{{.clock = clock,
                                                 .defaults = *defaults,
                                                 .paths = paths,
                                                 .windowManager = windows,
                                                 .workspace = workspace}};
};

ScriptedReply page(const char* html)
{
    return ScriptedReply::text(QByteArray(html), 200, "text/html; charset=utf-8");
}

TEST_F(BrowserWebViews, ARequestLoadsOnceAndABlankTitleIsUntitled)
{
    server.on("GET", "/a", page("<html><head><title>  Page A </title></head><body>A</body></html>"),
              Repeat::always);
    server.on("GET", "/blank", page("<html><head><title> \n </title></head><body>B</body></html>"),
              Repeat::always);
    controller.show();
    ASSERT_TRUE(waitUntil([&] { return activeHost() != nullptr; }, 10s)) << "the tab's page never registered";
    // The finished welcome page keeps the welcome tab's name and address.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !activeHost()->view()->property("loading").toBool() &&
                   !activeHost()->view()->property("url").toUrl().isEmpty();
        },
        10s));
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(workspace.activeTab().title, "Browser Workspace");
    EXPECT_EQ(workspace.addressText(), "fablewisp://welcome");
    // Its heading shows: white letters over the backdrop.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage page = activeHost()->grabView();
            int white = 0;
            for (int y = 0; y < page.height(); y += 2)
                for (int x = 0; x < page.width(); x += 2)
                    white += qGray(page.pixel(x, y)) > 235 ? 1 : 0;
            return white > 200;
        },
        10s))
        << "the welcome page's words do not show";

    ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/a")).toString()));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Page A")));
    // Other changes of the tabs hand the host the same request again: it loads nothing.
    const QUuid first = workspace.activeTabID();
    workspace.addTab();
    workspace.activateTab(first);
    waitUntil([] { return false; }, 500ms);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/a")).size(), 1u);

    ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/blank")).toString()));
    EXPECT_TRUE(waitForTitle(QStringLiteral("Untitled page")));
    EXPECT_TRUE(workspace.activeTab().canGoBack);
}

TEST_F(BrowserWebViews, MediaInAFrameIsMuted)
{
    server.on("GET", "/outer", page("<html><body><iframe src=\"/inner\"></iframe></body></html>"),
              Repeat::always);
    server.on("GET", "/inner",
              page("<html><body><script>"
                   "const played = document.createElement('video'); document.body.appendChild(played);"
                   "played.play().catch(function(){});"
                   "const changed = document.createElement('audio'); document.body.appendChild(changed);"
                   "changed.muted = true; changed.muted = false;"
                   "setTimeout(function(){ parent.document.title = 'played ' + played.muted + ' changed ' +"
                   " changed.muted; }, 300);"
                   "</script></body></html>"),
              Repeat::always);
    controller.show();
    ASSERT_TRUE(waitUntil([&] { return activeHost() != nullptr; }, 10s));
    ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/outer")).toString()));
    EXPECT_TRUE(waitUntil(
        [&] { return activeHost()->view()->property("title").toString() == "played true changed true"; },
        20s))
        << activeHost()->view()->property("title").toString().toStdString();
}

TEST_F(BrowserWebViews, OtherSchemesOpenNothing)
{
    DesktopHandOffs handOffs;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handOffs, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("fablewisp-test"), &handOffs, "open");
    server.on("GET", "/links",
              page("<html><head><title>Links</title></head><body style=\"margin:0\">"
                   "<a href=\"mailto:someone@example.com\" style=\"display:block;height:300px\">mail</a>"
                   "<a id=\"custom\" href=\"fablewisp-test:run\">custom</a></body></html>"),
              Repeat::always);
    controller.show();
    ASSERT_TRUE(waitUntil([&] { return activeHost() != nullptr; }, 10s));
    ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/links")).toString()));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Links")));

    // A person's click on the mail link, then a script's move to a custom scheme.
    QQuickItem* view = activeHost()->view();
    const QPoint mailLink = view->mapToScene(QPointF(100, 100)).toPoint();
    waitUntil([] { return false; }, 500ms);
    QTest::mouseClick(controller.window(), Qt::LeftButton, {}, mailLink);
    QMetaObject::invokeMethod(view, "runJavaScript",
                              Q_ARG(QString, QStringLiteral("location.href = 'fablewisp-test:run';")));
    waitUntil([] { return false; }, 1500ms);
    EXPECT_TRUE(handOffs.opened.isEmpty()) << handOffs.opened.first().toString().toStdString();
    EXPECT_EQ(workspace.activeTab().title, "Links");
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("fablewisp-test"));
}

class HiddenWindowScreenshots : public BrowserWebViews, public ::testing::WithParamInterface<bool>
{
};

TEST_P(HiddenWindowScreenshots, ShowThePage)
{
    windows.compositing = GetParam();
    server.on("GET", "/red",
              page("<html><head><title>Red</title></head><body style=\"background:#ff0000\"></body></html>"),
              Repeat::always);
    controller.showHidden();
    ASSERT_TRUE(controller.isHiddenWhileRunning());
    ASSERT_TRUE(waitUntil([&] { return activeHost() != nullptr; }, 10s));
    ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/red")).toString()));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Red")));

    QImage image;
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto jpeg = waitForTaskResult(workspace.captureActiveTabScreenshot());
            if (!jpeg)
                return false;
            image = QImage::fromData(*jpeg, "JPEG");
            const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
            return centre.red() > 200 && centre.green() < 60 && centre.blue() < 60;
        },
        20s))
        << "the screenshot is " << image.size().width() << "x" << image.size().height();
}

INSTANTIATE_TEST_SUITE_P(CompositingOrNot, HiddenWindowScreenshots, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithACompositor" : "WithoutOne";
                         });

} // namespace
} // namespace plumora::testing
