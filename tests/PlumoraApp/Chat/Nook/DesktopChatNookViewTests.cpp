#include "NookChatParts.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class TranscriptView : public ::testing::Test
{
protected:
    void load(QSize size)
    {
        transcript.setLayoutWidth(size.width());
        transcript.setLayoutHeight(size.height());
        ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatTranscriptView.qml")),
                              {{"transcript", QVariant::fromValue(&transcript)}}, size));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    QQuickItem* scroll() const { return view.findItem(QStringLiteral("desktopChatScroll")); }
    double bottomOffset() const
    {
        return std::max(0.0, scroll()->property("contentHeight").toDouble() - scroll()->height());
    }

    VirtualClock clock;
    DesktopChatTranscriptModel transcript{clock, monospacedBubbleMeasurer()};
    QmlViewHelper view;
};

TEST_F(TranscriptView, BubblesRenderAndPinToTheNewest)
{
    transcript.setMessages(companionBubbles(12));
    load({388, 200});

    ASSERT_TRUE(
        view.waitFor([&] { return view.findItems(QStringLiteral("desktopChatBubbleText")).size() == 12; }));
    EXPECT_EQ(view.findItems(QStringLiteral("desktopChatBubbleText")).first()->property("text"),
              QVariant("line 0"));
    ASSERT_GT(bottomOffset(), 0) << "twelve bubbles overflow 200 points";
    EXPECT_TRUE(view.waitFor([&] { return scroll()->property("contentY").toDouble() == bottomOffset(); }));

    // A new message of the user's follows to the bottom again.
    QList<DesktopChatBubble> bubbles = transcript.messages();
    bubbles.append(chatBubble(DesktopChatBubble::Role::user, QStringLiteral("and one more from me")));
    transcript.setMessages(bubbles);
    EXPECT_TRUE(view.waitFor([&] {
        return view.findItems(QStringLiteral("desktopChatBubbleText")).size() == 13 &&
               scroll()->property("contentY").toDouble() == bottomOffset();
    }));
    EXPECT_TRUE(transcript.scroll()->isNearBottom());
    EXPECT_TRUE(
        view.waitFor([&] { return !view.findItem(QStringLiteral("desktopChatJumpToLatest"))->isVisible(); }));
}

TEST_F(TranscriptView, ShortConversationSitsAtTheBottom)
{
    transcript.setMessages({chatBubble(DesktopChatBubble::Role::user, QStringLiteral("hello"))});
    load({388, 300});

    ASSERT_TRUE(view.waitFor([&] { return !view.findItems(QStringLiteral("desktopChatBubble")).isEmpty(); }));
    QQuickItem* bubble = view.findItems(QStringLiteral("desktopChatBubble")).first();
    const QPointF bottomRight = bubble->mapToScene(QPointF(bubble->width(), bubble->height()));
    // 8 points of padding under the last row and the one-point anchor; on the trailing side.
    EXPECT_NEAR(bottomRight.y(), 300 - 8 - 1 - 8, 1.0);
    EXPECT_NEAR(bottomRight.x(), 10 + transcript.rowWidth() - 9, 1.0);
}

TEST_F(TranscriptView, ActivityRowShowsItsLabel)
{
    transcript.setMessages(companionBubbles(1));
    transcript.setShowsActivityIndicator(true);
    transcript.setActivityIndicatorLabel(QStringLiteral("Checking the weather"));
    load({388, 300});

    EXPECT_TRUE(view.findItem(QStringLiteral("desktopChatActivityIndicator"))->isVisible());
    EXPECT_EQ(view.property(QStringLiteral("activityIndicatorLabel"), "text"),
              QVariant("Checking the weather"));
    transcript.setShowsActivityIndicator(false);
    EXPECT_FALSE(view.findItem(QStringLiteral("desktopChatActivityIndicator"))->isVisible());
}

