#include "PlumoraApp/Browser/BrowserReportModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl sidebarView(QStringLiteral("qrc:/qt/qml/Plumora/Browser/BrowserChatSidebar.qml"));
const QUrl reportView(QStringLiteral("qrc:/qt/qml/Plumora/Browser/BrowserReportView.qml"));

bool shown(const QmlViewHelper& view, const char* name)
{
    return view.property(QString::fromLatin1(name), "visible").toBool();
}

TEST(BrowserSidebarView, AnEmptyChatInvitesAGoalAndDimsClear)
{
    BrowserWorkspaceModel workspace(QDir::homePath());
    QmlViewHelper view;
    ASSERT_TRUE(view.load(sidebarView, {{"workspace", QVariant::fromValue(&workspace)}}, {380, 600}));
    EXPECT_TRUE(shown(view, "emptyTranscriptText"));
    EXPECT_EQ(view.property("emptyTranscriptText", "text"),
              QVariant("Ask Fablewisp to browse for you — e.g. “find the cheapest M4 Mac mini”."));
    EXPECT_FALSE(view.property("clearButton", "enabled").toBool());
    EXPECT_FALSE(shown(view, "statusRow"));
    EXPECT_EQ(view.property("hostLine", "text"), QVariant("Browser Workspace"));
    EXPECT_TRUE(shown(view, "composerPlaceholder"));
    EXPECT_FALSE(view.property("sendButton", "enabled").toBool());

    workspace.appendUserMessage(QStringLiteral("**find** a lamp"));
    workspace.appendAgentMessage(QStringLiteral("Found **one**."));
    EXPECT_TRUE(view.waitFor([&] { return !shown(view, "emptyTranscriptText"); }));
    EXPECT_TRUE(view.property("clearButton", "enabled").toBool());
    QList<QQuickItem*> bubbles;
    EXPECT_TRUE(
        view.waitFor([&] { return (bubbles = view.findItems(QStringLiteral("bubbleText"))).size() == 2; }));
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_EQ(bubbles[0]->property("text").toString(), "**find** a lamp") << "the person's words as typed";
    // The agent's words are styled: Qt writes the strong emphasis back as a weight.
    EXPECT_TRUE(bubbles[1]->property("text").toString().contains("font-weight:700"));
    EXPECT_FALSE(bubbles[1]->property("text").toString().contains("**"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(BrowserSidebarView, TheStatusRowShowsWhileARunOrItsStatusLasts)
{
    BrowserWorkspaceModel workspace(QDir::homePath());
    QmlViewHelper view;
    ASSERT_TRUE(view.load(sidebarView, {{"workspace", QVariant::fromValue(&workspace)}}, {380, 600}));
    workspace.setIsRunningBrowserPlan(true);
    EXPECT_TRUE(shown(view, "statusRow"));
    EXPECT_EQ(view.property("statusText", "text"), QVariant("Browser agent is running…"));
    EXPECT_TRUE(shown(view, "cancelButton"));

    workspace.setIsRunningBrowserPlan(false);
    workspace.setBrowserAgentStatus(QStringLiteral("Reading the page"));
    EXPECT_TRUE(shown(view, "statusRow")) << "a status left over keeps the row";
    EXPECT_EQ(view.property("statusText", "text"), QVariant("Reading the page"));
    workspace.setBrowserAgentStatus(QString());
    EXPECT_FALSE(shown(view, "statusRow"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(BrowserReportViewTests, TheHeaderNamesTheOutcome)
{
    struct Row
    {
        bool failed;
        const char* label;
        const char* symbol;
    } rows[] = {{true, "Research didn’t finish", "exclamationmark.triangle.fill"},
                {false, "Research report", "envelope.open.fill"}};
    for (const Row& row : rows) {
        BrowserReportModel report(BrowserRunReport{.goal = QStringLiteral("Find a lamp"),
                                                   .summary = QStringLiteral("# Lamps\n\n- **Brass**, 40 €"),
                                                   .failed = row.failed},
                                  QStringLiteral("29 Dec 2026, 17:00"));
        QmlViewHelper view;
        ASSERT_TRUE(view.load(reportView, {{"report", QVariant::fromValue(&report)}}, {520, 640}));
        EXPECT_EQ(view.property("outcomeLabel", "text"), QVariant(row.label));
        EXPECT_EQ(view.property("outcomeSymbol", "name"), QVariant(row.symbol));
        EXPECT_EQ(view.property("goalText", "text"), QVariant("Find a lamp"));
        EXPECT_EQ(view.property("deliveredText", "text"), QVariant("Delivered 29 Dec 2026, 17:00"));
        EXPECT_EQ(view.property("summaryLines", "count"), QVariant(3));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    BrowserReportModel untitled(BrowserRunReport{}, QString());
    EXPECT_EQ(untitled.windowTitle(), "Research report");
}

} // namespace
} // namespace plumora::testing
