#include "ComposerTestWorld.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraPlatformKit/Pasteboard/DesktopPasteboard.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Channel = PlumoraCommunityChatChannel;

const QUrl kComposerView(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatComposerControl.qml"));

class DesktopChatComposerView : public VirtualClockTest
{
protected:
    void SetUp() override
    {
        world.roster = {{.id = QStringLiteral("f1"),
                         .displayName = QStringLiteral("Ada"),
                         .availability = PlumoraMenuFriendAvailability::online}};
        world.build();
        world.composer->openComposer();
    }
    ::testing::AssertionResult load(QVariantMap properties = {})
    {
        properties.insert(QStringLiteral("composer"), QVariant::fromValue(world.composer.get()));
        return view.load(kComposerView, properties, {420, 200});
    }
    QQuickItem* field() const { return view.findItem("composerField"); }
    // Clicks into the field and waits until it has the keyboard.
    bool focusField()
    {
        return view.click(QStringLiteral("composerField")) &&
               view.waitFor([this] { return field()->hasActiveFocus(); });
    }
    void type(const QString& text)
    {
        for (const QChar character : text)
            QTest::keyClick(view.window(), character.toLatin1());
    }
    void target(const DesktopChatTarget& target)
    {
        world.router->setDesktopChatTarget(target);
        // The switch refocuses the field on the next turn of the event loop.
        EXPECT_TRUE(view.waitFor([this] { return field()->hasActiveFocus(); }));
    }

    // The field pastes text from Qt's clipboard itself, so the composer reads the same one.
    DesktopPasteboard pasteboard;
    ComposerTestWorld world{clock, pasteboard};
    QmlViewHelper view;
};

TEST_F(DesktopChatComposerView, HelloAndReturnSubmitsOnce)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(focusField());
    type(QStringLiteral("hello"));
    EXPECT_EQ(world.chat->desktopChatDraft(), QStringLiteral("hello"));
    EXPECT_FALSE(view.findItem("composerPlaceholder")->isVisible());

    QTest::keyClick(view.window(), Qt::Key_Return);
    clock.advance(Duration::zero());
    EXPECT_EQ(world.log, QStringList{"companion submit: hello"});
    EXPECT_EQ(field()->property("text"), QVariant(QString())) << "the sent draft leaves the field";
    EXPECT_TRUE(view.findItem("composerPlaceholder")->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DesktopChatComposerView, EscapeClosesTheComposerAndKeepsTheDraft)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(focusField());
    type(QStringLiteral("half"));
    QTest::keyClick(view.window(), Qt::Key_Escape);
    EXPECT_FALSE(world.composer->expanded());
    EXPECT_EQ(world.chat->desktopChatDraft(), QStringLiteral("half"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DesktopChatComposerView, EachTargetTypesIntoItsOwnDraft)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(focusField());
    type(QStringLiteral("pip"));

    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    EXPECT_EQ(field()->property("text"), QVariant(QString()));
    EXPECT_EQ(
        view.property("composerPlaceholder", "text"),
        QVariant(QStringLiteral("Message ") + PlumoraPeerText::shown(u"Ada") + QStringLiteral("\u2026")));

    target(DesktopChatTarget::community(Channel::general));
    type(QStringLiteral("all"));

    target(DesktopChatTarget::companion());
    EXPECT_EQ(field()->property("text"), QVariant(QStringLiteral("pip")));
    EXPECT_EQ(world.chat->desktopChatDraft(), QStringLiteral("pip"));
    EXPECT_EQ(world.communityDraft, QStringLiteral("all"));
    EXPECT_TRUE(view.findItem("voiceButton")->isVisible()) << "the companion has its voice button";
}

TEST_F(DesktopChatComposerView, WithThreeImagesAttachedPastingTwoAddsOnlyOne)
{
    std::vector<DesktopChatAttachment> attached;
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        QImage picture(6, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        attached.push_back({QUuid::createUuid(), QString::fromLatin1(name), picture, QByteArray("jpeg"),
                            QStringLiteral("image/jpeg")});
    }
    world.chat->setDesktopChatAttachments(attached);
    ASSERT_TRUE(load());
    ASSERT_TRUE(view.waitFor([this] { return view.findItems("attachmentChip").size() == 3; }));

    QTemporaryDir folder;
    QList<QUrl> copied;
    for (const char* name : {"cat.png", "dog.png"}) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(picture.save(path));
        copied.append(QUrl::fromLocalFile(path));
    }
    auto clipboard = std::make_unique<QMimeData>();
    clipboard->setUrls(copied);
    clipboard->setText(copied.front().toLocalFile());
    QGuiApplication::clipboard()->setMimeData(clipboard.release());

    ASSERT_TRUE(focusField());
    QTest::keyClick(view.window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(world.chat->desktopChatAttachments().size(), 4u);
    EXPECT_EQ(world.chat->desktopChatAttachments().back().name, QStringLiteral("cat.png"));
    EXPECT_EQ(field()->property("text"), QVariant(QString())) << "the paste became attachments, not text";
    EXPECT_TRUE(view.waitFor([this] { return view.findItems("attachmentChip").size() == 4; }));

    // A paste without pictures is plain text for the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    QTest::keyClick(view.window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field()->property("text"), QVariant(QStringLiteral("words")));
    EXPECT_EQ(world.chat->desktopChatAttachments().size(), 4u);
}

TEST_F(DesktopChatComposerView, AChipsRemoveButtonTakesOnlyThatAttachment)
{
    world.chat->setDesktopChatAttachments(
        {{QUuid::createUuid(), QStringLiteral("a.pdf"), {}, std::nullopt, std::nullopt},
         {QUuid::createUuid(), QStringLiteral("b.pdf"), {}, std::nullopt, std::nullopt}});
    ASSERT_TRUE(load());
    ASSERT_TRUE(view.waitFor([this] { return view.findItems("attachmentRemoveButton").size() == 2; }));
    QQuickItem* first = view.findItems("attachmentRemoveButton").front();
    view.clickItem(*first);
    ASSERT_EQ(world.chat->desktopChatAttachments().size(), 1u);
    EXPECT_EQ(world.chat->desktopChatAttachments().front().name, QStringLiteral("b.pdf"));

    world.chat->clearDesktopChatAttachments();
    EXPECT_TRUE(view.waitFor([this] { return !view.findItem("composerAttachmentStrip")->isVisible(); }));
}

// An icon button's tooltip is made on its first hover; it shows its text while the pointer is
// over the button and goes when it leaves.
TEST_F(DesktopChatComposerView, AnIconButtonsTooltipFollowsTheHover)
{
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatElementIconButton.qml")),
                          {{QStringLiteral("symbol"), QStringLiteral("paperclip")},
                           {QStringLiteral("fillTint"), QColor(Qt::white)},
                           {QStringLiteral("tooltip"), QStringLiteral("Attach files")}},
                          {200, 120}));
    // Popups live in the window's overlay, outside the loaded item's tree.
    const auto shownTip = [this] {
        QList<QQuickItem*> pending;
        for (QQuickItem* child : view.window()->contentItem()->childItems())
            if (child->inherits("QQuickOverlay"))
                pending.append(child->childItems());
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (!item->isVisible())
                continue;
            if (item->property("text") == QVariant(QStringLiteral("Attach files")))
                return true;
            pending.append(item->childItems());
        }
        return false;
    };
    EXPECT_FALSE(shownTip());
    for (int hover = 1; hover <= 2; ++hover) {
        SCOPED_TRACE(hover);
        QTest::mouseMove(view.window(), QPoint(16, 16));
        EXPECT_TRUE(view.waitFor(shownTip));
        // The button fills the window: leaving the window leaves the button.
        QTest::mouseMove(view.window(), QPoint(260, 180));
        EXPECT_TRUE(view.waitFor([&] { return !shownTip(); }));
    }
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// By keyboard the field and the bar's buttons are one Tab round: each button a named button for a
// screen reader, ringed while it has the focus, and Space on the send button sends the draft.
TEST_F(DesktopChatComposerView, TabGoesFromTheFieldToTheBarsButtonsAndSpaceSends)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(focusField());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field())->role(), QAccessible::EditableText);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(field())->text(QAccessible::Name).isEmpty());
    type(QStringLiteral("hello"));
    QQuickItem* send = view.findItem("sendButton")->findChild<QQuickItem*>(QStringLiteral("focusTarget"));
    ASSERT_NE(send, nullptr);
    QStringList names;
    for (int press = 0; press < 6 && !send->hasActiveFocus(); ++press) {
        QTest::keyClick(view.window(), Qt::Key_Tab);
        QQuickItem* focused = view.window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
        EXPECT_EQ(node->role(), QAccessible::Button);
        names << node->text(QAccessible::Name);
        const auto* ring = focused->findChild<QQuickItem*>(QStringLiteral("focusRing"));
        EXPECT_TRUE(ring && ring->isVisible()) << names.back().toStdString() << " shows no ring";
    }
    ASSERT_TRUE(send->hasActiveFocus()) << "Tab from the field stops on " << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains(QString())) << names.join(", ").toStdString();
    QTest::keyClick(view.window(), Qt::Key_Space);
    clock.advance(Duration::zero());
    EXPECT_EQ(world.log, QStringList{"companion submit: hello"});
}

