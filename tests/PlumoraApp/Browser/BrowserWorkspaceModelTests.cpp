#include "FakeBrowserTabView.h"
#include "PlumoraApp/Browser/BrowserWelcomePage.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString welcome = QStringLiteral("fablewisp://welcome");
const QString notUnderstood = QStringLiteral("Fablewisp could not understand that URL or local path.");
const QString notFound = QStringLiteral("Fablewisp could not find that local file.");

class BrowserWorkspace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QFile file(home.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir home;
    BrowserWorkspaceModel workspace{home.path()};
};

TEST_F(BrowserWorkspace, StartsWithOneWelcomeTab)
{
    ASSERT_EQ(workspace.tabs().size(), 1u);
    const BrowserTab& tab = workspace.activeTab();
    EXPECT_EQ(tab.title, "Browser Workspace");
    EXPECT_EQ(tab.addressText, welcome);
    EXPECT_FALSE(tab.currentURL);
    EXPECT_EQ(tab.loadRequest.html, BrowserWelcomePage::html());
    EXPECT_FALSE(tab.loadRequest.url);
    EXPECT_EQ(workspace.addressText(), welcome);
}

struct AddressCase
{
    const char* name;
    QString typed;
    bool loads;
    // The address text after a load, or the tab's error text after a refusal.
    QString expected;
};

TEST_F(BrowserWorkspace, TurnsTypedTextIntoAddressesOrSaysWhyNot)
{
    const QString notes = QUrl::fromLocalFile(home.filePath(QStringLiteral("notes.txt"))).toString();
    const AddressCase cases[] = {
        {"a host name goes over https", "example.com", true, "https://example.com"},
        {"localhost with a port goes over http", "localhost:3000", true, "http://localhost:3000"},
        {"the bare word localhost is no address", "localhost", false, notUnderstood},
        {"a word without a full stop is no address", "weather", false, notUnderstood},
        {"a home path names a file in the home folder", "~/notes.txt", true, notes},
        {"a home path to nothing is not found", "~/x", false, notFound},
        {"an absolute path to nothing is not found", "/nope", false, notFound},
        {"an address with a scheme passes unchanged", "about:blank", true, "about:blank"},
        {"padding is trimmed", "  https://example.org/a  \n", true, "https://example.org/a"},
    };
    for (const AddressCase& row : cases) {
        BrowserWorkspaceModel fresh(home.path());
        EXPECT_EQ(fresh.loadAddress(row.typed), row.loads) << row.name;
        const BrowserTab& tab = fresh.activeTab();
        if (row.loads) {
            EXPECT_EQ(fresh.addressText(), row.expected) << row.name;
            EXPECT_EQ(tab.loadRequest.url->toString(), row.expected) << row.name;
            EXPECT_FALSE(tab.errorText) << row.name;
        } else {
            EXPECT_EQ(tab.errorText, row.expected) << row.name;
            EXPECT_EQ(tab.addressText, welcome) << row.name << ": the tab changed";
        }
    }
}

TEST_F(BrowserWorkspace, TheHomeAddressWithSpacesShowsTheWelcomePage)
{
    ASSERT_TRUE(workspace.loadAddress(QStringLiteral("example.com")));
    EXPECT_TRUE(workspace.loadAddress(QStringLiteral("  fablewisp://welcome \n")));
    EXPECT_EQ(workspace.addressText(), welcome);
    EXPECT_FALSE(workspace.activeTab().currentURL);
    EXPECT_EQ(workspace.activeTab().loadRequest.html, BrowserWelcomePage::html());
}

TEST_F(BrowserWorkspace, ABlankAddressDoesNothing)
{
    QSignalSpy tabs(&workspace, &BrowserWorkspaceModel::tabsChanged);
    EXPECT_FALSE(workspace.loadAddress(QStringLiteral(" \n ")));
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_FALSE(workspace.activeTab().errorText);
}

TEST_F(BrowserWorkspace, ClosingTheLastTabKeepsItsIdOnTheWelcomePage)
{
    ASSERT_TRUE(workspace.loadAddress(QStringLiteral("example.com")));
    const QUuid id = workspace.activeTabID();
    workspace.closeTab(QUuid::createUuid());
    ASSERT_EQ(workspace.tabs().size(), 1u);
    EXPECT_EQ(workspace.tabs().front().id, id);
    EXPECT_EQ(workspace.activeTab().addressText, welcome);
    EXPECT_EQ(workspace.addressText(), welcome);
}

