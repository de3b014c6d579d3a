// The friends card's view rules: the add panel's modes, the unread badge, the gift tile, streak
// tiers, the avatar letter, the emoji ring's track ink, the composer's length line, and the
// transcript's rows.
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsTranscriptListModel.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "TestSupport/QtPrinters.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

PlumoraMenuFriend row(PlumoraMenuFriendAvailability availability,
                      std::optional<PlumoraMenuFriendDirection> direction = std::nullopt)
{
    return PlumoraMenuFriend{.id = QStringLiteral("maren#1001"),
                             .displayName = QStringLiteral("Maren"),
                             .userID = QStringLiteral("maren#1001"),
                             .availability = availability,
                             .direction = direction};
}

TEST(FriendsAddPanelModes, WithoutAMatchTheHintShowsAndTheSendButtonIsLive)
{
    const FriendsAddPanelLook look = friendsAddPanelLook(std::nullopt, false, std::nullopt);
    EXPECT_EQ(look.mode, FriendsAddPanelMode::noMatch);
    EXPECT_EQ(look.buttonSymbol, "paperplane.fill");
    EXPECT_EQ(look.buttonAccessibilityLabel, "Send friend request");
    EXPECT_TRUE(look.buttonEnabled);
    EXPECT_EQ(look.rimOpacity, 0);
    EXPECT_FALSE(look.lineIsError);
    EXPECT_EQ(look.lineText, "Your friend can find their Fablewisp ID in Settings > User.");
}

TEST(FriendsAddPanelModes, ALastErrorTakesTheHintsPlaceOnlyWithoutAMatch)
{
    const FriendsAddPanelLook error =
        friendsAddPanelLook(std::nullopt, false, PlumoraFriendRequestError::malformedID);
    EXPECT_TRUE(error.lineIsError);
    EXPECT_EQ(error.lineSymbol, "exclamationmark.triangle");
    EXPECT_EQ(error.lineText, "That doesn't look like a Fablewisp ID");
    EXPECT_EQ(error.lineColour, "destructiveTint");

    const FriendsAddPanelLook matched =
        friendsAddPanelLook(row(PlumoraMenuFriendAvailability::pending, PlumoraMenuFriendDirection::outbound),
                            false, PlumoraFriendRequestError::alreadyPending);
    EXPECT_FALSE(matched.lineIsError);
    EXPECT_EQ(matched.lineText, "Request to " + PlumoraPeerText::shown(u"Maren") + " is already pending");
}

TEST(FriendsAddPanelModes, AnAcceptedFriendIsOfferedForRemovalInRed)
{
    const FriendsAddPanelLook look =
        friendsAddPanelLook(row(PlumoraMenuFriendAvailability::offline), false, {});
    EXPECT_EQ(look.mode, FriendsAddPanelMode::existingFriend);
    EXPECT_EQ(look.rimColour, "destructiveTint");
    EXPECT_DOUBLE_EQ(look.rimOpacity, 0.35);
    EXPECT_EQ(look.buttonSymbol, "person.badge.minus");
    EXPECT_EQ(look.buttonAccessibilityLabel, "Remove friend");
    EXPECT_TRUE(look.buttonEnabled);
    EXPECT_EQ(look.lineSymbol, "exclamationmark.circle");
    EXPECT_EQ(look.lineText, PlumoraPeerText::shown(u"Maren") + " is already your friend");
}

TEST(FriendsAddPanelModes, APendingMatchDisablesTheButtonEitherWay)
{
    for (const auto direction : {PlumoraMenuFriendDirection::inbound, PlumoraMenuFriendDirection::outbound}) {
        const FriendsAddPanelLook look =
            friendsAddPanelLook(row(PlumoraMenuFriendAvailability::pending, direction), false, {});
        EXPECT_EQ(look.mode, FriendsAddPanelMode::pendingMatch);
        EXPECT_EQ(look.buttonSymbol, "clock.arrow.circlepath");
        EXPECT_EQ(look.buttonColour, "warmTint");
        EXPECT_FALSE(look.buttonEnabled);
        EXPECT_DOUBLE_EQ(look.buttonFillOpacity, 0.45);
        EXPECT_DOUBLE_EQ(look.buttonRimOpacity, 0.22);
        EXPECT_DOUBLE_EQ(look.rimOpacity, 0.28);
        EXPECT_EQ(look.lineSymbol, "clock");
    }
}

TEST(FriendsAddPanelModes, ASendInFlightDimsAndDisablesTheButton)
{
    const FriendsAddPanelLook look = friendsAddPanelLook(std::nullopt, true, std::nullopt);
    EXPECT_FALSE(look.buttonEnabled);
    EXPECT_DOUBLE_EQ(look.buttonFillOpacity, 0.45);
    EXPECT_DOUBLE_EQ(look.buttonRimOpacity, 0.22);
}

