#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

namespace Ambient = PlumoraAmbientCommentaryLibrary;
using Category = CompanionContextCategory;

const std::optional<QString> shortCue = QStringLiteral("Tunes");

// How many lines each category's pools hold, with a short cue and without one: a line lost or
// doubled in the data, or a pool handed to the wrong category, changes a count.
struct PoolSize
{
    Category category;
    int presenceWithCue, presenceWithout;
    int wakeWithCue, wakeWithout;
    int excursionWithCue, excursionWithout;
    int momentWithCue, momentWithout;
    int recharge, sit, hop, hold;
};

class AmbientPoolSizes : public ::testing::TestWithParam<PoolSize>
{
};

TEST_P(AmbientPoolSizes, MatchTheAuthoredPools)
{
    const PoolSize& size = GetParam();
    EXPECT_EQ(Ambient::desktopPresenceCandidates(size.category, shortCue, 0).size(), size.presenceWithCue);
    EXPECT_EQ(Ambient::desktopPresenceCandidates(size.category, std::nullopt, 0).size(),
              size.presenceWithout);
    EXPECT_EQ(Ambient::wakePresenceCandidates(size.category, shortCue).size(), size.wakeWithCue);
    EXPECT_EQ(Ambient::wakePresenceCandidates(size.category, std::nullopt).size(), size.wakeWithout);
    EXPECT_EQ(Ambient::contextExcursionCandidates(size.category, shortCue).size(), size.excursionWithCue);
    EXPECT_EQ(Ambient::contextExcursionCandidates(size.category, std::nullopt).size(), size.excursionWithout);
    EXPECT_EQ(Ambient::contextualMomentCandidates(size.category, shortCue).size(), size.momentWithCue);
    EXPECT_EQ(Ambient::contextualMomentCandidates(size.category, std::nullopt).size(), size.momentWithout);
    EXPECT_EQ(Ambient::rechargeCandidates(size.category).size(), size.recharge);
    EXPECT_EQ(Ambient::sitCandidates(size.category).size(), size.sit);
    EXPECT_EQ(Ambient::hopCandidates(size.category).size(), size.hop);
    EXPECT_EQ(Ambient::expressiveHoldCandidates(size.category).size(), size.hold);
}

INSTANTIATE_TEST_SUITE_P(Categories, AmbientPoolSizes,
                         ::testing::Values(PoolSize{Category::music, 12, 11, 5, 4, 7, 6, 8, 7, 4, 8, 8, 8},
                                           PoolSize{Category::video, 11, 10, 5, 4, 7, 6, 8, 8, 4, 8, 8, 8},
                                           PoolSize{Category::interactive, 10, 9, 5, 4, 7, 6, 8, 8, 4, 8, 8,
                                                    8},
                                           PoolSize{Category::document, 10, 9, 5, 5, 7, 6, 8, 8, 4, 8, 8, 8},
                                           PoolSize{Category::coding, 11, 10, 5, 5, 7, 6, 8, 7, 4, 8, 8, 8},
                                           PoolSize{Category::messaging, 9, 9, 5, 5, 6, 6, 8, 8, 4, 8, 8, 8},
                                           PoolSize{Category::browser, 10, 9, 5, 4, 7, 6, 8, 7, 4, 8, 8, 8},
                                           PoolSize{Category::focus, 9, 9, 5, 5, 6, 6, 8, 8, 4, 8, 8, 8},
                                           PoolSize{Category::meeting, 7, 7, 5, 5, 6, 6, 8, 8, 4, 8, 8, 8},
                                           PoolSize{Category::unknown, 5, 5, 5, 5, 4, 4, 0, 0, 4, 8, 8, 0}),
                         [](const auto& info) { return rawValue(info.param.category).toStdString(); });

using CategoryPool = std::function<QStringList(Category)>;

struct SharedPool
{
    const char* name;
    CategoryPool pool;
    Category category;
    Category sharesWith;
};

class AmbientSharedPools : public ::testing::TestWithParam<SharedPool>
{
};

TEST_P(AmbientSharedPools, CategoryReturnsTheSharedPool)
{
    const SharedPool& row = GetParam();
    EXPECT_EQ(row.pool(row.category), row.pool(row.sharesWith));
}

const CategoryPool recharge = Ambient::rechargeCandidates;
const CategoryPool sit = Ambient::sitCandidates;
const CategoryPool hop = Ambient::hopCandidates;
const CategoryPool hold = Ambient::expressiveHoldCandidates;