TEST_F(DesktopChatComposerView, ThePendingReplyTurnsSendIntoStop)
{
    ASSERT_TRUE(load());
    world.chat->setDesktopConversationPending(true);
    EXPECT_EQ(view.property("sendButton", "symbol"), QVariant(QStringLiteral("stop.fill")));
    ASSERT_TRUE(view.click(QStringLiteral("sendButton")));
    EXPECT_EQ(world.log, QStringList{"stop reply"});
}

TEST_F(DesktopChatComposerView, VoiceDimmedChromeIsInvisibleAndTakesNoClicks)
{
    world.chat->setDesktopChatDraft(QStringLiteral("ready"));
    ASSERT_TRUE(load({{QStringLiteral("voiceChromeDimmed"), true}}));
    EXPECT_EQ(view.property("composerBarBackground", "opacity"), QVariant(0.0));
    ASSERT_TRUE(view.click(QStringLiteral("sendButton")));
    clock.advance(Duration::zero());
    EXPECT_TRUE(world.log.isEmpty());

    view.rootObject()->setProperty("voiceChromeDimmed", false);
    view.rootObject()->setProperty("restingChromeDimmed", true);
    EXPECT_TRUE(view.waitFor(
        [this] { return qAbs(view.property("composerBarBackground", "opacity").toDouble() - 0.62) < 0.01; }));
    ASSERT_TRUE(view.click(QStringLiteral("sendButton")));
    clock.advance(Duration::zero());
    EXPECT_EQ(world.log, QStringList{"companion submit: ready"}) << "resting chrome stays clickable";
}