TEST(FriendRowStatusLine, FollowsTheRequestsDirectionAndElsePresence)
{
    EXPECT_EQ(friendStatusLineKind(
                  row(PlumoraMenuFriendAvailability::pending, PlumoraMenuFriendDirection::outbound)),
              FriendStatusLineKind::requestSent);
    EXPECT_EQ(friendStatusLineKind(
                  row(PlumoraMenuFriendAvailability::pending, PlumoraMenuFriendDirection::inbound)),
              FriendStatusLineKind::wantsToBeFriends);
    // A pending row without a direction shows presence and only Cancel.
    const PlumoraMenuFriend undirected = row(PlumoraMenuFriendAvailability::pending);
    EXPECT_EQ(friendStatusLineKind(undirected), FriendStatusLineKind::presence);
    EXPECT_FALSE(showsAcceptAction(undirected));
    EXPECT_EQ(withdrawActionTitle(undirected), "Cancel");
    const PlumoraMenuFriend inbound =
        row(PlumoraMenuFriendAvailability::pending, PlumoraMenuFriendDirection::inbound);
    EXPECT_TRUE(showsAcceptAction(inbound));
    EXPECT_EQ(withdrawActionTitle(inbound), "Decline");
}

TEST(FriendUnreadBadge, CountsUpToNineThenNinePlusWithPadding)
{
    struct Case
    {
        qint64 count;
        const char* text;
        double padding;
        const char* value;
    };
    for (const Case& c : {Case{0, "", 0, "No unread messages"}, Case{1, "1", 0, "1 unread message"},
                          Case{9, "9", 0, "9 unread messages"}, Case{10, "9+", 4, "10 unread messages"}}) {
        EXPECT_EQ(friendUnreadBadgeText(c.count), c.text) << c.count;
        EXPECT_EQ(friendUnreadBadgeSidePadding(c.count), c.padding) << c.count;
        EXPECT_EQ(friendUnreadAccessibilityValue(c.count), c.value) << c.count;
    }
}

TEST(FriendGiftTile, InFlightWinsOverACooldown)
{
    struct Case
    {
        bool inFlight;
        double remaining;
        FriendGiftTileState state;
        const char* label;
        const char* value;
    };
    for (const Case& c :
         {Case{false, 0, FriendGiftTileState::available, "Send gift to Maren", "Available"},
          Case{true, 0, FriendGiftTileState::inFlight, "Sending gift to Maren", "In progress"},
          Case{true, 90, FriendGiftTileState::inFlight, "Sending gift to Maren", "In progress"},
          Case{false, 90, FriendGiftTileState::coolingDown, "Gift to Maren available in 1m 30s",
               "Available in 1m 30s"}}) {
        const FriendGiftTileState state = friendGiftTileState(c.inFlight, c.remaining);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(friendGiftAccessibilityLabel(state, QStringLiteral("Maren"), QStringLiteral("1m 30s")),
                  c.label);
        EXPECT_EQ(friendGiftAccessibilityValue(state, QStringLiteral("1m 30s")), c.value);
    }
}

TEST(FriendStreakPill, TiersAtZeroOneThreeAndSeven)
{
    EXPECT_EQ(friendStreakTier(0), FriendStreakTier::none);
    EXPECT_EQ(friendStreakTier(1), FriendStreakTier::neutral);
    EXPECT_EQ(friendStreakTier(2), FriendStreakTier::neutral);
    EXPECT_EQ(friendStreakTier(3), FriendStreakTier::active);
    EXPECT_EQ(friendStreakTier(6), FriendStreakTier::active);
    EXPECT_EQ(friendStreakTier(7), FriendStreakTier::warm);
}

TEST(FriendAvatarLetter, TakesTheFirstCharacterWholeAndUpperCased)
{
    EXPECT_EQ(friendAvatarLetter(QStringLiteral("maren")), "M");
    EXPECT_EQ(friendAvatarLetter(QString()), "");
    // An emoji with a skin tone is one character.
    EXPECT_EQ(friendAvatarLetter(QStringLiteral("👋🏽 hi")), QStringLiteral("👋🏽"));
    // A letter that upper-cases to two keeps both.
    EXPECT_EQ(friendAvatarLetter(QStringLiteral("ßtefan")), "SS");
    // Upper-casing ignores the user's language: no dotted capital I.
    EXPECT_EQ(friendAvatarLetter(QStringLiteral("ilse")), "I");
}

