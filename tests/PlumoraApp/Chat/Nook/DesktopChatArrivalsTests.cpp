// What a screen reader is told as messages come into the chat: the other side's new finished
// bubbles, never the history a chat opens with or the person's own words.
#include "PlumoraApp/Chat/DesktopChatArrivals.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

DesktopChatBubble arrivalBubble(DesktopChatBubble::Role role, const char* text)
{
    return DesktopChatBubble{.id = QUuid::createUuid(), .role = role, .text = QString::fromUtf8(text)};
}

TEST(DesktopChatArrivals, SaysOnlyWhatTheOtherSideAddsAfterTheFirstLook)
{
    DesktopChatArrivals arrivals;
    const DesktopChatTarget companion = DesktopChatTarget::companion();
    QList<DesktopChatBubble> bubbles{arrivalBubble(DesktopChatBubble::Role::companion, "From before")};
    EXPECT_EQ(arrivals.arrivalsIn(companion, bubbles), QString()) << "the history is said again";

    bubbles.append(arrivalBubble(DesktopChatBubble::Role::user, "Hello"));
    EXPECT_EQ(arrivals.arrivalsIn(companion, bubbles), QString()) << "the person's own message is said";

    bubbles.append(arrivalBubble(DesktopChatBubble::Role::toolNote, "Looked at the screen"));
    bubbles.append(arrivalBubble(DesktopChatBubble::Role::companion, " Hi there! "));
    bubbles.append(arrivalBubble(DesktopChatBubble::Role::status, "Reconnected"));
    EXPECT_EQ(arrivals.arrivalsIn(companion, bubbles), QStringLiteral("Hi there!\nReconnected"));
    EXPECT_EQ(arrivals.arrivalsIn(companion, bubbles), QString()) << "an arrival is said twice";

    // A bubble that leaves and one that stays say nothing; a blank one neither.
    bubbles.removeFirst();
    bubbles.append(arrivalBubble(DesktopChatBubble::Role::companion, "  "));
    EXPECT_EQ(arrivals.arrivalsIn(companion, bubbles), QString());
}

TEST(DesktopChatArrivals, AnotherChatOpensWithItsHistoryUnsaid)
{
    DesktopChatArrivals arrivals;
    const DesktopChatTarget ada = DesktopChatTarget::friendChat(QStringLiteral("ada"));
    QList<DesktopChatBubble> adas{arrivalBubble(DesktopChatBubble::Role::companion, "Hi from Ada")};
    arrivals.arrivalsIn(DesktopChatTarget::companion(), {});
    EXPECT_EQ(arrivals.arrivalsIn(ada, adas), QString());
    adas.append(arrivalBubble(DesktopChatBubble::Role::companion, "Are you there?"));
    EXPECT_EQ(arrivals.arrivalsIn(ada, adas), QStringLiteral("Are you there?"));
}

} // namespace
} // namespace plumora::testing
