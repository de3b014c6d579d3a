#include "ComposerTestWorld.h"
#include "PlumoraApp/Chat/FriendEmojiPicker.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

using Channel = PlumoraCommunityChatChannel;

class DesktopChatComposerTest : public VirtualClockTest
{
protected:
    void SetUp() override
    {
        world.roster = {{.id = QStringLiteral("f1"),
                         .displayName = QStringLiteral("Ada"),
                         .availability = PlumoraMenuFriendAvailability::online},
                        {.id = QStringLiteral("f2"),
                         .displayName = QStringLiteral("Bo"),
                         .availability = PlumoraMenuFriendAvailability::pending}};
    }
    DesktopChatComposerModel& composer() { return *world.composer; }
    void target(const DesktopChatTarget& target) { world.router->setDesktopChatTarget(target); }
    DesktopChatAttachment imageAttachment(const QString& name) const
    {
        return {QUuid::createUuid(), name, {}, QByteArray("jpeg"), QStringLiteral("image/jpeg")};
    }

    SimPasteboard pasteboard;
    ComposerTestWorld world{clock, pasteboard};
};

TEST_F(DesktopChatComposerTest, EachTargetEditsItsOwnDraft)
{
    world.build();
    QSignalSpy drafts(&composer(), &DesktopChatComposerModel::draftChanged);
    composer().setDraft(QStringLiteral("to the companion"));
    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    EXPECT_EQ(composer().draft(), QString());
    composer().setDraft(QStringLiteral("to Ada"));
    target(DesktopChatTarget::community(Channel::general));
    composer().setDraft(QStringLiteral("to everyone"));

    EXPECT_EQ(world.chat->desktopChatDraft(), QStringLiteral("to the companion"));
    EXPECT_TRUE(world.friendDraft.isEmpty()) << "nothing keeps a friend chat's draft yet";
    EXPECT_EQ(world.communityDraft, QStringLiteral("to everyone"));
    target(DesktopChatTarget::companion());
    EXPECT_EQ(composer().draft(), QStringLiteral("to the companion"));
    // Typing, the switch onto the friend's empty draft, typing, then back.
    EXPECT_EQ(drafts.count(), 4);
}

TEST_F(DesktopChatComposerTest, SubmitGoesToTheCurrentTargetOnce)
{
    world.build();
    composer().setDraft(QStringLiteral("hello"));
    composer().submit();
    target(DesktopChatTarget::community(Channel::support));
    composer().setDraft(QStringLiteral("help"));
    composer().submit();
    clock.advance(Duration::zero());

    EXPECT_EQ(world.log.filter(QRegularExpression("submit|friend|community")),
              (QStringList{"companion submit: hello", "community: help"}));
    EXPECT_TRUE(composer().draft().isEmpty());
}

TEST_F(DesktopChatComposerTest, ReturnWithAnEmptyDraftStillAsksTheTarget)
{
    world.build();
    composer().submit();
    EXPECT_EQ(world.log, QStringList{"companion submit: "}) << "the target decides there is nothing to send";
}

TEST_F(DesktopChatComposerTest, SendButtonStopsAPendingReplyAndIgnoresClicksWhileDisabled)
{
    world.build();
    composer().pressSendButton();
    EXPECT_TRUE(world.log.isEmpty()) << "empty draft: the button is disabled";

    world.chat->setDesktopConversationPending(true);
    ASSERT_EQ(composer().view().sendButton.symbol, QStringLiteral("stop.fill"));
    composer().pressSendButton();
    EXPECT_EQ(world.log, QStringList{"stop reply"});
}

TEST_F(DesktopChatComposerTest, CommunitySendInProgressShowsTheHourglassOnlyOnItsTarget)
{
    world.build();
    world.communitySending = true;
    composer().refresh();
    EXPECT_EQ(composer().view().sendButton.symbol, QStringLiteral("arrow.up"));
    target(DesktopChatTarget::community(Channel::general));
    EXPECT_EQ(composer().view().sendButton.symbol, QStringLiteral("hourglass"));
    EXPECT_FALSE(composer().view().sendButton.enabled);
}

TEST_F(DesktopChatComposerTest, ARealtimeVoiceSessionLocksTheCompanionsFieldOnly)
{
    world.voiceSessionActive = true;
    world.build();
    EXPECT_TRUE(composer().view().inputLocked);
    EXPECT_TRUE(composer().view().voiceButton.shown);
    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    EXPECT_FALSE(composer().view().inputLocked);
}

TEST_F(DesktopChatComposerTest, TargetChangesAndTheFocusTokenMoveTheKeyboardIntoTheField)
{
    world.build();
    QSignalSpy focus(&composer(), &DesktopChatComposerModel::focusRequested);
    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    world.chat->requestDesktopChatFocus();
    ASSERT_EQ(focus.count(), 2);
    EXPECT_TRUE(focus.at(0).at(0).toBool()) << "the overlay is activated first";

    composer().inputFocusedOutsideActiveWindow();
    EXPECT_EQ(world.overlay.focusRequests, 1);
}

