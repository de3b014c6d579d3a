// The browser workspace, opened from the tray's developer entry (Qt WebEngine loads only then):
// the window shows the welcome page; an address typed into its field loads a loopback page; a
// second tab keeps the first tab's page alive; a mail link on the page starts no program; closed
// and opened again, the window comes back where the person left it.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <X11/keysym.h>

#include <cstdlib>

#include <unistd.h>

namespace plumora::testing {
namespace {

// The tray's developer entries, right under the Companion submenu: the selector, then this.
constexpr int workspaceTrayRow = static_cast<int>(TrayMenuRow::companion) + 2;
// From the window's top-left: the tab strip's first tab and the address field.
constexpr QPoint firstTab(90, 23);
constexpr QPoint newTabButton(8 + 190 + 8 + 13, 23);
constexpr QPoint addressField(400, 61);
// The loopback page's colour, which nothing else on the desktop draws.
const QColor pageGreen(0, 200, 83);

class BrowserWorkspaceJourney : public Journey
{
protected:
    // The centre of the largest patch of `colour` on the desktop, when it is big enough for a dot
    // (the chat's run chip draws a smaller globe in the same amber).
    static std::optional<QPoint> agentDotCentre(const QImage& desktop, const QColor& colour)
    {
        std::vector<bool> mask(std::size_t(desktop.width()) * std::size_t(desktop.height()));
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x) {
                const QColor pixel = desktop.pixelColor(x, y);
                mask[std::size_t(y) * std::size_t(desktop.width()) + std::size_t(x)] =
                    std::abs(pixel.red() - colour.red()) < 14 &&
                    std::abs(pixel.green() - colour.green()) < 14 &&
                    std::abs(pixel.blue() - colour.blue()) < 14;
            }
        const PixelPatch patch = largestPatch(std::move(mask), desktop.width());
        if (patch.count < 60)
            return std::nullopt;
        return patch.bounds.center();
    }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        // Chromium refuses to run as root inside its sandbox; only a root test run turns it off.
        if (geteuid() == 0)
            environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        return environment;
    }

    // A mail program of the person's desktop that writes down every address it is handed.
    void installStandInMailProgram()
    {
        const QString applications = homeFolder() + QStringLiteral("/.local/share/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/standin-mail.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Stand-in Mail\nMimeType=x-scheme-handler/mailto;\n"
            "Exec=sh -c 'echo \"$1\" >> \"$HOME/mail-opened\"' sh %u\n");
        entry.close();
        ASSERT_TRUE(QDir().mkpath(homeFolder() + QStringLiteral("/.config")));
        QFile associations(homeFolder() + QStringLiteral("/.config/mimeapps.list"));
        ASSERT_TRUE(associations.open(QIODevice::WriteOnly));
        associations.write("[Default Applications]\nx-scheme-handler/mailto=standin-mail.desktop\n");
    }

    std::optional<ScreenWindow> workspaceWindow()
    {
        for (ScreenWindow& each : m_screen->windowsNamed("Browser Workspace"))
            if (each.viewable && each.instance == "fablewisp")
                return each;
        return std::nullopt;
    }

    std::optional<ScreenWindow> openWorkspaceFromTray()
    {
        const auto menu = openTrayMenu();
        if (!menu)
            return std::nullopt;
        clickMenuRow(*menu, workspaceTrayRow);
        closeMenus();
        std::optional<ScreenWindow> window;
        waitUntil([&] { return (window = workspaceWindow()).has_value(); }, stepTimeout);
        return window;
    }

    // The welcome page's white heading, in the canvas below the toolbar.
    bool welcomeShown(const ScreenWindow& window)
    {
        return waitUntil(
            [&] {
                const QImage canvas = m_screen->grab(window.geometry.adjusted(8, 100, -400, -8));
                int white = 0;
                for (int y = 0; y < canvas.height(); y += 2)
                    for (int x = 0; x < canvas.width(); x += 2)
                        white += qGray(canvas.pixel(x, y)) > 235 ? 1 : 0;
                return white > 300;
            },
            stepTimeout);
    }

    int greenPixels(const ScreenWindow& window)
    {
        const QImage image = m_screen->grab(window.geometry);
        int count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - pageGreen.red()) < 12 &&
                    std::abs(c.green() - pageGreen.green()) < 12 &&
                    std::abs(c.blue() - pageGreen.blue()) < 12)
                    ++count;
            }
        return count;
    }

    bool pageShown(const ScreenWindow& window, bool shown)
    {
        // A page fills most of the canvas: tens of thousands of sampled pixels.
        return waitUntil([&] { return (greenPixels(window) > 20000) == shown; }, stepTimeout);
    }

    LoopbackServer pages;
};

