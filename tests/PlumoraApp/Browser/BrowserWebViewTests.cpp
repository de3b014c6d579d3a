// Real web views in the workspace window, against pages on a loopback server.

#include "DesktopHandOffs.h"
#include "PlumoraApp/Browser/BrowserAgentScript.h"
#include "PlumoraApp/Browser/BrowserAgentToolExecutor.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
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
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {
// Before the application exists, as the program does for Qt WebEngine, which loads with the
// first window. Chromium refuses to run as root with its sandbox, so only a root test run turns
// it off.
[[maybe_unused]] const bool webEngineReady = [] {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    plumora::BrowserWebModule::prepareBeforeApplication();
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
    // The test run turns the sandbox off itself where it runs as root.
    BrowserWebModule web{BrowserWebModule::defaultPath(), BrowserSandboxFacts{}};
    BrowserWorkspaceWindowController controller{{.clock = clock,
                                                 .defaults = *defaults,
                                                 .paths = paths,
                                                 .windowManager = windows,
                                                 .workspace = workspace,
                                                 .web = web}};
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

// The agent's page script in a real page.

const char* const agentFixturePage = R"(<html><head><title>Agent fixture</title></head><body>
<a href="#one">One</a> <a href="#two">Two</a> <a href="#three">Three</a>
<a href="#login">Log in here</a> <button id="login" onclick="window.clicked = 'button'">Log in</button>
<div id="host"></div>
<input type="checkbox" id="agree">
<form id="search" onsubmit="window.submitted = true; return false;"><input id="q" name="q"></form>
<div style="height: 3000px"></div>
<script>
  document.getElementById('host').attachShadow({mode: 'open'}).innerHTML = '<span class="deep">Deep</span>';
</script>
</body></html>)";

class BrowserAgentPageScript : public BrowserWebViews
{
protected:
    void SetUp() override
    {
        BrowserWebViews::SetUp();
        server.on("GET", "/agent", page(agentFixturePage), Repeat::always);
        controller.show();
        ASSERT_TRUE(waitUntil([&] { return activeHost() != nullptr; }, 10s));
        ASSERT_TRUE(workspace.loadAddress(server.url(QStringLiteral("/agent")).toString()));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Agent fixture")));
    }

    QJsonObject action(const QString& kind, std::optional<QString> selector,
                       std::optional<QString> value = {})
    {
        const BrowserScriptOutcome outcome = waitForTaskResult(activeHost()->runScript(
            browserAgentScript(kind, selector, value), BrowserScriptWorld::application));
        EXPECT_FALSE(outcome.error) << outcome.error.value_or(QString()).toStdString();
        return outcome.value ? outcome.value->toObject() : QJsonObject();
    }

    QJsonValue pageValue(const QString& expression)
    {
        return waitForTaskResult(activeHost()->runScript(expression, BrowserScriptWorld::page))
            .value.value_or(QJsonValue());
    }
};

TEST_F(BrowserAgentPageScript, RefsCountSiblingsFromTheLast)
{
    const QJsonObject snapshot = action(QStringLiteral("observe_page"), std::nullopt);
    EXPECT_EQ(snapshot.value("title").toString(), "Agent fixture");
    const QJsonArray elements = snapshot.value("interactiveElements").toArray();
    ASSERT_FALSE(elements.isEmpty());
    // Siblings are walked from the last: the form's field comes first, the first link last.
    QStringList links;
    for (const QJsonValue& element : elements)
        links << element.toObject().value("href").toString().section(u'#', 1);
    ASSERT_GE(links.indexOf("three"), 0) << links.join(u',').toStdString();
    EXPECT_LT(links.indexOf("three"), links.indexOf("two"));
    EXPECT_LT(links.indexOf("two"), links.indexOf("one"));
    EXPECT_EQ(elements.at(links.indexOf("three")).toObject().value("ref").toInt(),
              links.indexOf("three") + 1);
    EXPECT_EQ(action(QStringLiteral("query"), QStringLiteral("ref=0")).value("error").toString(),
              "Element ref not found. Call observe_page again for current refs.");
}

TEST_F(BrowserAgentPageScript, ContainsFindsTheButtonOverTheLink)
{
    for (const QString& selector :
         {QStringLiteral("button:contains(\"Log in\")"), QStringLiteral("button.contains('Log in')")}) {
        const QJsonObject result = action(QStringLiteral("click"), selector);
        EXPECT_TRUE(result.value("success").toBool()) << selector.toStdString();
        EXPECT_EQ(result.value("clickedTagName").toString(), "BUTTON") << selector.toStdString();
        EXPECT_EQ(result.value("strategy").toString(), "contains");
    }
    EXPECT_EQ(pageValue(QStringLiteral("window.clicked")).toString(), "button");
}

TEST_F(BrowserAgentPageScript, ShadowTypingKeysAndScrolling)
{
    EXPECT_EQ(action(QStringLiteral("query"), QStringLiteral("span.deep")).value("strategy").toString(),
              "css(deep)");
    EXPECT_EQ(action(QStringLiteral("type"), QStringLiteral("#agree"), QStringLiteral("yes"))
                  .value("error")
                  .toString(),
              "Element is a checkbox/radio, use click instead.");
    EXPECT_TRUE(action(QStringLiteral("type"), QStringLiteral("#q"), QStringLiteral("tea"))
                    .value("success")
                    .toBool());
    EXPECT_EQ(pageValue(QStringLiteral("document.getElementById('q').value")).toString(), "tea");
    EXPECT_EQ(action(QStringLiteral("press_key"), QStringLiteral("#q")).value("summary").toString(),
              "Pressed Enter and submitted the focused form.");
    EXPECT_TRUE(pageValue(QStringLiteral("window.submitted")).toBool());
    action(QStringLiteral("scroll"), std::nullopt, QStringLiteral("{\"direction\":\"down\",\"amount\":600}"));
    const QJsonObject up = action(QStringLiteral("scroll"), std::nullopt,
                                  QStringLiteral("{\"direction\":\"up\",\"amount\":300}"));
    EXPECT_EQ(up.value("summary").toString(), "Scrolled up by 300px.");
    EXPECT_EQ(pageValue(QStringLiteral("Math.round(window.scrollY)")).toDouble(), 300);
}

TEST_F(BrowserAgentPageScript, TheAgentNavigatesTheWebOnly)
{
    BrowserAgentToolExecutor tools(&workspace);
    QObject owner;
    BrowserAgentToolResult result;
    bool finished = false;
    // Built outside the coroutines: GCC 12 cannot keep brace-initialised literals in their frames.
    const QJsonObject privateFile{{QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}};
    const QJsonObject sum{{QStringLiteral("script"), QStringLiteral("1 + 1")}};
    startTask(clock, &owner, QStringLiteral("navigate"), [&](TaskContext context) -> QCoro::Task<> {
        result = co_await tools.execute(context, QStringLiteral("navigate"), privateFile);
        finished = true;
    });
    ASSERT_TRUE(waitUntil([&] { return finished; }, 5s));
    EXPECT_EQ(result.summary, "Failed: Invalid URL format 'file:///etc/passwd'.");
    EXPECT_EQ(workspace.activeTab().title, "Agent fixture");

    finished = false;
    startTask(clock, &owner, QStringLiteral("evaluate"), [&](TaskContext context) -> QCoro::Task<> {
        result = co_await tools.execute(context, QStringLiteral("evaluate"), sum);
        finished = true;
    });
    ASSERT_TRUE(waitUntil([&] { return finished; }, 5s));
    EXPECT_EQ(result.summary, "Script evaluated. Result: 2");
}

// The page closes while a script of the agent's still runs in it (the person closed the window):
// the run must hear so, not wait for an answer that can no longer come.
TEST_F(BrowserAgentPageScript, AScriptWhosePageClosesEndsWithThePageClosed)
{
    // Keeps the page from answering until well after it has closed.
    const QString busy =
        QStringLiteral("(() => { const t = Date.now(); while (Date.now() - t < 5000) {} })()");
    const QPointer<BrowserWebViewHost> host(activeHost());
    QObject owner;
    std::optional<BrowserScriptOutcome> outcome;
    startTask(clock, &owner, QStringLiteral("script"), [&](TaskContext) -> QCoro::Task<> {
        QCoro::Task<BrowserScriptOutcome> running = host->runScript(busy, BrowserScriptWorld::page);
        outcome = co_await std::move(running);
    });
    workspace.teardownWebContent();
    ASSERT_TRUE(waitUntil([&] { return !host; }, 10s)) << "the page's host stayed";
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 10s)) << "the script's run never ended";
    EXPECT_FALSE(outcome->value);
    EXPECT_EQ(outcome->error, "The page was closed.");
}

} // namespace
} // namespace plumora::testing
