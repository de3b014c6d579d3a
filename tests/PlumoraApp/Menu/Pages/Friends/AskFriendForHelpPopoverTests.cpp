#include "PlumoraApp/Menu/Pages/Friends/AskFriendForHelpPopoverModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Presence = PlumoraMenuFriendAvailability;

PlumoraMenuFriend row(const char* id, const char* name, Presence availability)
{
    PlumoraMenuFriend friendRow;
    friendRow.id = QString::fromLatin1(id);
    friendRow.displayName = QString::fromLatin1(name);
    friendRow.availability = availability;
    return friendRow;
}

QStringList ids(const QList<PlumoraMenuFriend>& rows)
{
    QStringList list;
    for (const PlumoraMenuFriend& each : rows)
        list.append(each.id);
    return list;
}

TEST(AskFriendForHelpPopover, ListsOnlineFriendsFirstThenByNameWithoutPendingRows)
{
    struct Case
    {
        const char* name;
        QList<PlumoraMenuFriend> roster;
        QStringList expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"only pending", {row("p", "Pia", Presence::pending)}, {}},
        {"online before offline",
         {row("o", "Abe", Presence::offline), row("n", "Zed", Presence::online)},
         {QStringLiteral("n"), QStringLiteral("o")}},
        {"by name, ignoring case",
         {row("b", "bram", Presence::online), row("a", "Ada", Presence::online),
          row("c", "Cleo", Presence::online)},
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"names equal but for case keep the roster's order",
         {row("2", "maren", Presence::offline), row("1", "Maren", Presence::offline),
          row("x", "Pending", Presence::pending)},
         {QStringLiteral("2"), QStringLiteral("1")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(AskFriendForHelpPopoverModel::eligibleFriends(c.roster)), c.expected) << c.name;
}

} // namespace
} // namespace plumora::testing
