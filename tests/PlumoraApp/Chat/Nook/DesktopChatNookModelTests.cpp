#include "NookChatParts.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopChatNook : public VirtualClockTest
{
protected:
    void SetUp() override
    {
        nook.setStageSize(QSizeF(1440, 900));
        // A transcript layout of 808 − 92 = 716 tall: room for any preferred height below.
        nook.setComposerPosition(QPointF(1000, 808));
        chat.setDesktopChatExpanded(true);
    }
    std::optional<double> storedHeight() const
    {
        return parts.defaults->real(DesktopChatModel::preferredNookHeightKey);
    }

    ScriptedShownTarget target;
    NookChatParts parts{clock, UserDefaults::inMemory(), &target};
    DesktopChatModel& chat = parts.chat;
    DesktopChatNookModel& nook = parts.nook;
};

TEST_F(DesktopChatNook, ResizeFollowsTheHandleLiveAndStoresTheHeightAtTheEnd)
{
    chat.setDesktopChatPreferredNookHeight(600);
    ASSERT_DOUBLE_EQ(nook.nookHeight(), 600);

    nook.heightDragChanged(-100);
    EXPECT_DOUBLE_EQ(nook.nookHeight(), 700);
    nook.heightDragEnded(-100);

    EXPECT_DOUBLE_EQ(nook.nookHeight(), 700);
    EXPECT_DOUBLE_EQ(nook.nookHeightDragTranslation(), 0);
    EXPECT_EQ(chat.desktopChatPreferredNookHeight(), std::optional<double>(700));
    EXPECT_EQ(storedHeight(), std::optional<double>(700));
}

TEST_F(DesktopChatNook, ResizeDownNeverGoesBelowTheDefault)
{
    nook.heightDragChanged(50);
    nook.heightDragEnded(50);
    EXPECT_EQ(storedHeight(), std::optional<double>(388));
}

TEST_F(DesktopChatNook, ResetForgetsTheStoredHeight)
{
    nook.heightDragEnded(-150);
    ASSERT_EQ(storedHeight(), std::optional<double>(538));

    nook.resetNookHeight();
    EXPECT_FALSE(storedHeight().has_value());
    EXPECT_FALSE(chat.desktopChatPreferredNookHeight().has_value());
    EXPECT_DOUBLE_EQ(nook.nookHeight(), 388);
}

TEST_F(DesktopChatNook, StoredHeightComesBackWithTheNextStart)
{
    nook.heightDragEnded(-120);
    NookChatParts restarted(clock, std::move(parts.defaults));
    restarted.nook.setStageSize(QSizeF(1440, 900));
    restarted.nook.setComposerPosition(QPointF(1000, 808));
    EXPECT_DOUBLE_EQ(restarted.nook.nookHeight(), 508);
}

TEST_F(DesktopChatNook, DragAddsToTheStoredOffsetOnce)
{
    chat.setDesktopChatOffset(QSizeF(10, 0));
    QSignalSpy combined(&nook, &DesktopChatNookModel::combinedDesktopChatOffsetChanged);

    nook.chatDragChanged(-20, -60);
    EXPECT_EQ(nook.combinedDesktopChatOffset(), QSizeF(-10, -60));
    nook.chatDragChanged(-40, -120);
    nook.commitDesktopChatDrag(-40, -120);

    EXPECT_EQ(chat.desktopChatOffset(), QSizeF(-30, -120));
    EXPECT_EQ(nook.chatDragTranslation(), QSizeF(0, 0));
    EXPECT_EQ(nook.combinedDesktopChatOffset(), QSizeF(-30, -120));
    // The commit itself moves nothing: the live drag already showed the place.
    EXPECT_EQ(combined.count(), 2);
    EXPECT_EQ(parts.defaults->real(DesktopChatModel::offsetXKey), std::optional<double>(-30));
    EXPECT_EQ(parts.defaults->real(DesktopChatModel::offsetYKey), std::optional<double>(-120));

    nook.chatDragChanged(5, 5);
    nook.resetDesktopChatOffset();
    EXPECT_EQ(nook.combinedDesktopChatOffset(), QSizeF(0, 0));
    EXPECT_EQ(parts.defaults->real(DesktopChatModel::offsetXKey), std::optional<double>(0));
    EXPECT_EQ(parts.defaults->real(DesktopChatModel::offsetYKey), std::optional<double>(0));
}

TEST_F(DesktopChatNook, RestsFiveSecondsAfterThePointerLeaves)
{
    nook.updateDesktopChatHover(true);
    nook.updateDesktopChatHover(false);
    advanceSeconds(4.9);
    EXPECT_FALSE(nook.restingActive());
    advanceSeconds(0.1);

    EXPECT_TRUE(nook.restingActive());
    EXPECT_TRUE(nook.restingChromeDimmed());
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 0.56);
    EXPECT_DOUBLE_EQ(nook.topBarOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(nook.resizeHandleOpacity(), 0.16);
    EXPECT_TRUE(nook.transcript()->isResting());

    nook.updateDesktopChatHover(true);
    EXPECT_FALSE(nook.restingActive());
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 1);
}