TEST_F(BrowserWorkspaceJourney, TheTrayOpensTheWorkspaceWhoseTabsKeepTheirPagesAndWhoseFrameStays)
{
    ASSERT_TRUE(pages.isListening());
    pages.on(
        "GET", "/green",
        ScriptedReply::text("<html><head><title>Green page</title></head>"
                            "<body style=\"margin:0;background:rgb(0,200,83)\">"
                            "<a href=\"mailto:someone@example.com\" style=\"display:block;height:2000px\">"
                            "&nbsp;</a></body></html>",
                            200, "text/html; charset=utf-8"));
    ASSERT_NO_FATAL_FAILURE(installStandInMailProgram());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    // WebEngine loads with the workspace, not with the program.
    EXPECT_FALSE(programMapsLibrary(QStringLiteral("libQt6WebEngineCore"))) << "WebEngine loaded at launch";

    const auto window = openWorkspaceFromTray();
    ASSERT_TRUE(window) << "the tray's entry showed no workspace window";
    EXPECT_TRUE(programMapsLibrary(QStringLiteral("libQt6WebEngineCore")));
    screenshot(QStringLiteral("browser-welcome"));
    EXPECT_GE(window->geometry.width(), 980);
    EXPECT_GE(window->geometry.height(), 620);
    ASSERT_TRUE(welcomeShown(*window)) << "the window does not show the welcome page";
    EXPECT_EQ(greenPixels(*window), 0) << "something green before any page was asked for";

    // The address typed into the field loads in the first tab.
    const QPoint origin = window->geometry.topLeft();
    m_hands->click(origin + addressField);
    waitUntil([] { return false; }, 300ms);
    m_hands->chord(XK_Control_L, XK_a);
    m_hands->type(pages.url(QStringLiteral("/green")).toString());
    m_hands->tap(XK_Return);
    ASSERT_TRUE(pageShown(*window, true)) << "the typed address did not load";
    ASSERT_TRUE(pages.waitForRequests(1));
    screenshot(QStringLiteral("browser-page"));

    // A second tab opens on the welcome page; going back to the first shows its page without
    // loading it again.
    m_hands->click(origin + newTabButton);
    ASSERT_TRUE(pageShown(*window, false)) << "the new tab did not open on the welcome page";
    EXPECT_TRUE(welcomeShown(*window));
    m_hands->click(origin + firstTab);
    ASSERT_TRUE(pageShown(*window, true)) << "the first tab lost its page";
    EXPECT_EQ(pages.requestsTo(QStringLiteral("/green")).size(), 1u);

    // The page's mail link starts no program.
    m_hands->click(origin + QPoint(300, 400));
    waitUntil([] { return false; }, 2s);
    EXPECT_FALSE(QFile::exists(homeFolder() + QStringLiteral("/mail-opened")))
        << "the mail program was started";
    EXPECT_TRUE(pageShown(*window, true)) << "the page went away after the mail link";

    // Moved, closed and opened again, the window comes back where it was left.
    const QPoint titleBar = origin + QPoint(window->geometry.width() / 2, -8);
    m_hands->moveTo(titleBar);
    waitUntil([] { return false; }, 150ms);
    m_hands->press();
    // A drag in small steps, as a hand makes it: the window manager starts a move only after the
    // pointer has gone some way with the button held.
    for (int step = 1; step <= 10; ++step) {
        waitUntil([] { return false; }, 40ms);
        m_hands->moveTo(titleBar + QPoint(4 * step, 2 * step));
    }
    waitUntil([] { return false; }, 150ms);
    m_hands->release();
    std::optional<ScreenWindow> moved;
    ASSERT_TRUE(waitUntil(
        [&] {
            moved = workspaceWindow();
            return moved && moved->geometry.topLeft() != origin;
        },
        stepTimeout))
        << "the window did not move";
    waitUntil([] { return false; }, 1s);
    moved = workspaceWindow();
    ASSERT_TRUE(moved);
    m_hands->chord(XK_Alt_L, XK_F4);
    ASSERT_TRUE(waitUntil([&] { return !workspaceWindow(); }, stepTimeout)) << "the window did not close";
    EXPECT_TRUE(readDefaults().contains("Plumora.BrowserWorkspace"));

    const auto reopened = openWorkspaceFromTray();
    ASSERT_TRUE(reopened) << "the tray's entry did not show the window again";
    EXPECT_EQ(reopened->geometry, moved->geometry);
}

// The finished run's dot, the design system's active status tint.
const QColor PlumoraAgentDotGreen = QColor::fromRgbF(0.20, 0.80, 0.42);

