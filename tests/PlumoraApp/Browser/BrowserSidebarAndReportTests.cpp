#include "PlumoraApp/Browser/BrowserAddress.h"
#include "PlumoraApp/Browser/BrowserComposerState.h"
#include "PlumoraApp/Browser/BrowserReportLines.h"
#include "PlumoraApp/Browser/BrowserWindowFrame.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST(BrowserComposer, ReturnAndKeypadEnterSendUnlessShiftIsHeld)
{
    struct Row
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool sends;
    } rows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier, true},
        {"Shift+Return breaks the line", Qt::Key_Return, Qt::ShiftModifier, false},
        {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BrowserComposerState::isSendKey(row.key, int(row.modifiers)), row.sends) << row.name;
}

TEST(BrowserComposer, SendsTheTrimmedGoalAndEmptiesOnlyThen)
{
    BrowserComposerState composer;
    QSignalSpy sent(&composer, &BrowserComposerState::submitted);
    composer.setText(QStringLiteral(" \n "));
    EXPECT_FALSE(composer.showsPlaceholder());
    EXPECT_FALSE(composer.canSend());
    EXPECT_EQ(composer.submit(), QString());
    EXPECT_EQ(composer.text(), " \n ") << "white space alone stays";
    composer.setText(QStringLiteral("  find a lamp \n"));
    EXPECT_EQ(composer.submit(), "find a lamp");
    EXPECT_EQ(composer.text(), QString());
    EXPECT_TRUE(composer.showsPlaceholder());
    ASSERT_EQ(sent.count(), 1);
}

TEST(BrowserNavigation, PagesStayOnTheWorkspacesSchemes)
{
    for (const char* allowed : {"https://a.org", "http://127.0.0.1:8/x", "file:///tmp/x", "data:text/html,hi",
                                "blob:https://a.org/1", "about:blank", "HTTPS://A.ORG"})
        EXPECT_TRUE(BrowserAddress::navigationAllowed(QUrl(QString::fromLatin1(allowed)))) << allowed;
    for (const char* refused : {"mailto:someone@example.com", "fablewisp-test:run", "ssh://host",
                                "javascript:alert(1)", "tel:123", "irc://net/channel"})
        EXPECT_FALSE(BrowserAddress::navigationAllowed(QUrl(QString::fromLatin1(refused)))) << refused;
}

TEST(BrowserReport, SplitsTheSummaryIntoBlanksHeadingsAndBody)
{
    using Line = BrowserReportLines::Line;
    using Kind = Line::Kind;
    EXPECT_EQ(BrowserReportLines::lines(QString()), (std::vector<Line>{{Kind::blank, {}}}));
    EXPECT_EQ(BrowserReportLines::lines(QStringLiteral("a\n\nb")),
              (std::vector<Line>{{Kind::body, "a"}, {Kind::blank, {}}, {Kind::body, "b"}}));
    struct Row
    {
        const char* name;
        QString text;
        Line expected;
    } rows[] = {
        {"an indented heading of two words", "  ## Two words ", {Kind::heading, "Two words"}},
        {"six marks", "###### Deep", {Kind::heading, "Deep"}},
        {"no space after the marks", "##Words", {Kind::body, "##Words"}},
        {"marks and a trailing space", "## ", {Kind::body, "## "}},
        {"a list item stays as typed", "- **bold**", {Kind::body, "- **bold**"}},
        {"a numbered item keeps its number", "1. First", {Kind::body, "1. First"}},
        {"leading spaces of body text are kept", "   indented", {Kind::body, "   indented"}},
        {"tabs alone are blank", "\t \t", {Kind::blank, {}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BrowserReportLines::line(row.text), row.expected) << row.name;
}

TEST(BrowserWindowFrame, RestoresAFrameThatStillShowsElseCentres)
{
    const QRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(BrowserWindowFrame::decode(BrowserWindowFrame::encode(QRect(10, 20, 1000, 700))),
              QRect(10, 20, 1000, 700));
    for (const char* broken : {"", "1 2 3", "a b c d", "0 0 0 10", "1 2 3 4 5"})
        EXPECT_FALSE(BrowserWindowFrame::decode(QString::fromLatin1(broken))) << broken;
    const QSize size(1280, 820);
    const QSize minimum(980, 620);
    EXPECT_EQ(BrowserWindowFrame::placement(QRect(100, 50, 1000, 700), size, minimum, screen, {screen}),
              QRect(100, 50, 1000, 700));
    EXPECT_EQ(BrowserWindowFrame::placement(QRect(100, 50, 300, 200), size, minimum, screen, {screen}),
              QRect(100, 50, 980, 620))
        << "never smaller than the minimum";
    EXPECT_EQ(BrowserWindowFrame::placement(QRect(5000, 50, 1000, 700), size, minimum, screen, {screen}),
              QRect(320, 130, 1280, 820))
        << "a frame on a screen that is gone";
    EXPECT_EQ(BrowserWindowFrame::placement(std::nullopt, size, minimum, screen, {screen}),
              QRect(320, 130, 1280, 820));
    const QRect small(0, 24, 1280, 776);
    EXPECT_EQ(BrowserWindowFrame::placement(std::nullopt, size, minimum, small, {small}), small)
        << "a smaller screen gets a window that fits it";
}

} // namespace
} // namespace plumora::testing