TEST_F(DesktopChatNook, ComingBackWithinFiveSecondsNeverRests)
{
    nook.updateDesktopChatHover(false);
    advanceSeconds(4);
    nook.updateDesktopChatHover(true);
    nook.updateDesktopChatHover(false);
    advanceSeconds(4);
    EXPECT_FALSE(nook.restingActive());
}

TEST_F(DesktopChatNook, CollapsingCancelsThePendingRestAndTheNextOpeningIsAttentive)
{
    nook.updateDesktopChatHover(true);
    nook.updateDesktopChatTranscriptHover(true);
    nook.updateDesktopChatHover(false);
    chat.setDesktopChatExpanded(false);
    advanceSeconds(10);
    chat.setDesktopChatExpanded(true);

    EXPECT_FALSE(nook.restingActive());
    EXPECT_FALSE(nook.hoverActive());
    EXPECT_FALSE(nook.transcriptHoverActive());
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 1);
}

TEST_F(DesktopChatNook, VoiceInputDimsTheCompanionsNookWhileThePointerIsAway)
{
    nook.setVoiceInputActive(true);
    EXPECT_TRUE(nook.voiceChromeDimmed());
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 0.24);
    EXPECT_DOUBLE_EQ(nook.topBarOpacity(), 0.16);
    EXPECT_DOUBLE_EQ(nook.resizeHandleOpacity(), 0.08);

    nook.updateDesktopChatHover(true);
    EXPECT_FALSE(nook.voiceChromeDimmed());
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 1);

    nook.updateDesktopChatHover(false);
    chat.setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("friend-1")));
    EXPECT_FALSE(nook.voiceChromeDimmed()) << "voice input never dims a friend's chat";
    EXPECT_DOUBLE_EQ(nook.backgroundOpacity(), 1);
}

struct ActivityCase
{
    const char* name;
    bool companionTarget;
    bool pending;
    std::optional<QString> tool;
    std::optional<QString> preview;
    bool shows;
};

class NookActivityRow : public DesktopChatNook, public ::testing::WithParamInterface<ActivityCase>
{
};