// The amber dot of a run in progress, the design system's busy tint.
const QColor PlumoraAgentDotAmber = QColor::fromRgbF(1.00, 0.80, 0.15);

// The browser agent's replies, as the relayed language model gives them whole.
QByteArray agentReplyCalling(const std::string& id, const std::string& name, const Json& arguments)
{
    const Json call = {
        {"id", id}, {"type", "function"}, {"function", {{"name", name}, {"arguments", arguments.dump()}}}};
    const Json reply = {
        {"object", "chat.completion"},
        {"choices",
         Json::array({{{"index", 0},
                       {"finish_reason", "tool_calls"},
                       {"message",
                        {{"role", "assistant"}, {"content", ""}, {"tool_calls", Json::array({call})}}}}})}};
    return QByteArray::fromStdString(reply.dump());
}

// The chat model's answer to a research request: it hands `goal` to the browser agent, then
// tells the person `reply`.
void queueResearchRequest(OpenAiCompatibleModelDouble& model, const char* goal, const char* reply)
{
    const Json arguments{{"goal", goal}};
    model.queueCompletion(ChatCompletionScript::lines(
        {CompletionChunks::toolCallStart(0, QStringLiteral("call_browse"), QStringLiteral("browse_web")),
         CompletionChunks::toolCallArguments(0, QString::fromStdString(arguments.dump())),
         CompletionChunks::finish(QStringLiteral("tool_calls")), CompletionChunks::done()}));
    model.queueCompletion(ChatCompletionScript::text({QString::fromUtf8(reply)}));
}

// A person asks the companion to research something: the chat model hands it to the browser
// agent, which opens a loopback page in the hidden workspace, reads it and finishes; the run is
// journalled as done and the report note reaches the chat.
TEST_F(BrowserWorkspaceJourney, AResearchRequestIsBrowsedInTheBackgroundAndMailedToTheChat)
{
    LoopbackServer pages;
    pages.on(
        "GET", "/tea",
        ScriptedReply::text("<html><head><title>Tea prices</title></head><body style=\"background:#00c853\">"
                            "<h1>Green tea</h1><p>Sencha costs 12 euros.</p></body></html>",
                            200, "text/html; charset=utf-8"),
        Repeat::always);
    const std::string pageUrl = pages.url(QStringLiteral("/tea")).toString().toStdString();
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());

    queueResearchRequest(*m_model, "Research green tea prices", "I'm on it.");
    m_model->queueAgentCompletion(
        ChatCompletionScript::wholeBody(agentReplyCalling("n1", "navigate", {{"url", pageUrl}})));
    m_model->queueAgentCompletion(ChatCompletionScript::wholeBody(
        agentReplyCalling("d1", "done", {{"summary", "## Green tea\n- Sencha costs 12 euros."}})));

    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Research green tea prices"));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("browser_run_finished"), "status", "done", 60s))
        << "the browser run did not finish with done";
    EXPECT_GE(pages.requestsTo(QStringLiteral("/tea")).size(), 1u) << "the agent never opened the page";
    bool loaded = false;
    for (const Json& body : m_model->completionBodies())
        loaded = loaded ||
                 body.dump().find("Loaded " + pageUrl + " with document.readyState=") != std::string::npos;
    EXPECT_TRUE(loaded) << "the navigate result did not reach the model";
    // The green dot beside the companion opens the report; it is drawn with a frame after the run
    // is journalled as done, which on a busy machine comes a while later.
    ASSERT_TRUE(waitUntil(
        [&] {
            return agentDotCentre(screenshot(QStringLiteral("browser-agent-finished")), PlumoraAgentDotGreen)
                .has_value();
        },
        stepTimeout))
        << "no green dot beside the companion";
    const auto reportWindow = [&] {
        for (const ScreenWindow& each : m_screen->windowsNamed("Research green tea prices"))
            if (each.viewable)
                return true;
        return false;
    };
    // The companion may be walking: the dot is clicked once it holds still.
    bool opened = false;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!opened && std::chrono::steady_clock::now() < deadline) {
        const std::optional<QPoint> first =
            agentDotCentre(screenshot(QStringLiteral("browser-agent-finished")), PlumoraAgentDotGreen);
        waitUntil([] { return false; }, 150ms);
        const std::optional<QPoint> second =
            agentDotCentre(screenshot(QStringLiteral("browser-agent-finished")), PlumoraAgentDotGreen);
        if (!first || !second || (*first - *second).manhattanLength() > 3)
            continue;
        m_hands->click(*second);
        opened = waitUntil(reportWindow, 2s);
    }
    EXPECT_TRUE(opened) << "the dot did not open the report";
    screenshot(QStringLiteral("browser-agent-report"));
}

