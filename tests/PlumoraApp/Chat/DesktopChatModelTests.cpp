#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/DesktopChatModelRelays.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

CompanionPack chatPack(const QString& id, const QString& displayName)
{
    const Json manifest = {
        {"id", id.toStdString()},
        {"displayName", displayName.toStdString()},
        {"version", "1.0"},
        {"placements", Json::array({"desktop"})},
        {"previewSymbolName", "sparkles"},
        {"accessorySlots", Json::array()},
        {"personality", {{"tone", "calm"}, {"greetings", Json::array()}, {"jokes", Json::array()}}},
        {"behaviors", {{"idle", Json::array()}, {"petting", Json::array()}, {"proactive", Json::array()}}}};
    return CompanionPack(CompanionPackManifest::decode(manifest), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/nonexistent/") + id));
}

class SelectedPack : public DesktopChatCompanionSource
{
public:
    const CompanionPack* selectedPack() const override { return pack ? &*pack : nullptr; }
    std::optional<CompanionPack> pack;
};

class RecordingChatNeighbours : public DesktopChatNotchSpeaker,
                                public DesktopChatConversationBeat,
                                public DesktopChatTurnTools,
                                public DesktopChatSpeechCapture
{
public:
    QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t generation,
                                              std::optional<QString> packID, bool) override
    {
        // What the notch speech does: only the current request speaks.
        if (chat && generation == chat->notchSpeechGeneration())
            spoken.append(phrase + QLatin1Char('@') + packID.value_or(QStringLiteral("none")));
        co_return;
    }
    bool notchPhraseWithheld() const override { return nookShown; }
    void endChatConversationBeat() override { ++beatStops; }
    void clearDesktopChatToolActivity() override { ++toolActivityClears; }
    bool desktopIsListening() const override { return listening; }
    void disableContinuousSpeechListening() override { calls.append(QStringLiteral("disableContinuous")); }
    QCoro::Task<> stopCaptureIntoChatField() override
    {
        calls.append(QStringLiteral("stopCapture"));
        co_return;
    }

    bool listening = false;
    // The companion's room is drawn under the notch.
    bool nookShown = false;
    QStringList calls;

    DesktopChatModel* chat = nullptr;
    QStringList spoken;
    int beatStops = 0;
    int toolActivityClears = 0;
};

class DesktopChat : public VirtualClockTest
{
protected:
    void SetUp() override { neighbours.chat = &chat; }
    QStringList texts() const
    {
        QStringList result;
        for (const DesktopChatBubble& bubble : chat.desktopChatBubbles())
            result.append(bubble.text);
        return result;
    }
    void fill(int count, DesktopChatBubble::Role role = DesktopChatBubble::Role::user)
    {
        std::vector<DesktopChatBubble> bubbles;
        for (int i = 0; i < count; ++i)
            bubbles.push_back(
                {QUuid::createUuid(), role, QString::number(i), clock.now(), DesktopChatBubble::Kind::plain});
        chat.setDesktopChatBubbles(std::move(bubbles));
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionIdentityStore identity{*defaults};
    UserStateModel users{{.clock = clock, .defaults = *defaults, .initialStateUserKey = std::nullopt}};
    SelectedPack companion;
    RecordingChatNeighbours neighbours;
    DesktopChatModel chat{{.clock = clock,
                           .defaults = *defaults,
                           .companion = companion,
                           .notch = neighbours,
                           .beat = neighbours,
                           .tools = neighbours,
                           .capture = neighbours,
                           .identity = &identity,
                           .users = &users}};
};

TEST_F(DesktopChat, AppendsTrimmedTextAndIgnoresBlankText)
{
    QSignalSpy changed(&chat, &DesktopChatModel::desktopChatBubblesChanged);
    chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QStringLiteral("  \n "));
    chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QString());
    EXPECT_EQ(changed.count(), 0);

    chat.appendDesktopChatBubble(DesktopChatBubble::Role::companion, QStringLiteral("  hi there\n"));
    ASSERT_EQ(chat.bubbleCount(), 1);
    const DesktopChatBubble& bubble = chat.desktopChatBubbles().front();
    EXPECT_EQ(bubble.text, QStringLiteral("hi there"));
    EXPECT_EQ(bubble.role, DesktopChatBubble::Role::companion);
    EXPECT_EQ(bubble.kind, DesktopChatBubble::Kind::plain);
    EXPECT_EQ(bubble.createdAt, clock.now());
}