INSTANTIATE_TEST_SUITE_P(
    Pools, AmbientSharedPools,
    ::testing::Values(SharedPool{"RechargeCoding", recharge, Category::coding, Category::document},
                      SharedPool{"RechargeFocus", recharge, Category::focus, Category::document},
                      SharedPool{"RechargeMeeting", recharge, Category::meeting, Category::document},
                      SharedPool{"RechargeMessaging", recharge, Category::messaging, Category::interactive},
                      SharedPool{"RechargeBrowser", recharge, Category::browser, Category::interactive},
                      SharedPool{"RechargeUnknown", recharge, Category::unknown, Category::interactive},
                      SharedPool{"SitCoding", sit, Category::coding, Category::document},
                      SharedPool{"SitMessaging", sit, Category::messaging, Category::interactive},
                      SharedPool{"SitBrowser", sit, Category::browser, Category::interactive},
                      SharedPool{"SitMeeting", sit, Category::meeting, Category::focus},
                      SharedPool{"SitUnknown", sit, Category::unknown, Category::interactive},
                      SharedPool{"HopCoding", hop, Category::coding, Category::document},
                      SharedPool{"HopMeeting", hop, Category::meeting, Category::focus},
                      SharedPool{"HoldCoding", hold, Category::coding, Category::document},
                      SharedPool{"HoldMeeting", hold, Category::meeting, Category::focus}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmbientPoolSizes, ConstantAndKeyedPoolsHoldTheirLines)
{
    EXPECT_EQ(Ambient::genericDesktopPresenceCandidates().size(), 36);
    EXPECT_EQ(Ambient::companionSwapFarewellLines().size(), 9);
    EXPECT_EQ(Ambient::companionSwapArrivalLines().size(), 9);
    for (const auto intent : allCases<CompanionReactionIntent>) {
        EXPECT_EQ(Ambient::ambientReactionCandidates(intent).size(), 8) << rawValue(intent).toStdString();
        EXPECT_EQ(Ambient::surpriseReactionCandidates(intent).size(), 8) << rawValue(intent).toStdString();
    }
    for (const auto context : allCases<CompanionLandingReactionContext>)
        EXPECT_EQ(Ambient::landingReactionCandidates(context).size(), 8) << rawValue(context).toStdString();
    EXPECT_EQ(Ambient::pickupHangCandidates(false).size(), 8);
    EXPECT_EQ(Ambient::pickupHangCandidates(true).size(), 8);
    EXPECT_EQ(Ambient::pickupShakeCandidates().size(), 8);
    EXPECT_NE(Ambient::pickupHangCandidates(false), Ambient::pickupHangCandidates(true));
}

TEST(AmbientCue, BlankCueUsesThePlainLines)
{
    const QStringList blank =
        Ambient::desktopPresenceCandidates(Category::browser, QStringLiteral(" \n "), 0);
    EXPECT_EQ(blank, Ambient::desktopPresenceCandidates(Category::browser, std::nullopt, 0));
    EXPECT_EQ(blank.first(), QStringLiteral("We browsing for clues?"));
    EXPECT_FALSE(blank.contains(QStringLiteral(" looks promising.")));
}

TEST(AmbientCue, LongCueIsCutToItsPoolsLength)
{
    const QString forty = QStringLiteral("Quarterly planning document for the team");
    EXPECT_EQ(Ambient::desktopPresenceCandidates(Category::browser, forty, 0).first(),
              QStringLiteral("Still on Quarterly planning document fo?"));
    EXPECT_EQ(Ambient::wakePresenceCandidates(Category::video, forty).first(),
              QStringLiteral("I'm back. Still watching Quarterly planning document ?"));
    EXPECT_EQ(Ambient::contextExcursionCandidates(Category::coding, QStringLiteral("  ") + forty).first(),
              QStringLiteral("I'm supervising Quarterly planning document fo from the corner."));
    EXPECT_EQ(Ambient::contextualMomentCandidates(Category::music, forty).first(),
              QStringLiteral("Are we listening to Quarterly planning document ?"));
}

TEST(AmbientGreeting, LineGrownPastTheMaximumByItsGreetingIsDroppedAlone)
{
    // Greetings are not clipped: 100 characters push every greeting line but the shortest
    // ("Hi again. ", 110 characters in all) past 112; 103 push that one past too.
    const QString greeting(100, QLatin1Char('g'));
    const QStringList lines = Ambient::screensaverWakeGreetingCandidates(greeting, std::nullopt);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.last(), QStringLiteral("Hi again. ") + greeting);
    EXPECT_EQ(Ambient::screensaverWakeGreetingCandidates(QString(103, QLatin1Char('g')), std::nullopt).size(),
              4);
    EXPECT_EQ(Ambient::screensaverWakeGreetingCandidates(QStringLiteral("Hi."), greeting).size(), 10);
}