// "Stop browsing" in the working dot's menu stops the run while its model call is in flight: the
// run ends cancelled, no note reaches the chat and the dot goes.
TEST_F(BrowserWorkspaceJourney, StopBrowsingInTheDotsMenuCancelsTheRunWithoutANote)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    queueResearchRequest(*m_model, "Research oolong", "Looking.");
    // The agent's first answer keeps it working long enough to be stopped.
    m_model->queueAgentCompletion(
        ChatCompletionScript::wholeBody(agentReplyCalling("l1", "list_tabs", Json::object()))
            .pauseBefore(0, 15000ms));

    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Research oolong"));
    // The companion may be walking: the dot is clicked once it holds still, and again until its
    // menu opens. While working it pulses, and only near the top of a pulse does it show its own
    // amber: two sightings in a row at one place, however many looks apart, mean it holds still.
    beginStep();
    bool stopped = false;
    std::optional<QPoint> lastSeen;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!stopped && std::chrono::steady_clock::now() < deadline) {
        const std::optional<QPoint> seen =
            agentDotCentre(screenshot(QStringLiteral("browser-agent-working")), PlumoraAgentDotAmber);
        if (!seen) {
            waitUntil([] { return false; }, 60ms);
            continue;
        }
        const bool still = lastSeen && (*lastSeen - *seen).manhattanLength() <= 3;
        lastSeen = seen;
        if (!still) {
            waitUntil([] { return false; }, 150ms);
            continue;
        }
        // The menu opens beside the pointer, flipped where the screen ends: a light patch that was
        // not there before the click (the companion's face beside the dot is light too). On a busy
        // machine it can take a while to map.
        const QRect around = QRect(*seen - QPoint(220, 60), QSize(440, 120));
        const QImage beforeMenu = screenshot(QStringLiteral("browser-agent-working"));
        const auto light = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 225; };
        m_hands->click(*seen, 3);
        std::optional<QPoint> stopItem;
        waitUntil(
            [&] {
                const QImage withMenu = screenshot(QStringLiteral("browser-agent-stop-menu"));
                const QRect inside = around.intersected(withMenu.rect()).intersected(beforeMenu.rect());
                std::vector<bool> newlyLight(std::size_t(inside.width()) * std::size_t(inside.height()));
                for (int y = 0; y < inside.height(); ++y)
                    for (int x = 0; x < inside.width(); ++x)
                        newlyLight[std::size_t(y) * std::size_t(inside.width()) + std::size_t(x)] =
                            light(withMenu, inside.x() + x, inside.y() + y) &&
                            !light(beforeMenu, inside.x() + x, inside.y() + y);
                const PixelPatch menu = largestPatch(std::move(newlyLight), inside.width());
                if (menu.count >= 1500)
                    stopItem = inside.topLeft() + menu.bounds.center();
                return stopItem.has_value();
            },
            3s);
        if (!stopItem) {
            // A click the dot missed, or a menu that opened and closed: look again.
            lastSeen.reset();
            continue;
        }
        m_hands->click(*stopItem);
        stopped = true;
    }
    ASSERT_TRUE(stopped) << "the working dot's menu never opened";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("browser_run_finished"), "status", "cancelled", 30s))
        << "the run was not cancelled";
    waitUntil([] { return false; }, 500ms);
    const QImage after = screenshot(QStringLiteral("browser-agent-stopped"));
    EXPECT_FALSE(agentDotCentre(after, PlumoraAgentDotAmber)) << "the dot stayed";
    EXPECT_FALSE(agentDotCentre(after, PlumoraAgentDotGreen));
}

// Run as root with WebEngine's sandbox left on, Chromium would end the whole program at the run's
// first page: the run ends with a plain sentence instead, and the program goes on.
class BrowserAsRootJourney : public Journey
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only a program run as root meets the browser's refusal";
        Journey::SetUp();
    }
};

TEST_F(BrowserAsRootJourney, AResearchRequestEndsWithASentenceAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    queueResearchRequest(*m_model, "Research green tea prices", "I'm on it.");

    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Research green tea prices"));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("browser_run_finished"), "status", "failed", 60s))
        << "the browser run did not end as failed";
    EXPECT_FALSE(programMapsLibrary(QStringLiteral("libQt6WebEngineCore"))) << "WebEngine was loaded";
    EXPECT_TRUE(waitForCompanion()) << "the companion is gone after the run";
    // A clean exit on request, so the program had gone on to the end.
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
} // namespace plumora::testing
