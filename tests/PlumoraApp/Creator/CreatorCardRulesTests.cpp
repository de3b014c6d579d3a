// The creator cards' rules without a window: delay rounding and labels, percentages, the
// effective pick of a picker whose list changes, and the message draft.
#include "PlumoraApp/Menu/Pages/Creator/CreatorCardTexts.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorChoicePick.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorMobilityCardModel.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorTabCards.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumora::testing {
namespace {

TEST(CreatorCardTexts, TheDelayRoundsHalvesAwayFromZeroAndReadsOffBelowOneSecond)
{
    struct Case
    {
        double set;
        double stored;
        const char* label;
    };
    for (const Case& each :
         {Case{3.4, 3, "3s"}, Case{3.5, 4, "4s"}, Case{2.5, 3, "3s"}, Case{0.4, 0, nullptr},
          Case{0.5, 1, "1s"}, Case{0, 0, nullptr}, Case{10, 10, "10s"},
          Case{std::numeric_limits<double>::quiet_NaN(), 0, nullptr}}) {
        SCOPED_TRACE(each.set);
        EXPECT_EQ(CreatorCardTexts::roundedDelay(each.set), each.stored);
        EXPECT_EQ(CreatorCardTexts::delayLabel(each.set),
                  each.label ? QString::fromLatin1(each.label) : QStringLiteral("Off — fires instantly"));
    }
}

TEST(CreatorCardTexts, SharesOfTheScreenReadAsWholePercentages)
{
    struct Case
    {
        double share;
        const char* across;
        const char* acrossSpoken;
        const char* distance;
    };
    for (const Case& each :
         {Case{0.125, "13% across", "13 percent across the screen", "13% of the screen"},
          Case{0.333, "33% across", "33 percent across the screen", "33% of the screen"},
          Case{0.996, "100% across", "100 percent across the screen", "100% of the screen"},
          Case{0.5, "50% across", "50 percent across the screen", "50% of the screen"},
          Case{0.05, "5% across", "5 percent across the screen", "5% of the screen"}}) {
        SCOPED_TRACE(each.share);
        EXPECT_EQ(CreatorCardTexts::destinationText(each.share), QString::fromLatin1(each.across));
        EXPECT_EQ(CreatorCardTexts::destinationAccessibilityValue(each.share),
                  QString::fromLatin1(each.acrossSpoken));
        EXPECT_EQ(CreatorCardTexts::distanceText(each.share), QString::fromLatin1(each.distance));
    }
    EXPECT_EQ(CreatorCardTexts::distanceAccessibilityValue(0.3), QStringLiteral("30 percent of the screen"));
}

TEST(CreatorChoicePick, TheRawPickSurvivesAListThatLosesItAndIsEffectiveAgainWhenItReturns)
{
    const QList<CreatorChoiceRow> both{{"wave", "Wave"}, {"hop", "Hop"}};
    CreatorChoicePick pick;
    EXPECT_EQ(pick.effective(), QString()) << "nothing listed, nothing picked";
    EXPECT_EQ(pick.effectiveIndex(), -1);

    pick.setChoices(both);
    EXPECT_EQ(pick.effective(), QStringLiteral("wave")) << "the first entry until the user picks";
    pick.pick(1);
    EXPECT_EQ(pick.effective(), QStringLiteral("hop"));

    pick.setChoices({{"wave", "Wave"}, {"spin", "Spin"}});
    EXPECT_EQ(pick.effective(), QStringLiteral("wave"));
    EXPECT_EQ(pick.selected(), QStringLiteral("hop")) << "the raw pick is never rewritten";

    pick.setChoices(both);
    EXPECT_EQ(pick.effective(), QStringLiteral("hop"));
    EXPECT_EQ(pick.effectiveIndex(), 1);
    pick.pick(7);
    EXPECT_EQ(pick.selected(), QStringLiteral("hop")) << "a row that is not there picks nothing";
    EXPECT_EQ(pick.titles(), (QStringList{"Wave", "Hop"}));
}

TEST(CreatorMobilityCard, ANewCardWalksHalfwayAndOffersOnlyTheGroundGaits)
{
    CreatorMobilityCardModel card;
    EXPECT_EQ(card.gait(), QStringLiteral("walk"));
    EXPECT_EQ(card.destinationText(), QStringLiteral("50% across"));
    QStringList titles;
    for (const CreatorChoiceRow& row : card.gaits())
        titles << row.title;
    EXPECT_EQ(titles, (QStringList{"Walk", "Trot", "Run"}));
    card.setGait(QStringLiteral("leap"));
    EXPECT_EQ(card.gait(), QStringLiteral("walk")) << "jumps have tiles of their own";
    card.setDestination(0.333);
    EXPECT_EQ(card.destinationAccessibilityValue(), QStringLiteral("33 percent across the screen"));
}

TEST(CreatorMessageCard, ABlankDraftCannotBeSaidAndTheDraftStaysAsTyped)
{
    CreatorMessageCardModel card;
    EXPECT_FALSE(card.canSay());
    EXPECT_EQ(card.sayCaption(), QStringLiteral("Type a line first"));
    card.setDraft(QStringLiteral("  \n\t "));
    EXPECT_FALSE(card.canSay());
    card.setDraft(QStringLiteral("  hello\nthere \n"));
    EXPECT_TRUE(card.canSay());
    EXPECT_EQ(card.sayCaption(), QStringLiteral("Bubble + voice"));
    EXPECT_EQ(CreatorCardTexts::trimmedLine(card.draft()), QStringLiteral("hello\nthere"));
    EXPECT_EQ(card.draft(), QStringLiteral("  hello\nthere \n"));
    EXPECT_EQ(CreatorMessageCardModel::placeholder(QStringLiteral("Pebble")),
              QStringLiteral("What should Pebble say?"));
}

TEST(CreatorTabCards, SevenCardsInOrderWithTheirTextsAsWritten)
{
    const QList<CreatorTabCard> cards = creatorTabCards();
    QStringList keys;
    for (const CreatorTabCard& card : cards)
        keys << card.key;
    EXPECT_EQ(keys,
              (QStringList{"delay", "animations", "events", "activities", "mobility", "message", "queue"}));
    EXPECT_EQ(cards.at(3).caption, QStringLiteral("Plays phase 1 into the phase 2 loop with its variations, "
                                                  "forever — press Stop to wind down through phase 3."));
    EXPECT_TRUE(cards.at(6).caption.contains(QStringLiteral("~10s before exiting")));
    EXPECT_EQ(cards.at(4).title, QStringLiteral("Send It Somewhere"));
}

} // namespace
} // namespace plumora::testing