TEST_F(BrowserWorkspace, ClosingTheActiveTabActivatesTheFirstAndAnInactiveOneKeepsIt)
{
    const QUuid first = workspace.activeTabID();
    workspace.addTab();
    const QUuid second = workspace.activeTabID();
    workspace.addTab();
    const QUuid third = workspace.activeTabID();
    workspace.closeTab(third);
    EXPECT_EQ(workspace.activeTabID(), first);
    workspace.activateTab(second);
    workspace.closeTab(first);
    EXPECT_EQ(workspace.activeTabID(), second);
    EXPECT_EQ(workspace.tabs().size(), 1u);
}

TEST_F(BrowserWorkspace, ABackgroundTabsNavigationLeavesTheAddressFieldAlone)
{
    const QUuid background = workspace.activeTabID();
    workspace.addTab();
    workspace.setAddressText(QStringLiteral("half-typ"));
    workspace.apply({.title = QStringLiteral("Example"),
                     .url = QUrl(QStringLiteral("https://example.com/")),
                     .canGoBack = true,
                     .canGoForward = false},
                    background);
    EXPECT_EQ(workspace.addressText(), "half-typ");
    const BrowserTab& tab = workspace.tabs().front();
    EXPECT_EQ(tab.title, "Example");
    EXPECT_EQ(tab.addressText, "https://example.com/");
    EXPECT_TRUE(tab.canGoBack);

    // The active tab's navigation replaces what is being typed.
    workspace.apply({.title = QStringLiteral("Other"), .url = QUrl(QStringLiteral("https://other.org/"))},
                    workspace.activeTabID());
    EXPECT_EQ(workspace.addressText(), "https://other.org/");
}

TEST_F(BrowserWorkspace, ANavigationNeverLoadsThePageAgainAndClearsTheError)
{
    workspace.loadAddress(QStringLiteral("nowhere"));
    const BrowserLoadRequest request = workspace.activeTab().loadRequest;
    workspace.apply({.title = QStringLiteral("Page")}, workspace.activeTabID());
    EXPECT_EQ(workspace.activeTab().loadRequest, request);
    EXPECT_FALSE(workspace.activeTab().errorText);
}

TEST_F(BrowserWorkspace, AgentOperationsAnswerTheirSummaries)
{
    workspace.addTab();
    EXPECT_EQ(workspace.browserAgentOpenTab(std::nullopt), (BrowserAgentResult{true, "Opened new tab 3."}));
    EXPECT_EQ(workspace.browserAgentOpenTab(QStringLiteral(" example.com ")),
              (BrowserAgentResult{true, "Opened new tab 4 at https://example.com."}));
    EXPECT_EQ(workspace.browserAgentOpenTab(QStringLiteral("weather")),
              (BrowserAgentResult{
                  false, "Opened a new tab, but Fablewisp could not understand 'weather' as a URL or "
                         "local path."}));
    EXPECT_EQ(workspace.tabs().size(), 5u) << "the failed tab stays open";
    EXPECT_EQ(workspace.activeTab().errorText, notUnderstood);

    for (qint64 index : {qint64(0), qint64(-3), qint64(6), qint64(1) << 40})
        EXPECT_EQ(workspace.browserAgentSwitchTab(index),
                  (BrowserAgentResult{false, "No Browser Workspace tab exists at index " +
                                                 QString::number(index) + "."}));
    EXPECT_EQ(workspace.browserAgentSwitchTab(4),
              (BrowserAgentResult{true, "Switched to tab 4: example.com."}));
    EXPECT_EQ(workspace.browserAgentCloseTab(std::nullopt),
              (BrowserAgentResult{true, "Closed tab 4: example.com."}));
    EXPECT_EQ(workspace.browserAgentCloseTab(9),
              (BrowserAgentResult{false, "No Browser Workspace tab exists at index 9."}));
}