TEST_F(DesktopChatComposerTest, AppearingDropsHiddenAttachmentsAndTakesFocus)
{
    world.attachmentsEnabled = false;
    world.build();
    world.chat->setDesktopChatAttachments({imageAttachment("kept while hidden")});
    QSignalSpy focus(&composer(), &DesktopChatComposerModel::focusRequested);

    composer().composerAppeared();
    EXPECT_TRUE(world.chat->desktopChatAttachments().empty());
    EXPECT_EQ(focus.count(), 1);
}

TEST_F(DesktopChatComposerTest, SwitchingAttachmentsOffEmptiesTheListOnlyWhileTheComposerShows)
{
    world.build();
    world.chat->setDesktopChatAttachments({imageAttachment("a")});
    composer().setChatAttachmentsEnabled(false);
    EXPECT_EQ(world.chat->desktopChatAttachments().size(), 1u) << "hidden: kept until the composer appears";
    EXPECT_FALSE(composer().view().attachButton.shown);
    EXPECT_FALSE(composer().view().showsAttachmentStrip);

    composer().setChatAttachmentsEnabled(true);
    composer().openComposer();
    composer().setChatAttachmentsEnabled(false);
    EXPECT_TRUE(world.chat->desktopChatAttachments().empty());
}

TEST_F(DesktopChatComposerTest, AFileChosenAfterAttachmentsWereSwitchedOffEmptiesTheList)
{
    world.build();
    world.chat->setDesktopChatAttachments({imageAttachment("a")});
    composer().setChatAttachmentsEnabled(false);
    QTemporaryDir folder;
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    composer().importFiles({QUrl::fromLocalFile(notes.fileName())});
    EXPECT_TRUE(world.chat->desktopChatAttachments().empty());
}

TEST_F(DesktopChatComposerTest, ImportedFilesAppendOneByOneThenRefocusWithoutActivatingTheOverlay)
{
    world.build();
    QTemporaryDir folder;
    QList<QUrl> files;
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files.append(QUrl::fromLocalFile(file.fileName()));
    }
    QSignalSpy changes(world.chat.get(), &DesktopChatModel::desktopChatAttachmentsChanged);
    QSignalSpy focus(&composer(), &DesktopChatComposerModel::focusRequested);
    composer().importFiles(files);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(composer().attachments()->rowCount(), 2);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_FALSE(focus.at(0).at(0).toBool());

    composer().removeAttachment(
        composer().attachments()->index(0).data(ComposerAttachmentListModel::attachmentIDRole).toString());
    ASSERT_EQ(world.chat->desktopChatAttachments().size(), 1u);
    EXPECT_EQ(world.chat->desktopChatAttachments().front().name, QStringLiteral("b.txt"));
}

// Ctrl+V in the field: the composer takes the pictures on the clipboard as attachments and
// leaves anything else to the field.
struct ClipboardPaste
{
    const char* name;
    // Puts the content on the clipboard; `folder` takes any files it copies.
    std::function<void(SimPasteboard& clipboard, const QTemporaryDir& folder)> copy;
    bool attachmentsEnabled;
    // Whether the composer took the paste, so the field pastes nothing.
    bool taken;
    QStringList attached;
};

QImage greenPicture()
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    return picture;
}

class ComposerClipboardPaste : public DesktopChatComposerTest,
                               public ::testing::WithParamInterface<ClipboardPaste>
{
};

