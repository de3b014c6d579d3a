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

// The module's own unusable forms, and one whose page view does not compile.
std::vector<UnusableModule> unusableWebModules()
{
    std::vector<UnusableModule> modules = unusableModules(QStringLiteral("browser-web.so"));
    modules.push_back({"APageViewThatDoesNotCompile",
                       [](const QString&) { return QStringLiteral(PLUMORA_BROKEN_PAGE_MODULE); },
                       "page view could not be made"});
    return modules;
}

class BrowserWithoutWebModule : public ::testing::TestWithParam<UnusableModule>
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
    BrowserWebModule web{GetParam().place(root.path())};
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
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().says))) << reason.toStdString();
    EXPECT_TRUE(waitUntil([&] { return reasonShown() == reason; }, 5s)) << reasonShown().toStdString();
    window.closeWindow();

    session.startRun(QStringLiteral("Find tea"), BrowserAgentSession::Launch::background);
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

INSTANTIATE_TEST_SUITE_P(Modules, BrowserWithoutWebModule, ::testing::ValuesIn(unusableWebModules()),
                         [](const ::testing::TestParamInfo<UnusableModule>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace plumora::testing
