#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Availability = PlumoraMenuFriendAvailability;
using Direction = PlumoraMenuFriendDirection;

struct InitialsCase
{
    const char* name;
    QString displayName;
    QString initials;
};

void PrintTo(const InitialsCase& row, std::ostream* out)
{
    *out << row.name;
}

class FriendInitials : public ::testing::TestWithParam<InitialsCase>
{
};

TEST_P(FriendInitials, FirstCharactersOfTheFirstTwoWords)
{
    const PlumoraMenuFriend row{.id = QStringLiteral("f"), .displayName = GetParam().displayName};
    EXPECT_EQ(row.initials(), GetParam().initials);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FriendInitials,
    ::testing::Values(
        InitialsCase{"oneWord", QStringLiteral("Mochi"), QStringLiteral("M")},
        InitialsCase{"lowerCaseWordsAreUpperCased", QStringLiteral("guest friend"), QStringLiteral("GF")},
        InitialsCase{"onlyTwoWordsCount", QStringLiteral("sky blue river"), QStringLiteral("SB")},
        InitialsCase{"underscoreAndHyphenSeparate", QStringLiteral("mary-jane_watson"), QStringLiteral("MJ")},
        InitialsCase{"runsOfSpacesMakeNoWords", QStringLiteral("   x   "), QStringLiteral("X")},
        InitialsCase{"onlySeparatorsFallBackToTheFirstCharacter", QStringLiteral("__"), QStringLiteral("_")},
        InitialsCase{"emptyNameHasNone", QString(), QString()},
        InitialsCase{"tabIsNoSeparator", QStringLiteral("ada\tlovelace"), QStringLiteral("A")},
        InitialsCase{"nonBreakingSpaceIsNoSeparator", QStringLiteral("ada\u00A0lovelace"),
                     QStringLiteral("A")},
        InitialsCase{"accentedLetterUpperCased", QStringLiteral("\u00E9lan vital"),
                     QStringLiteral("\u00C9V")},
        // A decomposed letter is one character: the accent must stay with its letter.
        InitialsCase{"combiningMarkStaysWithItsLetter", QStringLiteral("e\u0301lan"),
                     QStringLiteral("E\u0301")},
        // A flag is two code points and four UTF-16 units; it must not be cut in half.
        InitialsCase{"emojiStaysWhole", QStringLiteral("\U0001F1EB\U0001F1F7 fan"),
                     QStringLiteral("\U0001F1EB\U0001F1F7F")},
        InitialsCase{"upperCasingMayLengthen", QStringLiteral("\u00DFtraum"), QStringLiteral("SS")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FriendPending, OnlyAPendingRowWithADirectionIsInboundOrOutbound)
{
    struct Case
    {
        const char* name;
        Availability availability;
        std::optional<Direction> direction;
        bool inbound;
        bool outbound;
    };
    const Case cases[] = {
        {"pending inbound", Availability::pending, Direction::inbound, true, false},
        {"pending outbound", Availability::pending, Direction::outbound, false, true},
        {"pending without a direction is neither", Availability::pending, std::nullopt, false, false},
        {"an online row left inbound is not pending", Availability::online, Direction::inbound, false, false},
        {"an offline row left outbound is not pending", Availability::offline, Direction::outbound, false,
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PlumoraMenuFriend friendRow{.availability = row.availability, .direction = row.direction};
        EXPECT_EQ(friendRow.isInboundPending(), row.inbound);
        EXPECT_EQ(friendRow.isOutboundPending(), row.outbound);
    }
}

TEST(FriendIdentity, EveryFieldTakesPartInEqualityAndHashing)
{
    const PlumoraMenuFriend base{.id = QStringLiteral("maren.k#8820"),
                                 .displayName = QStringLiteral("Maren"),
                                 .userID = QStringLiteral("maren.k#8820"),
                                 .availability = Availability::online,
                                 .giftStreak = 3};
    PlumoraMenuFriend cooling = base;
    cooling.giftCooldownUntil = QDateTime(QDate(2026, 5, 4), QTime(9, 30), Qt::UTC);
    PlumoraMenuFriend hosted = base;
    hosted.hostedUserUUID = QUuid::createUuid();
    for (const PlumoraMenuFriend& other : {cooling, hosted}) {
        EXPECT_NE(other, base);
        EXPECT_NE(qHash(other), qHash(base));
    }
    EXPECT_EQ(qHash(PlumoraMenuFriend(base)), qHash(base));
}

} // namespace
} // namespace plumora::testing