TEST_P(ComposerClipboardPaste, TakesOnlyPicturesAndOnlyWhileAttachmentsAreOn)
{
    world.attachmentsEnabled = GetParam().attachmentsEnabled;
    world.build();
    QTemporaryDir folder;
    GetParam().copy(pasteboard, folder);
    QSignalSpy focus(&composer(), &DesktopChatComposerModel::focusRequested);

    EXPECT_EQ(composer().pasteClipboardAttachments(), GetParam().taken);
    QStringList attached;
    for (const DesktopChatAttachment& attachment : world.chat->desktopChatAttachments()) {
        attached.append(attachment.name);
        EXPECT_TRUE(attachment.imageData) << attachment.name.toStdString() << " carries its picture";
    }
    EXPECT_EQ(attached, GetParam().attached);
    EXPECT_EQ(focus.count(), attached.isEmpty() ? 0 : 1) << "the field keeps the keyboard after a paste";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerClipboardPaste,
    ::testing::Values(
        ClipboardPaste{"text",
                       [](SimPasteboard& clipboard, const QTemporaryDir&) {
                           clipboard.setText(QStringLiteral("just words"));
                       },
                       true,
                       false,
                       {}},
        ClipboardPaste{
            "picture",
            [](SimPasteboard& clipboard, const QTemporaryDir&) { clipboard.setImage(greenPicture()); },
            true,
            true,
            {QStringLiteral("Screenshot")}},
        ClipboardPaste{
            "copiedImageFiles",
            [](SimPasteboard& clipboard, const QTemporaryDir& folder) {
                const QString picture = folder.filePath(QStringLiteral("cat.png"));
                ASSERT_TRUE(greenPicture().save(picture));
                QFile notes(folder.filePath(QStringLiteral("notes.txt")));
                ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
                clipboard.setFiles({QUrl::fromLocalFile(notes.fileName()), QUrl::fromLocalFile(picture)});
            },
            true,
            true,
            {QStringLiteral("cat.png")}},
        ClipboardPaste{"emptyClipboard", [](SimPasteboard&, const QTemporaryDir&) {}, true, false, {}},
        ClipboardPaste{
            "pictureWithAttachmentsOff",
            [](SimPasteboard& clipboard, const QTemporaryDir&) { clipboard.setImage(greenPicture()); },
            false,
            false,
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopChatComposerTest, TheVoiceButtonTogglesSpeechInputForTheCompanionOnly)
{
    world.build();
    composer().pressVoiceButton();
    composer().refresh();
    EXPECT_EQ(world.log, QStringList{"toggle speech input"});
    EXPECT_EQ(composer().view().voiceButton.accessibilityLabel, QStringLiteral("Stop voice input"));
    EXPECT_TRUE(composer().view().showsWaveform);

    target(DesktopChatTarget::community(Channel::general));
    composer().pressVoiceButton();
    EXPECT_EQ(world.log.size(), 1);
}

TEST_F(DesktopChatComposerTest, TheOrbOpensAndClosesThroughTheInteractionController)
{
    world.build();
    composer().toggleComposer();
    EXPECT_EQ(world.log, QStringList{"toggle composer"});
    EXPECT_FALSE(composer().expanded());
}

struct ShownNameCase
{
    const char* name;
    QString given;
    QString shown;
};

class AttachmentChipName : public ::testing::TestWithParam<ShownNameCase>
{
};

TEST_P(AttachmentChipName, KeepsShortNamesAndCutsLongOnesAfterFifteenCharacters)
{
    EXPECT_EQ(ComposerAttachmentListModel::shownName(GetParam().given), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentChipName,
    ::testing::Values(ShownNameCase{"eighteenStaysWhole", QStringLiteral("holiday-photo1.png"),
                                    QStringLiteral("holiday-photo1.png")},
                      ShownNameCase{"nineteenIsCut", QStringLiteral("holiday-photo12.png"),
                                    QStringLiteral("holiday-photo12...")},
                      ShownNameCase{"emojiCountAsOneCharacter",
                                    QStringLiteral("👩‍👩‍👧 family picnic 2026.jpeg"),
                                    QStringLiteral("👩‍👩‍👧 family picnic...")},
                      ShownNameCase{"empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
TEST_F(DesktopChatComposerTest, TheEmojiButtonFollowsTheFriendsCooldownAtEachTick)
{
    world.emojiCooldowns[QStringLiteral("f1")] = clock.now().addSecs(2);
    world.build();
    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    ASSERT_TRUE(composer().view().emojiButton.shown);
    EXPECT_FALSE(composer().view().emojiButton.enabled);
    composer().pressEmojiButton();
    EXPECT_FALSE(world.emojiPickerPresented) << "disabled: the click does nothing";

    advanceSeconds(1);
    EXPECT_FALSE(composer().view().emojiButton.enabled);
    advanceSeconds(1);
    EXPECT_TRUE(composer().view().emojiButton.enabled) << "enabled at the tick the cooldown ends";
    composer().pressEmojiButton();
    EXPECT_TRUE(composer().view().showsEmojiPicker);
    EXPECT_EQ(composer().view().emojiButton.fillTint, PlumoraChrome::accentA());
}

TEST_F(DesktopChatComposerTest, ThePickerSaysWhyNoEmojiCanGoAndSendsOnlyWhenOneCan)
{
    world.build();
    target(DesktopChatTarget::friendChat(QStringLiteral("f2")));
    FriendEmojiPicker& picker = *composer().emojiPicker();
    EXPECT_EQ(picker.statusText(), QStringLiteral("Pending"));
    EXPECT_EQ(picker.helpText(), QStringLiteral("You can send emoji once Bo accepts"));
    ASSERT_EQ(picker.rows().size(), 1) << "the universal row only, without a companion";
    const QVariantMap heart = picker.rows().front().toList().front().toMap();
    EXPECT_EQ(heart.value("tooltip").toString(), picker.helpText()) << "the help replaces the title";
    picker.sendEmoji(QStringLiteral("heart"));
    EXPECT_TRUE(world.log.filter("emoji").isEmpty());

    world.emojiCooldowns[QStringLiteral("f1")] = clock.now().addMSecs(75200);
    target(DesktopChatTarget::friendChat(QStringLiteral("f1")));
    EXPECT_EQ(picker.statusText(), QStringLiteral("Cooldown"));
    EXPECT_TRUE(picker.coolingDown());
    EXPECT_NEAR(picker.cooldownProgress(), 1 - 75.2 / 120, 1e-9);

    advanceSeconds(76);
    EXPECT_FALSE(picker.coolingDown());
    EXPECT_TRUE(picker.statusText().isEmpty());
    picker.sendEmoji(QStringLiteral("fire"));
    EXPECT_EQ(world.log.filter("emoji"), QStringList{"emoji fire"});
}

} // namespace plumora::testing