TEST_P(NookActivityRow, ShowsWhileTheCompanionWorksWithoutVisibleText)
{
    const ActivityCase& row = GetParam();
    if (!row.companionTarget)
        chat.setDesktopChatTarget(DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    chat.setDesktopConversationPending(row.pending);
    chat.setDesktopReplyPreviewMessage(row.preview);
    parts.tool.set(row.tool);

    EXPECT_EQ(nook.transcript()->showsActivityIndicator(), row.shows);
    EXPECT_EQ(nook.transcript()->activityIndicatorLabel(), row.tool.value_or(QString()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NookActivityRow,
    ::testing::Values(ActivityCase{"pendingWithoutPreview", true, true, std::nullopt, std::nullopt, true},
                      ActivityCase{"pendingWithEmptyPreview", true, true, std::nullopt, QString(), true},
                      ActivityCase{"previewTextShowsInstead", true, true, std::nullopt, QStringLiteral("Hi"),
                                   false},
                      ActivityCase{"toolRunsDespitePreview", true, true, QStringLiteral("Checking"),
                                   QStringLiteral("Hi"), true},
                      ActivityCase{"notPending", true, false, std::nullopt, std::nullopt, false},
                      ActivityCase{"otherTarget", false, true, std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopChatNook, TranscriptShowsTheTargetsBubblesAndFriendsTimes)
{
    target.update([](ScriptedShownTarget& n) {
        n.bubbles = companionBubbles(2);
        n.targetTitle = QStringLiteral("Ada");
    });
    EXPECT_EQ(nook.transcript()->rowCount(), 2);
    EXPECT_EQ(nook.title(), QStringLiteral("Ada"));
    EXPECT_FALSE(nook.transcript()->showsTimestamps());

    chat.setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("friend-1")));
    EXPECT_TRUE(nook.transcript()->showsTimestamps());
    EXPECT_DOUBLE_EQ(nook.transcript()->layoutWidth(), 388);
    EXPECT_DOUBLE_EQ(nook.transcript()->layoutHeight(), nook.transcriptHeight());
}

QString rowText(const DesktopChatTranscriptModel& transcript, int row)
{
    return transcript.data(transcript.index(row), DesktopChatTranscriptModel::DisplayTextRole).toString();
}

TEST_F(DesktopChatNook, AReplyStreamingInGrowsAsTheNewestBubbleInOneRow)
{
    target.update([](ScriptedShownTarget& n) { n.bubbles = companionBubbles(1); });
    DesktopChatTranscriptModel& transcript = *nook.transcript();
    chat.setDesktopConversationPending(true);
    chat.setDesktopReplyPreviewMessage(QStringLiteral("Once upon "));
    ASSERT_EQ(transcript.rowCount(), 2);
    EXPECT_EQ(rowText(transcript, 1), QStringLiteral("Once upon"));
    EXPECT_EQ(transcript.data(transcript.index(1), DesktopChatTranscriptModel::RoleNameRole).toString(),
              QStringLiteral("companion"));

    QSignalSpy inserted(&transcript, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&transcript, &QAbstractItemModel::modelReset);
    chat.setDesktopReplyPreviewMessage(QStringLiteral("Once upon a time, a fox"));
    EXPECT_EQ(rowText(transcript, 1), QStringLiteral("Once upon a time, a fox"));
    EXPECT_EQ(inserted.count() + reset.count(), 0) << "the growing reply keeps its row";

    // The finished reply is a bubble of its own: it shows once.
    target.update([](ScriptedShownTarget& n) {
        n.bubbles.push_back(DesktopChatBubble{QUuid::createUuid(), DesktopChatBubble::Role::companion,
                                              QStringLiteral("Once upon a time, a fox")});
    });
    chat.setDesktopConversationPending(false);
    ASSERT_EQ(transcript.rowCount(), 2);
    EXPECT_EQ(rowText(transcript, 1), QStringLiteral("Once upon a time, a fox"));
}

// A screen reader hears a reply once, when it is finished: not its words as they stream in.
TEST_F(DesktopChatNook, AFinishedReplyIsAnnouncedOnceAndItsStreamingNever)
{
    target.update([](ScriptedShownTarget& n) { n.bubbles = companionBubbles(1); });
    QSignalSpy announced(&nook, &DesktopChatNookModel::arrivalAnnounced);
    chat.setDesktopConversationPending(true);
    chat.setDesktopReplyPreviewMessage(QStringLiteral("Once upon "));
    chat.setDesktopReplyPreviewMessage(QStringLiteral("Once upon a time"));
    EXPECT_EQ(announced.count(), 0) << "the streaming reply was announced";

    target.update([](ScriptedShownTarget& n) {
        n.bubbles.push_back(DesktopChatBubble{QUuid::createUuid(), DesktopChatBubble::Role::companion,
                                              QStringLiteral("Once upon a time")});
    });
    chat.setDesktopConversationPending(false);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(nook.arrivalAnnouncement(), QStringLiteral("Once upon a time"));
}

TEST_F(DesktopChatNook, AStreamingReplyShowsOnlyInTheCompanionsChat)
{
    chat.setDesktopConversationPending(true);
    chat.setDesktopReplyPreviewMessage(QStringLiteral("  \n"));
    EXPECT_EQ(nook.transcript()->rowCount(), 0) << "blank text makes no bubble";
    chat.setDesktopReplyPreviewMessage(QStringLiteral("Hello"));
    EXPECT_EQ(nook.transcript()->rowCount(), 1);
    chat.setDesktopChatTarget(DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(nook.transcript()->rowCount(), 0);
}

// The companion's bubbles live in the chat model: a new one, or another target, reaches the
// transcript at once, read through the shown target.
TEST_F(DesktopChatNook, TheChatsBubblesAndTargetReachTheTranscriptAtOnce)
{
    NookChatParts companionChat(clock);
    companionChat.chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QStringLiteral("hello"));
    EXPECT_EQ(companionChat.nook.transcript()->rowCount(), 1);
    EXPECT_EQ(companionChat.nook.title(), QStringLiteral("Sample Companion"));
    companionChat.chat.setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("friend-1")));
    EXPECT_EQ(companionChat.nook.transcript()->rowCount(), 0);
}

TEST_F(DesktopChatNook, TheTitleChipListsAndPicksThroughTheShownTarget)
{
    target.update([](ScriptedShownTarget& n) {
        n.choices.append({QStringLiteral("friend:f-1"), QStringLiteral("Ada")});
    });
    const QVariantList choices = nook.targetChoices();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[1].toMap().value(QStringLiteral("id")), QVariant(QStringLiteral("friend:f-1")));
    EXPECT_EQ(choices[1].toMap().value(QStringLiteral("title")), QVariant(QStringLiteral("Ada")));
    nook.chooseTarget(QStringLiteral("friend:f-1"));
    EXPECT_EQ(target.chosen, QStringList{QStringLiteral("friend:f-1")});
}

TEST_F(DesktopChatNook, CloseEndsTheChat)
{
    nook.close();
    EXPECT_FALSE(chat.desktopChatExpanded());
    EXPECT_FALSE(nook.shown());
}

TEST_F(DesktopChatNook, CameraChromeHidesTheNook)
{
    EXPECT_TRUE(nook.shown());
    nook.setCameraChromeSuppressed(true);
    EXPECT_FALSE(nook.shown());
}

TEST_F(DesktopChatNook, LeavingTheStageDropsLiveDrags)
{
    nook.chatDragChanged(30, 40);
    nook.heightDragChanged(-60);
    nook.updateDesktopChatHover(true);
    nook.stageDisappeared();
    EXPECT_EQ(nook.chatDragTranslation(), QSizeF(0, 0));
    EXPECT_DOUBLE_EQ(nook.nookHeightDragTranslation(), 0);
    EXPECT_FALSE(nook.hoverActive());
    EXPECT_EQ(chat.desktopChatOffset(), QSizeF(0, 0));
}

} // namespace
} // namespace plumora::testing
