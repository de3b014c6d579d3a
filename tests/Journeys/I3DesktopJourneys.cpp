// The companion under i3 with its bar at the bottom: a tiling manager that publishes no work
// area, keeps its bar out of the client list, and ignores a program's request to be focused.

#include "Journeys/Journey.h"

#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

class I3DesktopJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.windowManager = JourneyDesktop::WindowManager::i3,
                .panelEdge = JourneyDesktop::PanelEdge::bottom};
    }
    // Held still, so that where it stands is where it came down.
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }

    // i3bar's own window, inside the frame i3 gives it.
    std::optional<ScreenWindow> i3Bar()
    {
        for (const ScreenWindow& each : m_screen->windowsOf("bar-0"))
            if (each.viewable && each.className == "i3bar")
                return each;
        return std::nullopt;
    }

    // The composer's text as the model received it: the last person's message it was sent.
    std::string lastMessageSentToTheModel() const
    {
        const std::vector<Json> bodies = m_model->completionBodies();
        if (bodies.empty())
            return {};
        for (auto message = bodies.back()["messages"].rbegin(); message != bodies.back()["messages"].rend();
             ++message)
            if (message->value("role", "") == "user" && (*message)["content"].is_string())
                return (*message)["content"].get<std::string>();
        return {};
    }
};

TEST_F(I3DesktopJourney, TheCompanionStandsOnTheBarsEdge)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const auto bar = i3Bar();
    ASSERT_TRUE(bar) << "i3bar is not on the screen";
    const int barTop = bar->geometry.top();
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    EXPECT_LT(standing.bottom(), barTop) << "the figure stands in front of the bar";
    EXPECT_GE(standing.bottom(), barTop - 16) << "the figure does not stand on the bar's edge";
    EXPECT_LT(overlayBounds().bottom(), barTop) << "the companion's stage reaches over the bar";
    screenshot(QStringLiteral("i3-companion-on-the-bar"));
}

// The sign-in panel opens by itself at the tray in the bar. i3 maps a frameless window lower
// than asked, by the title bar it then takes away. A change of the panel's size as its pages
// load moves it again, which hid the fault in most runs: the panel has to stand above the bar
// at the size it first shows with, and stay there.
TEST_F(I3DesktopJourney, TheFirstPanelStandsAboveTheBar)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    // Where it stood at the size it first showed with, last.
    QRect atFirstSize = panel()->geometry;
    const auto bar = i3Bar();
    ASSERT_TRUE(bar) << "i3bar is not on the screen";
    waitUntil(
        [&] {
            const auto now = panel();
            if (!now || now->geometry.size() != atFirstSize.size())
                return true;
            atFirstSize = now->geometry;
            return atFirstSize.bottom() < bar->geometry.top();
        },
        stepTimeout);
    EXPECT_LT(atFirstSize.bottom(), bar->geometry.top())
        << "the panel reached over the bar until its size changed: its bottom at " << atFirstSize.bottom()
        << ", the bar's top at " << bar->geometry.top();

    ASSERT_TRUE(waitForPanelToSettle());
    const QRect settled = panel()->geometry;
    EXPECT_LT(settled.bottom(), bar->geometry.top()) << "the panel settled over the bar";
    EXPECT_GE(settled.bottom(), bar->geometry.top() - 16) << "the panel does not stand on the bar";
    const auto icon = trayIcon();
    ASSERT_TRUE(icon) << "no tray icon";
    EXPECT_GE(settled.right(), icon->geometry.left() - 40) << "the panel is not by the tray icon";
    screenshot(QStringLiteral("i3-first-panel-above-the-bar"));
}

TEST_F(I3DesktopJourney, TheComposerTakesTheKeysFromATerminalAndEscapeGivesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    // i3 tiles it over the whole workspace.
    OtherProgramWindow terminal(m_desktop->displayName(), "Terminal", QRect(0, 0, 640, 400), qRgb(40, 40, 40),
                                WindowClass{.instance = "xterm", .className = "XTerm"});
    const auto shown = shownWindow(terminal);
    ASSERT_TRUE(shown) << "the terminal did not map";
    ASSERT_TRUE(waitUntil([&] { return terminal.isActive(); }, stepTimeout)) << "the terminal has no focus";
    const int typedBefore = terminal.keyPresses();
    m_hands->type(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return terminal.keyPresses() > typedBefore; }, stepTimeout))
        << "typing does not reach the terminal";

    // The corner the composer docks in, over the terminal: the person types once it shows. Its
    // translucent box over the dark terminal changes fewer pixels than over the bare desktop.
    const QRect dock(m_screen->size().width() - 420, m_screen->size().height() - 420, 420, 380);
    const QImage withoutComposer = m_screen->grab(dock);
    m_hands->doubleTap(XK_Alt_L, 120ms);
    int changed = 0;
    ASSERT_TRUE(waitUntil(
        [&] { return (changed = changedPixels(withoutComposer, m_screen->grab(dock))) > 5000; }, stepTimeout))
        << "Alt double tap did not open the composer (" << changed << " pixels changed)";
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    ASSERT_TRUE(overlay) << "no overlay";
    ASSERT_TRUE(waitUntil([&] { return m_screen->keyboardFocus() == overlay->id; }, stepTimeout))
        << "Alt double tap did not open the composer, or the keys stayed with another window";
    const int typedIntoTheTerminal = terminal.keyPresses();
    m_model->queueCompletion(ChatCompletionScript::whole(QStringLiteral("Hello from the companion.")));
    sendChatMessage(QStringLiteral("hello fox"));
    ASSERT_TRUE(waitUntil([&] { return !m_model->completionBodies().empty(); }, stepTimeout))
        << "what was typed did not reach the composer";
    EXPECT_NE(lastMessageSentToTheModel().find("hello fox"), std::string::npos)
        << "the model was sent: " << lastMessageSentToTheModel();
    EXPECT_EQ(terminal.keyPresses(), typedIntoTheTerminal) << "the typing reached the terminal too";

    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return terminal.isActive(); }, stepTimeout))
        << "the keyboard stayed with the overlay after Escape";
    const int typedAfterClose = terminal.keyPresses();
    m_hands->type(QStringLiteral("b"));
    EXPECT_TRUE(waitUntil([&] { return terminal.keyPresses() > typedAfterClose; }, stepTimeout))
        << "typing after the composer closed does not reach the terminal";
}

} // namespace
} // namespace plumora::testing