class NookView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parts.chat.setDesktopChatExpanded(true);
        ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatNookOverlay.qml")),
                              {{"nook", QVariant::fromValue(&parts.nook)}}, {1440, 900}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    QPoint centreOf(const QString& name) const
    {
        const QQuickItem* item = view.findItem(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(view.window(), Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 10;
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(view.window(), from + by * step / steps);
        QTest::mouseRelease(view.window(), Qt::LeftButton, Qt::NoModifier, from + by);
    }

    VirtualClock clock;
    NookChatParts parts{clock};
    QmlViewHelper view;
};

TEST_F(NookView, ResizeStoresThePreferredHeight)
{
    // Without a stage state the composer rests at (1230, 850): a transcript room of 758.
    ASSERT_DOUBLE_EQ(parts.nook.nookHeight(), 388);
    const QPoint handle = centreOf(QStringLiteral("chatNookResizeHandle"));

    drag(handle, QPoint(0, -100));

    EXPECT_EQ(parts.defaults->real(DesktopChatModel::preferredNookHeightKey), std::optional<double>(488));
    EXPECT_DOUBLE_EQ(parts.nook.nookHeight(), 488);
    // The handle moved with the nook's top.
    EXPECT_NEAR(centreOf(QStringLiteral("chatNookResizeHandle")).y(), handle.y() - 100, 1);
}

TEST_F(NookView, DraggingTheTitleBarStoresTheOffset)
{
    drag(centreOf(QStringLiteral("chatNookTopBar")) - QPoint(100, 0), QPoint(-40, -120));
    EXPECT_EQ(parts.chat.desktopChatOffset(), QSizeF(-40, -120));
    EXPECT_EQ(parts.defaults->real(DesktopChatModel::offsetYKey), std::optional<double>(-120));
}

TEST_F(NookView, ClickWithoutMovementStartsNoDrag)
{
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier,
                      centreOf(QStringLiteral("chatNookResizeHandle")));
    EXPECT_FALSE(parts.defaults->real(DesktopChatModel::preferredNookHeightKey).has_value());
}

TEST_F(NookView, CloseButtonClosesTheChatAndTheNook)
{
    ASSERT_TRUE(view.findItem(QStringLiteral("chatNookTopBar"))->isVisible());
    ASSERT_TRUE(view.click(QStringLiteral("chatNookCloseArea")));
    EXPECT_FALSE(parts.chat.desktopChatExpanded());
    EXPECT_FALSE(view.findItem(QStringLiteral("chatNookTopBar"))->isVisible());
}

// What a screen reader meets in the chat: each message as a text with who said it, a reply as an
// alert that shows when it comes, and a close button it can press.
TEST_F(NookView, AScreenReaderReadsTheMessagesHearsTheReplyAndClosesTheChat)
{
    parts.chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QStringLiteral("Hello"));
    parts.chat.appendDesktopChatBubble(DesktopChatBubble::Role::companion, QStringLiteral("Hi there!"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItems(QStringLiteral("desktopChatRow")).size() == 2; }));
    QStringList read;
    for (QQuickItem* row : view.findItems(QStringLiteral("desktopChatRow"))) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::StaticText);
        read.append(node->text(QAccessible::Description) + QStringLiteral(": ") +
                    node->text(QAccessible::Name));
    }
    EXPECT_EQ(read, QStringList(
                        {QStringLiteral("You: Hello"), parts.nook.title() + QStringLiteral(": Hi there!")}));

    QQuickItem* alert = view.findItem(QStringLiteral("chatNookArrivalAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible()) << "the reply was not announced";
    QAccessibleInterface* alertNode = QAccessible::queryAccessibleInterface(alert);
    EXPECT_EQ(alertNode->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alertNode->text(QAccessible::Name), QStringLiteral("Hi there!"));

    auto* close = view.findItem(QStringLiteral("chatNookCloseButton"))
                      ->findChild<QQuickItem*>(QStringLiteral("focusTarget"));
    ASSERT_NE(close, nullptr);
    QAccessibleInterface* closeNode = QAccessible::queryAccessibleInterface(close);
    EXPECT_EQ(closeNode->text(QAccessible::Name), QStringLiteral("Close chat"));
    closeNode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(parts.chat.desktopChatExpanded()) << "the screen reader's press did not close the chat";
}

// The nook's layers are made the first time it shows and kept while it hides.
TEST(NookLayers, AreMadeOnTheFirstShowAndKept)
{
    VirtualClock clock;
    NookChatParts parts{clock};
    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatNookOverlay.qml")),
                          {{"nook", QVariant::fromValue(&parts.nook)}}, {1440, 900}));
    EXPECT_EQ(view.findItem(QStringLiteral("chatNookTopBar")), nullptr)
        << "nothing is made while it is hidden";

    parts.chat.setDesktopChatExpanded(true);
    QQuickItem* bar = view.findItem(QStringLiteral("chatNookTopBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(view.property(QStringLiteral("chatNookTopBar"), "title"), QVariant(parts.nook.title()));

    parts.chat.setDesktopChatExpanded(false);
    EXPECT_EQ(view.findItem(QStringLiteral("chatNookTopBar")), bar);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
