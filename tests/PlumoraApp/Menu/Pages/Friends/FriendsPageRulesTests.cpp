// The friends card's view rules: the add panel's modes, the unread badge, the gift tile, streak
// tiers, the avatar letter and the emoji ring's track ink.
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

TEST(FriendsTranscriptRows, OnlyTheUsersOwnMessagesSitOnTheRightAndTheCountMovesOnlyWithTheNumber)
{
    using Sender = PlumoraMenuDirectChatMessage::Sender;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    auto message = [&](Sender sender, const QString& body) {
        return PlumoraMenuDirectChatMessage{.id = QUuid::createUuid(),
                                            .payload = PlumoraMenuDirectChatPayload::fromBody(body),
                                            .sentAt = at,
                                            .sender = sender};
    };
    FriendsTranscriptListModel model;
    int counts = 0;
    QObject::connect(&model, &FriendsTranscriptListModel::countChanged, [&] { ++counts; });
    QList<PlumoraMenuDirectChatMessage> messages{message(Sender::currentUser, QStringLiteral("hi")),
                                                 message(Sender::friendUser, QStringLiteral("hey")),
                                                 message(Sender::system, QStringLiteral("<b>x</b>"))};
    model.setMessages(messages);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.data(model.index(0), FriendsTranscriptListModel::FromCurrentUserRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), FriendsTranscriptListModel::FromCurrentUserRole).toBool());
    EXPECT_FALSE(model.data(model.index(2), FriendsTranscriptListModel::FromCurrentUserRole).toBool());
    EXPECT_EQ(model.data(model.index(2), FriendsTranscriptListModel::BodyRole).toString(), "<b>x</b>");
    EXPECT_EQ(counts, 1);
    // The acknowledged copy replaces the optimistic one: same number, no scroll.
    messages[0].id = QUuid::createUuid();
    model.setMessages(messages);
    EXPECT_EQ(counts, 1);
}

} // namespace
} // namespace plumora::testing