TEST_F(BrowserWorkspace, HistoryStepsAskThePageItself)
{
    EXPECT_EQ(workspace.browserAgentGoBack(),
              (BrowserAgentResult{false, "The active Browser Workspace tab is not ready yet."}));
    FakeBrowserTabView page;
    workspace.registerWebView(workspace.activeTabID(), page);
    EXPECT_EQ(workspace.browserAgentGoBack(),
              (BrowserAgentResult{false, "The active Browser Workspace tab has no back history."}));
    page.forward = true;
    EXPECT_EQ(workspace.browserAgentGoForward(),
              (BrowserAgentResult{true, "Went forward in the active Browser Workspace tab."}));
    EXPECT_EQ(page.calls, QStringList{"goForward"});
}

TEST_F(BrowserWorkspace, TheSnapshotListsEveryTabWithUpperCaseIds)
{
    workspace.addTab();
    workspace.loadAddress(QStringLiteral("example.com"));
    const QJsonArray snapshot = workspace.browserAgentTabSnapshot();
    ASSERT_EQ(snapshot.size(), 2);
    const QJsonObject first = snapshot[0].toObject();
    EXPECT_EQ(first.keys().size(), 7);
    EXPECT_EQ(first["index"].toInt(), 1);
    EXPECT_EQ(first["url"].toString(), welcome);
    EXPECT_FALSE(first["isActive"].toBool());
    EXPECT_EQ(first["id"].toString(), workspace.tabs().front().id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(snapshot[1].toObject()["url"].toString(), "https://example.com");
    EXPECT_TRUE(snapshot[1].toObject()["isActive"].toBool());
}

TEST_F(BrowserWorkspace, TheScreenshotIsAJpegOfTheActivePage)
{
    EXPECT_FALSE(waitForTaskResult(workspace.captureActiveTabScreenshot()));
    FakeBrowserTabView page;
    workspace.registerWebView(workspace.activeTabID(), page);
    EXPECT_FALSE(waitForTaskResult(workspace.captureActiveTabScreenshot())) << "no image, no screenshot";
    page.image = QImage(40, 30, QImage::Format_ARGB32);
    page.image.fill(Qt::red);
    const auto jpeg = waitForTaskResult(workspace.captureActiveTabScreenshot());
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(*jpeg, "JPEG").size(), QSize(40, 30));
}

TEST_F(BrowserWorkspace, TeardownBlanksThePagesAndKeepsTheChat)
{
    FakeBrowserTabView page;
    workspace.registerWebView(workspace.activeTabID(), page);
    const QUuid old = workspace.activeTabID();
    workspace.appendUserMessage(QStringLiteral("find a lamp"));
    workspace.appendAgentMessage(QStringLiteral("  \n "));
    workspace.appendAgentMessage(QStringLiteral(" Found one. "));
    workspace.teardownWebContent();
    EXPECT_EQ(page.calls, QStringList{"blank"});
    ASSERT_EQ(workspace.tabs().size(), 1u);
    EXPECT_NE(workspace.activeTabID(), old);
    EXPECT_EQ(workspace.webView(workspace.activeTabID()), nullptr);
    ASSERT_EQ(workspace.messages().size(), 2u);
    EXPECT_EQ(workspace.messages()[1].text, "Found one.");
    EXPECT_EQ(workspace.messages()[1].role, "Fablewisp");
}

TEST_F(BrowserWorkspace, AHostThatGoesAwayForgetsOnlyItsOwnPage)
{
    FakeBrowserTabView first;
    FakeBrowserTabView second;
    const QUuid id = workspace.activeTabID();
    workspace.registerWebView(id, first);
    workspace.registerWebView(id, second);
    workspace.forgetWebView(id, first);
    EXPECT_EQ(workspace.webView(id), &second);
    workspace.forgetWebView(id, second);
    EXPECT_EQ(workspace.webView(id), nullptr);
}

TEST_F(BrowserWorkspace, ReloadAsksThePageOrLoadsTheAddressAgain)
{
    workspace.loadAddress(QStringLiteral("example.com"));
    const QUuid before = workspace.activeTab().loadRequest.id;
    workspace.reload();
    EXPECT_NE(workspace.activeTab().loadRequest.id, before);
    EXPECT_EQ(workspace.activeTab().loadRequest.url, QUrl(QStringLiteral("https://example.com")));
    FakeBrowserTabView page;
    workspace.registerWebView(workspace.activeTabID(), page);
    workspace.reload();
    EXPECT_EQ(page.calls, QStringList{"reload"});
}

} // namespace
} // namespace plumora::testing