TEST(FriendEmojiTrackInk, RunsFromDarkBlueGreyToNearWhite)
{
    const QColor shallow = friendEmojiTrackInk(0);
    EXPECT_NEAR(shallow.redF(), 0.1, 1e-3);
    EXPECT_NEAR(shallow.greenF(), 0.14, 1e-3);
    EXPECT_NEAR(shallow.blueF(), 0.2, 1e-3);
    EXPECT_NEAR(shallow.alphaF(), 0.22, 1e-3);
    const QColor deep = friendEmojiTrackInk(1);
    EXPECT_NEAR(deep.redF(), 0.9, 1e-3);
    EXPECT_NEAR(deep.greenF(), 0.94, 1e-3);
    EXPECT_NEAR(deep.blueF(), 0.99, 1e-3);
    EXPECT_NEAR(deep.alphaF(), 0.20, 1e-3);
    // Depths outside 0...1 are held to it.
    EXPECT_EQ(friendEmojiTrackInk(3), deep);
}

TEST(FriendsDeveloperRows, OnlyAnAcceptedTestFriendGetsTheReceiveButtonsAndOnlyWithTheDeveloperTab)
{
    const QString injected = QStringLiteral("dev.injected#0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    struct Row
    {
        const char* name;
        QString id;
        std::optional<PlumoraMenuFriendDirection> direction;
        bool devTab;
        bool shown;
    };
    const Row rows[] = {
        {"a test friend with the developer tab", injected, std::nullopt, true, true},
        {"a test friend without it", injected, std::nullopt, false, false},
        {"a real friend", QStringLiteral("maren#1001"), std::nullopt, true, false},
        {"the prefix inside the ID", QStringLiteral("x.dev.injected#1"), std::nullopt, true, false},
        {"a pending request under the prefix", injected, PlumoraMenuFriendDirection::outbound, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlumoraMenuFriend friendRow{
            .id = row.id, .displayName = QStringLiteral("Test Friend"), .userID = row.id};
        friendRow.direction = row.direction;
        EXPECT_EQ(showsDeveloperReceiveActions(friendRow, row.devTab), row.shown);
    }
}

TEST(FriendsCardScroll, APartIsShownByTheLeastMoveAndNeverPastEitherEnd)
{
    // A 400-point view over a 1,000-point card; the margin is 16.
    struct Row
    {
        const char* name;
        double offset;
        double top;
        double bottom;
        double expected;
    };
    const Row rows[] = {
        {"already in view: no move", 100, 200, 300, 100},
        {"below: its bottom comes up to the margin", 0, 700, 800, 416},
        {"above: its top comes down to the margin", 500, 300, 350, 284},
        {"taller than the view: its top shows", 0, 300, 900, 284},
        {"at the card's end: held at the last offset", 0, 900, 1000, 600},
        {"at the card's start: held at 0", 300, 5, 40, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(friendsScrollOffsetShowing(row.offset, 400, 1000, row.top, row.bottom),
                         row.expected);
    }
    EXPECT_DOUBLE_EQ(friendsScrollOffsetShowing(0, 400, 300, 250, 290), 0)
        << "a card that fits never scrolls";
}

using Sender = PlumoraMenuDirectChatMessage::Sender;

PlumoraMenuDirectChatMessage chatLine(Sender sender, const QString& body)
{
    return PlumoraMenuDirectChatMessage{.id = QUuid::createUuid(),
                                        .payload = PlumoraMenuDirectChatPayload::fromBody(body),
                                        .sentAt = QDateTime::fromSecsSinceEpoch(1'800'000'000),
                                        .sender = sender};
}

TEST(FriendsTranscriptRows, NewestFirstOnlyTheUsersOwnOnTheRightAndEveryBodyShownAsPeerText)
{
    FriendsTranscriptListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString tooLong = QString(PlumoraV1FriendsContract::messageMaximumLength + 500, u'x');
    model.setMessages({chatLine(Sender::currentUser, QStringLiteral("hi")),
                       chatLine(Sender::friendUser, QStringLiteral("\u202Eevil")),
                       chatLine(Sender::system, QStringLiteral("<b>x</b>")),
                       chatLine(Sender::friendUser, tooLong)});
    ASSERT_EQ(model.rowCount(), 4);
    const auto body = [&](int row) {
        return model.data(model.index(row), FriendsTranscriptListModel::BodyRole);
    };
    const auto own = [&](int row) {
        return model.data(model.index(row), FriendsTranscriptListModel::FromCurrentUserRole).toBool();
    };
    EXPECT_EQ(body(0).toString(),
              PlumoraPeerText::shown(tooLong, PlumoraV1FriendsContract::messageMaximumLength));
    EXPECT_EQ(PlumoraV1FriendsContract::messageLength(body(0).toString()),
              PlumoraV1FriendsContract::messageMaximumLength + 3)
        << "cut to the limit, with the ellipsis and the isolate's two ends";
    EXPECT_EQ(body(1).toString(), PlumoraPeerText::shown(QStringLiteral("<b>x</b>")));
    EXPECT_EQ(body(2).toString(), PlumoraPeerText::shown(QStringLiteral("evil")));
    EXPECT_EQ(body(3).toString(), PlumoraPeerText::shown(QStringLiteral("hi")));
    EXPECT_FALSE(own(0));
    EXPECT_FALSE(own(1)) << "a system line sits with the friend's";
    EXPECT_TRUE(own(3));
}

// What one change of the transcript does to the rows, as a view hears it.
class TranscriptRowEvents : public QObject
{
public:
    explicit TranscriptRowEvents(FriendsTranscriptListModel& model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { note("insert", first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { note("remove", first, last); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    note("change", first.row(), last.row());
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { heard << QStringLiteral("reset"); });
        connect(&model, &FriendsTranscriptListModel::countChanged, this,
                [this] { heard << QStringLiteral("count"); });
    }
    QStringList heard;

private:
    void note(const char* what, int first, int last)
    {
        heard << QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
    }
};

TEST(FriendsTranscriptRows, EachChangeMovesOnlyTheRowsItChanges)
{
    const PlumoraMenuDirectChatMessage a = chatLine(Sender::friendUser, QStringLiteral("a"));
    const PlumoraMenuDirectChatMessage b = chatLine(Sender::currentUser, QStringLiteral("b"));
    const PlumoraMenuDirectChatMessage c = chatLine(Sender::friendUser, QStringLiteral("c"));
    PlumoraMenuDirectChatMessage acknowledged = b;
    acknowledged.id = QUuid::createUuid();
    const PlumoraMenuDirectChatMessage other = chatLine(Sender::friendUser, QStringLiteral("elsewhere"));
    struct Case
    {
        const char* name;
        QList<PlumoraMenuDirectChatMessage> after;
        QStringList heard;
    };
    // From a, b, c (rows c, b, a): the newest is row 0.
    const std::vector<Case> cases = {
        {"nothing changed", {a, b, c}, {}},
        {"a message arrives", {a, b, c, other}, {"insert 0-0", "count"}},
        {"the optimistic line is acknowledged", {a, acknowledged, c}, {"change 1-1"}},
        {"a failed line is taken back", {a, c}, {"remove 1-1", "count"}},
        {"an older page comes in", {other, a, b, c}, {"insert 3-3", "count"}},
        {"another chat with fewer lines", {other}, {"remove 0-2", "insert 0-0", "count"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FriendsTranscriptListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setMessages({a, b, c});
        TranscriptRowEvents events(model);
        model.setMessages(row.after);
        EXPECT_EQ(events.heard, row.heard);
        ASSERT_EQ(model.rowCount(), row.after.size());
        for (int i = 0; i < model.rowCount(); ++i)
            EXPECT_EQ(model.data(model.index(i), FriendsTranscriptListModel::MessageIDRole).toString(),
                      row.after[row.after.size() - 1 - i].id.toString(QUuid::WithoutBraces));
    }
}

struct DraftLengthCase
{
    const char* name;
    QString draft;
    FriendDraftLengthLine line;
};

TEST(FriendDraftLength, TheComposerSaysHowLongAMessageMayBeAsTheDraftNearsIt)
{
    const std::vector<DraftLengthCase> cases = {
        {"short", QStringLiteral("hello"), {}},
        {"just under nine tenths", QString(3599, u'a'), {}},
        {"nine tenths", QString(3600, u'a'), {true, QStringLiteral("3,600 of 4,000 characters"), false}},
        {"at the limit", QString(4000, u'a'), {true, QStringLiteral("4,000 of 4,000 characters"), false}},
        {"white space around is not sent",
         QStringLiteral("  ") + QString(4000, u'a') + QStringLiteral("\n"),
         {true, QStringLiteral("4,000 of 4,000 characters"), false}},
        {"one over",
         QString(4001, u'a'),
         {true, QStringLiteral("4,001 of 4,000 characters: too long to send"), true}},
        {"emoji count as one each",
         QStringLiteral("🙂").repeated(4000),
         {true, QStringLiteral("4,000 of 4,000 characters"), false}},
    };
    for (const DraftLengthCase& row : cases) {
        SCOPED_TRACE(row.name);
        const FriendDraftLengthLine line = friendDraftLengthLine(row.draft);
        EXPECT_EQ(line.shown, row.line.shown);
        EXPECT_EQ(line.text, row.line.text);
        EXPECT_EQ(line.over, row.line.over);
    }
}

} // namespace
} // namespace plumora::testing