struct DwellCase
{
    const char* name;
    double dwell;
    int added;
};

class AmbientDwell : public ::testing::TestWithParam<DwellCase>
{
};

TEST_P(AmbientDwell, StrictThresholdsAddTheirListsAfterTheBase)
{
    const QStringList base = Ambient::desktopPresenceCandidates(Category::focus, std::nullopt, 0);
    const QStringList lines =
        Ambient::desktopPresenceCandidates(Category::focus, std::nullopt, GetParam().dwell);
    ASSERT_EQ(lines.size(), base.size() + GetParam().added);
    EXPECT_EQ(lines.mid(0, base.size()), base);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, AmbientDwell,
    ::testing::Values(DwellCase{"Exactly480AddsNothing", 480, 0}, DwellCase{"JustOver480", 480.5, 5},
                      DwellCase{"Exactly720", 720, 5}, DwellCase{"JustOver720", 720.25, 10},
                      DwellCase{"Exactly1200", 1200, 10}, DwellCase{"WellOver1200", 1500, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmbientDwell, ListsComeInThresholdOrder)
{
    const QStringList lines = Ambient::desktopPresenceCandidates(Category::unknown, std::nullopt, 1500);
    EXPECT_EQ(lines.at(5), QStringLiteral("You've been here a while. Water first?"));
    EXPECT_EQ(lines.at(10), QStringLiteral("You've been at this a while. Want a quick breath?"));
    EXPECT_EQ(lines.at(15), QStringLiteral("That's a long run in one space. Tiny lap around the room soon?"));
}

TEST(AmbientGreeting, EmptyGreetingsCollapseOntoThePlainLines)
{
    const QStringList expected{QStringLiteral("Welcome back."),
                               QStringLiteral("Hey, welcome back."),
                               QStringLiteral("Hi. Welcome back."),
                               QStringLiteral("Hey, you're back."),
                               QStringLiteral("Hey, there you are."),
                               QStringLiteral("Welcome back, friend."),
                               QStringLiteral("Hi again.")};
    EXPECT_EQ(Ambient::screensaverWakeGreetingCandidates(QString(), std::nullopt), expected);
    EXPECT_EQ(Ambient::screensaverWakeGreetingCandidates(QString(), QString()), expected);
}

TEST(AmbientGreeting, GreetingsAreInsertedAsGiven)
{
    const QStringList lines =
        Ambient::screensaverWakeGreetingCandidates(QStringLiteral("I'm up."), QStringLiteral("Missed you!"));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.at(4), QStringLiteral("Welcome back. I'm up."));
    EXPECT_EQ(lines.at(9), QStringLiteral("Welcome back. Missed you!"));
    EXPECT_EQ(lines.last(), QStringLiteral("Welcome back, friend. Missed you!"));
}

TEST(AmbientRecentShift, NamesTheTrimmedApplicationOrLeavesThatLineOut)
{
    const QStringList named = Ambient::recentShiftDesktopPresenceCandidates(QStringLiteral("  Files \n"));
    ASSERT_EQ(named.size(), 8);
    EXPECT_EQ(named.at(1), QStringLiteral("I noticed the switch to Files."));
    EXPECT_EQ(Ambient::recentShiftDesktopPresenceCandidates(QString()).size(), 7);
    EXPECT_EQ(Ambient::recentShiftDesktopPresenceCandidates(QStringLiteral(" \t")).size(), 7);
}

TEST(AmbientText, PunctuationIsKeptExactly)
{
    // The ellipsis here is one character; the shy line keeps three full stops.
    EXPECT_TRUE(Ambient::pickupHangCandidates(false).contains(
        QString::fromUtf8("I'm just\xE2\x80\xA6 hanging here.")));
    EXPECT_TRUE(Ambient::pickupHangCandidates(false).contains(
        QString::fromUtf8("Are we going somewhere, or am I just d\xC3\xA9"
                          "cor now?")));
    EXPECT_TRUE(Ambient::pickupShakeCandidates().contains(QString::fromUtf8("Whoa\xE2\x80\x94"
                                                                            "dizzy. Very dizzy.")));
    EXPECT_TRUE(Ambient::companionSwapFarewellLines().contains(
        QString::fromUtf8("Off I go \xE2\x80\x94 someone else wants a turn.")));
    EXPECT_TRUE(Ambient::ambientReactionCandidates(CompanionReactionIntent::shy)
                    .contains(QStringLiteral("I'm here, just... softly.")));
    EXPECT_EQ(Ambient::landingReactionCandidates(CompanionLandingReactionContext::notchDrop).first(),
              QStringLiteral("Back on the floor."));
}

} // namespace
} // namespace plumora::testing
