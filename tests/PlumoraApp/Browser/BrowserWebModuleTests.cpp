// The workspace without its WebEngine module: one that is missing, is no library, is another
// program's plugin or has a page view that does not compile leaves the window saying why, and a
// run fails instead of browsing nothing.

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Browser/BrowserReportWindowController.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/UnusableModules.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// A workspace whose pages cannot be had, and the facts of the process it runs in.
struct UnusableBrowser
{
    UnusableModule module;
    BrowserSandboxFacts sandbox;
};

// The module's own unusable forms, one whose page view does not compile, and a sound module in a
// program run as root with the sandbox on, whose browser would end the whole program.
std::vector<UnusableBrowser> unusableBrowsers()
{
    std::vector<UnusableBrowser> browsers;
    for (UnusableModule& module : unusableModules(QStringLiteral("browser-web.so")))
        browsers.push_back({std::move(module), {}});
    browsers.push_back({{"APageViewThatDoesNotCompile",
                         [](const QString&) { return QStringLiteral(PLUMORA_BROKEN_PAGE_MODULE); },
                         "page view could not be made"},
                        {}});
    browsers.push_back({{"ASoundModuleRunAsRootWithTheSandboxOn",
                         [](const QString&) { return BrowserWebModule::defaultPath(); },
                         "The browser can't start when Fablewisp runs as root."},
                        {.runsAsRoot = true, .sandboxTurnedOff = false}});
    return browsers;
}

class BrowserWithoutWebModule : public ::testing::TestWithParam<UnusableBrowser>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        windows.compositing = false;
        QObject::connect(&session, &BrowserAgentSession::researchNoteWritten, &session,
                         [this](const QString& note) { notes << note; });
    }

    // Closed windows go before the context their views bind to.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString reasonShown() const
    {
        auto* text = window.window()
                         ? window.window()->findChild<QQuickItem*>(QStringLiteral("unavailableText"))
                         : nullptr;
        return text && text->isVisible() ? text->property("text").toString() : QString();
    }

    QTemporaryDir root;
    RealClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppPaths paths = AppPaths::underRoot(root.path());
    SimWindowManagerHints windows;
    BrowserWorkspaceModel workspace{root.path()};
    BrowserWebModule web{GetParam().module.place(root.path()), GetParam().sandbox};
    BrowserWorkspaceWindowController window{{.clock = clock,
                                             .defaults = *defaults,
                                             .paths = paths,
                                             .windowManager = windows,
                                             .workspace = workspace,
                                             .web = web}};
    BrowserReportWindowController reports;
    // No language model: a run that got as far as asking one would fail for another reason.
    BrowserAgentSession session{{.clock = clock,
                                 .availability = PlumoraFeatureAvailability::enabled,
                                 .languageModelClient = nullptr,
                                 .workspace = workspace,
                                 .window = window,
                                 .reports = reports}};
    QStringList notes;
};

TEST_P(BrowserWithoutWebModule, TheWindowSaysWhyAndARunFails)
{
    EXPECT_EQ(window.unavailableReason(), std::nullopt) << "nothing is loaded before the window is asked for";
    window.show();
    ASSERT_NE(window.window(), nullptr) << "the window still opens";
    ASSERT_TRUE(window.unavailableReason());
    const QString reason = *window.unavailableReason();
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().module.says))) << reason.toStdString();
    EXPECT_TRUE(waitUntil([&] { return reasonShown() == reason; }, 5s)) << reasonShown().toStdString();
    window.closeWindow();

    EXPECT_EQ(session.startRun(QStringLiteral("Find tea"), BrowserAgentSession::Launch::background),
              "The browser run couldn't start. " + reason)
        << "the start does not say that the run could not begin";
    ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, 5s));
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::failed);
    ASSERT_TRUE(session.lastReport());
    EXPECT_EQ(session.lastReport()->summary, "The browser run couldn't start. " + reason);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().startsWith("\U0001F4EC Couldn't finish researching \"Find tea\""))
        << notes.first().toStdString();
    EXPECT_EQ(window.window(), nullptr) << "a failed background run leaves no window";
    EXPECT_EQ(workspace.messages().back().text, reason);
}

INSTANTIATE_TEST_SUITE_P(Modules, BrowserWithoutWebModule, ::testing::ValuesIn(unusableBrowsers()),
                         [](const ::testing::TestParamInfo<UnusableBrowser>& info) {
                             return info.param.module.name;
                         });

// Whether this run turned WebEngine's sandbox off, as WebEngine itself reads it.
TEST(BrowserSandboxFacts, TheBrowserIsRefusedOnlyToRootWithTheSandboxOn)
{
    struct Case
    {
        const char* name;
        QStringList environment;
        QStringList arguments;
        bool runsAsRoot;
        bool refused;
    } cases[] = {
        {"an ordinary user", {}, {}, false, false},
        {"root, sandbox on", {}, {}, true, true},
        {"root, the variable set", {"QTWEBENGINE_DISABLE_SANDBOX=1"}, {}, true, false},
        {"root, the variable set empty", {"QTWEBENGINE_DISABLE_SANDBOX="}, {}, true, false},
        {"root, among WebEngine's flags",
         {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"},
         {},
         true,
         false},
        {"root, a flag that only starts the same",
         {"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxing"},
         {},
         true,
         true},
        {"root, the program's argument", {}, {"fablewisp", "--no-sandbox"}, true, false},
    };
    for (const Case& each : cases) {
        QProcessEnvironment environment;
        for (const QString& entry : each.environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        const BrowserSandboxFacts facts =
            BrowserSandboxFacts::of(environment, each.arguments, each.runsAsRoot);
        EXPECT_EQ(facts.startRefusal().has_value(), each.refused) << each.name;
    }
}

} // namespace
} // namespace plumora::testing