TEST_F(DesktopChatComposerView, TheTargetBadgeOfAFriendOutsideTheRosterShowsAQuestionMark)
{
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatElementTargetBadge.qml")),
                          {{QStringLiteral("composer"), QVariant::fromValue(world.composer.get())},
                           {QStringLiteral("size"), 12}},
                          {40, 40}));
    EXPECT_FALSE(view.findItem("targetBadgePresenceDot")->isVisible());
    world.router->setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("gone#0009")));
    EXPECT_EQ(view.property("targetBadgeInitials", "text"), QVariant(QStringLiteral("?")));
    EXPECT_FALSE(view.findItem("targetBadgePresenceDot")->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DesktopChatComposerView, TheTargetBadgeOfAFriendShowsADotWhileTheFriendIsOnline)
{
    world.roster = {{.id = QStringLiteral("f1"),
                     .displayName = QStringLiteral("Maren Ode"),
                     .availability = PlumoraMenuFriendAvailability::online}};
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatElementTargetBadge.qml")),
                          {{QStringLiteral("composer"), QVariant::fromValue(world.composer.get())},
                           {QStringLiteral("size"), 20}},
                          {40, 40}));
    world.router->setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    EXPECT_EQ(view.property("targetBadgeInitials", "text"), QVariant(QStringLiteral("MO")));
    EXPECT_TRUE(view.findItem("targetBadgePresenceDot")->isVisible());

    // Gone off line: the roster changes and the composer reads it again.
    world.roster[0].availability = PlumoraMenuFriendAvailability::offline;
    world.composer->refresh();
    EXPECT_FALSE(view.findItem("targetBadgePresenceDot")->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DesktopChatComposerView, TheStageLayerCentresTheBarOnTheComposersCorner)
{
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Chat/DesktopChatComposerStageLayer.qml")),
                          {{QStringLiteral("composer"), QVariant::fromValue(world.composer.get())}},
                          {800, 600}));
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(view.waitFor([&] { return (bar = view.findItem("desktopChatComposerBar")) != nullptr; }));
    // Without the stage's state the composer rests in the bottom-right corner (once it has grown in).
    const auto centre = [bar] { return bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)); };
    EXPECT_TRUE(view.waitFor([&] { return centre() == QPointF(590, 550); }))
        << centre().x() << "," << centre().y();
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