TEST_F(DesktopChat, KeepsTheNewestTwelveAfterAnAppend)
{
    fill(12);
    chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QStringLiteral("thirteenth"));
    EXPECT_EQ(chat.bubbleCount(), 12);
    EXPECT_EQ(texts().front(), QStringLiteral("1"));
    EXPECT_EQ(texts().back(), QStringLiteral("thirteenth"));

    fill(20);
    chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, QStringLiteral("new"));
    EXPECT_EQ(chat.bubbleCount(), 12);
    EXPECT_EQ(texts().front(), QStringLiteral("9"));
}

struct ArchiveCase
{
    const char* name;
    std::optional<DesktopChatBubble::Role> lastRole;
    QString lastText;
    std::optional<QString> preview;
    bool archiving;
    int bubblesAfter;
};

class ReplyPreviewArchive : public DesktopChat, public ::testing::WithParamInterface<ArchiveCase>
{
};

TEST_P(ReplyPreviewArchive, ArchivesTheReplyUnlessTheTranscriptAlreadyEndsWithIt)
{
    const ArchiveCase& row = GetParam();
    if (row.lastRole)
        chat.setDesktopChatBubbles({{QUuid::createUuid(), *row.lastRole, row.lastText, clock.now(), {}}});
    chat.setDesktopReplyPreviewMessage(row.preview);
    chat.clearDesktopReplyPreview(row.archiving);
    EXPECT_FALSE(chat.desktopReplyPreviewMessage().has_value());
    EXPECT_EQ(chat.bubbleCount(), row.bubblesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyPreviewArchive,
    ::testing::Values(
        ArchiveCase{"sameCompanionLineWithTrailingNewline", DesktopChatBubble::Role::companion,
                    QStringLiteral("See you soon\n"), QStringLiteral("See you soon"), true, 1},
        ArchiveCase{"sameTextFromTheUserIsArchived", DesktopChatBubble::Role::user,
                    QStringLiteral("See you soon"), QStringLiteral("See you soon"), true, 2},
        ArchiveCase{"withoutArchivingTheTextIsDropped", std::nullopt, {}, QStringLiteral("Bye"), false, 0},
        ArchiveCase{"blankPreviewIsNotArchived", std::nullopt, {}, QStringLiteral("   "), true, 0},
        ArchiveCase{"noPreviewAddsNothing", std::nullopt, {}, std::nullopt, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopChat, ClearingThePreviewCancelsItsPendingArchive)
{
    bool archived = false;
    chat.setDesktopReplyPreviewArchiveTask(
        startTask(clock, nullptr, QStringLiteral("archive"), [&](TaskContext context) -> QCoro::Task<> {
            co_await context.sleep(seconds(5));
            archived = true;
        }));
    chat.clearDesktopReplyPreview(true);
    advanceSeconds(6);
    EXPECT_FALSE(archived);
}

TEST_F(DesktopChat, InvalidatingTheConversationEndsTheReplyAndItsMarks)
{
    bool replied = false;
    chat.setActiveConversation(startTask(clock, nullptr, QStringLiteral("reply"),
                                         [&](TaskContext context) -> QCoro::Task<> {
                                             co_await context.sleep(seconds(1));
                                             replied = true;
                                         }),
                               QUuid::createUuid());
    chat.setDesktopConversationPending(true);
    chat.setDesktopChatComposerVoiceOrigin(true);

    chat.invalidateActiveConversation();
    advanceSeconds(2);

    EXPECT_FALSE(replied);
    EXPECT_FALSE(chat.activeConversationRequestID().has_value());
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_FALSE(chat.desktopChatComposerVoiceOrigin());
    EXPECT_EQ(neighbours.toolActivityClears, 1);
    EXPECT_EQ(neighbours.beatStops, 1);
}

TEST_F(DesktopChat, OnlyTheLastNotchPhraseOfATurnIsSpoken)
{
    companion.pack = chatPack(QStringLiteral("doru"), QStringLiteral("Doru"));
    chat.queueNotchPhraseIfAvailable(QStringLiteral("first"));
    chat.queueNotchPhraseIfAvailable(QStringLiteral("  second \n"));
    advanceSeconds(0);
    EXPECT_EQ(neighbours.spoken, QStringList{QStringLiteral("second@doru")});
}

TEST_F(DesktopChat, NoNotchPhraseForBlankText)
{
    chat.queueNotchPhraseIfAvailable(std::nullopt);
    chat.queueNotchPhraseIfAvailable(QStringLiteral("  "));
    EXPECT_EQ(chat.notchSpeechGeneration(), 0u);
    advanceSeconds(0);
    EXPECT_TRUE(neighbours.spoken.isEmpty());
}

TEST_F(DesktopChat, NoNotchPhraseWhileTheCompanionsRoomIsDrawn)
{
    companion.pack = chatPack(QStringLiteral("doru"), QStringLiteral("Doru"));
    neighbours.nookShown = true;
    chat.queueNotchPhraseIfAvailable(QStringLiteral("hello"));
    EXPECT_EQ(chat.notchSpeechGeneration(), 0u) << "a phrase held back takes no generation";
    advanceSeconds(0);
    EXPECT_TRUE(neighbours.spoken.isEmpty());

    neighbours.nookShown = false;
    chat.queueNotchPhraseIfAvailable(QStringLiteral("hello"));
    advanceSeconds(0);
    EXPECT_EQ(neighbours.spoken, QStringList{QStringLiteral("hello@doru")});
}

TEST_F(DesktopChat, CollapsingTheComposerEndsItsVoiceInput)
{
    // Expanding, or collapsing what is collapsed, does nothing more.
    chat.setDesktopChatExpanded(false);
    chat.setDesktopChatExpanded(true);
    EXPECT_TRUE(neighbours.calls.isEmpty());

    chat.setDesktopChatComposerVoiceOrigin(true);
    chat.setDesktopChatExpanded(false);
    EXPECT_FALSE(chat.desktopChatComposerVoiceOrigin());
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("disableContinuous")});

    neighbours.calls.clear();
    neighbours.listening = true;
    chat.setDesktopChatExpanded(true);
    chat.setDesktopChatExpanded(false);
    EXPECT_EQ(neighbours.calls,
              (QStringList{QStringLiteral("disableContinuous"), QStringLiteral("stopCapture")}));
}

// The model holds its neighbours through relays from its construction on: before they join and
// after they leave, a collapse or an ended conversation stops nothing and asks nothing.
TEST_F(DesktopChat, TheNeighboursAnswerOnlyWhileTheyAreJoined)
{
    DesktopChatModelNeighbours relays;
    DesktopChatModel relayed{{.clock = clock,
                              .defaults = *defaults,
                              .companion = companion,
                              .notch = relays.notch,
                              .beat = relays.beat,
                              .tools = relays.tools,
                              .capture = relays.capture}};
    const auto collapseAndEnd = [&relayed] {
        relayed.setDesktopChatExpanded(true);
        relayed.setDesktopChatExpanded(false);
        relayed.invalidateActiveConversation();
    };
    neighbours.listening = true;

    collapseAndEnd();
    EXPECT_TRUE(neighbours.calls.isEmpty());
    {
        const DesktopChatNotchSpeakerRelay::Joined notch(relays.notch, neighbours);
        const DesktopChatConversationBeatRelay::Joined beat(relays.beat, neighbours);
        const DesktopChatTurnToolsRelay::Joined tools(relays.tools, neighbours);
        const DesktopChatSpeechCaptureRelay::Joined capture(relays.capture, neighbours);
        collapseAndEnd();
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(neighbours.calls,
                  (QStringList{QStringLiteral("disableContinuous"), QStringLiteral("stopCapture")}));
        EXPECT_EQ(neighbours.beatStops, 1);
        EXPECT_EQ(neighbours.toolActivityClears, 1);
    }
    neighbours.calls.clear();
    collapseAndEnd();
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(neighbours.calls.isEmpty());
    EXPECT_EQ(neighbours.beatStops, 1);
}

TEST_F(DesktopChat, TheCompanionsNameIsTheUsersNameForItThenThePacksName)
{
    EXPECT_EQ(chat.companionName(), QStringLiteral("Sample Companion"));
    companion.pack = chatPack(QStringLiteral("doru"), QStringLiteral("Doru"));
    identity.setCustomCompanionName(QStringLiteral("Biscuit"), QStringLiteral("user-1"),
                                    QStringLiteral("doru"));

    // A guest does not see a signed-in user's name for the companion.
    EXPECT_EQ(chat.companionName(), QStringLiteral("Doru"));
    users.setStateUserKey(QStringLiteral("user-1"));
    EXPECT_EQ(chat.companionName(), QStringLiteral("Biscuit"));
    users.setStateUserKey(QStringLiteral("user-2"));
    EXPECT_EQ(chat.companionName(), QStringLiteral("Doru"));
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

struct ChatLayoutCase
{
    const char* name;
    Json offsetX;
    Json nookHeight;
    double restoredOffsetX;
    std::optional<double> restoredNookHeight;
};

class DesktopChatLayoutRestore : public VirtualClockTest, public ::testing::WithParamInterface<ChatLayoutCase>
{
};

TEST_P(DesktopChatLayoutRestore, TakesOnlyUsableStoredValues)
{
    auto defaults = UserDefaults::inMemory();
    if (!GetParam().offsetX.is_null())
        defaults->setJson(QStringLiteral("plumora.desktopChatOffsetX"), GetParam().offsetX);
    if (!GetParam().nookHeight.is_null())
        defaults->setJson(QStringLiteral("plumora.desktopChatPreferredNookHeight"), GetParam().nookHeight);
    SelectedPack companion;
    RecordingChatNeighbours neighbours;
    DesktopChatModel chat({.clock = clock,
                           .defaults = *defaults,
                           .companion = companion,
                           .notch = neighbours,
                           .beat = neighbours,
                           .tools = neighbours,
                           .capture = neighbours});
    EXPECT_EQ(chat.desktopChatOffset().width(), GetParam().restoredOffsetX);
    EXPECT_EQ(chat.desktopChatOffset().height(), 0);
    EXPECT_EQ(chat.desktopChatPreferredNookHeight(), GetParam().restoredNookHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopChatLayoutRestore,
                         ::testing::Values(ChatLayoutCase{"nothingStored", nullptr, nullptr, 0, std::nullopt},
                                           ChatLayoutCase{"storedValues", -42.5, 240, -42.5, 240.0},
                                           ChatLayoutCase{"textIsNoOffset", "left", 0, 0, std::nullopt},
                                           ChatLayoutCase{"negativeHeightIsIgnored", 3, -10, 3,
                                                          std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopChat, TheOffsetIsStoredOnEveryCallButPublishedOnlyWhenItMoves)
{
    QSignalSpy moved(&chat, &DesktopChatModel::desktopChatOffsetChanged);
    chat.setDesktopChatOffset(QSizeF(12, -4));
    defaults->remove(QStringLiteral("plumora.desktopChatOffsetX"));
    chat.setDesktopChatOffset(QSizeF(12, -4));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.desktopChatOffsetX")), 12.0);
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.desktopChatOffsetY")), -4.0);
}

} // namespace
} // namespace plumora::testing
