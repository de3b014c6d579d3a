// The families' authored desktop activities: reserved clips, derived name lists, the tables per
// context category, the dispatcher, the policies and the hold lengthening.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "TestSupport/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace plumora;
namespace Activities = ReviewedBriskoDesktopActivities;
using Activities::Descriptors;
using Category = CompanionContextCategory;

QString activitySummary(const Descriptors& descriptors)
{
    QStringList parts;
    for (const auto& d : descriptors)
        parts << d.familyID + u' ' + QString::number(d.weight);
    return parts.join(QStringLiteral(", "));
}

struct ActivityTableCase
{
    const char* name;
    const char* packID;
    Category category;
    const char* activities; // "familyID weight, ..."
};

class ActivityTables : public ::testing::TestWithParam<ActivityTableCase>
{
};

TEST_P(ActivityTables, ListTheCategorysActivitiesWithTheirWeights)
{
    const auto descriptors = Activities::reviewedBriskoDesktopActivityDescriptors(
        QString::fromUtf8(GetParam().packID), GetParam().category, QStringLiteral("Zu"));
    EXPECT_EQ(activitySummary(descriptors), QString::fromUtf8(GetParam().activities));
}

INSTANTIATE_TEST_SUITE_P(
    Families, ActivityTables,
    ::testing::Values(
        ActivityTableCase{"zuvaMusic", "zuva", Category::music,
                          "relaxing 1, reading 0.35, popcorn 0.3, napping 0.3, working 0.15"},
        ActivityTableCase{"dizoSharesZuvaCoding", "dizo", Category::coding,
                          "working 1, reading 0.85, relaxing 0.3, napping 0.25, popcorn 0.2"},
        ActivityTableCase{"zuvaUnknownIsMessaging", "zuva", Category::unknown,
                          "reading 0.7, relaxing 0.6, popcorn 0.5, working 0.45, napping 0.3"},
        ActivityTableCase{"waddloMusicNotSortedPastTheFirst", "waddlo_penguin", Category::music,
                          "couch_sitting 0.35, popcorn 0.25, scrolling 0.25, fishing 0.2, reading 0.15, "
                          "dancing_A 0.16, dancing_B 0.14, spin 0.1, backflip 0.12"},
        ActivityTableCase{
            "waddloMeetingIsDocument", "waddlo_zubbo", Category::meeting,
            "reading 1, couch_sitting 0.5, scrolling 0.25, popcorn 0.2, fishing 0.2, dancing_A 0.12, "
            "dancing_B 0.1, spin 0.1, backflip 0.12"},
        ActivityTableCase{"dogeVideoHoldsChefOnly", "doge", Category::video,
                          "popcorn 1, relaxing 0.6, bed 0.45, napping 0.35, chef 0.08"},
        ActivityTableCase{"dogeDocumentHoldsGivesPaw", "doge", Category::document,
                          "working 1, bed 0.34, napping 0.3, relaxing 0.25, gives_paw 0.1"},
        ActivityTableCase{"mopwellMusic", "mopwell", Category::music, "music 1, playing 0.2"},
        ActivityTableCase{"doruInteractive", "doru", Category::interactive,
                          "videogame 1, reading 0.4, napping 0.2"},
        ActivityTableCase{"pebblePalsBrowser", "wuzzle", Category::browser,
                          "scrolling 0.9, reading 0.7, snacking 0.6, fishing 0.4"},
        ActivityTableCase{"snuggletsFocus", "pellow", Category::focus, "drawing 1, playing 0.5"},
        ActivityTableCase{"idInOtherCase", "Zuva", Category::music, ""},
        ActivityTableCase{"idWithTrailingBlank", "zuva ", Category::music, ""},
        ActivityTableCase{"unknownPack", "pip", Category::music, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActivityTables, NoPackHasNoActivities)
{
    for (auto category : allCases<Category>)
        EXPECT_TRUE(
            Activities::reviewedBriskoDesktopActivityDescriptors(std::nullopt, category, QStringLiteral("Zu"))
                .empty());
}

TEST(ActivityTables, RowsCarryTheirConstantsAndTheCompanionsName)
{
    const auto zuva =
        Activities::reviewedZuvaDesktopActivityDescriptors(Category::video, QStringLiteral("Zu"));
    const auto popcorn = zuva.front();
    EXPECT_EQ(popcorn.familyID, "popcorn");
    EXPECT_EQ(popcorn.emote, "cozy");
    EXPECT_EQ(popcorn.status, "Zu settled in with popcorn");
    EXPECT_EQ(popcorn.phase1, "zuva_popcorn_A_phase1");
    ASSERT_EQ(popcorn.phase2Loops.size(), 2u);
    EXPECT_EQ(popcorn.phase2Loops[1].animationName, "zuva_popcorn_A_phase2_loopB");
    ASSERT_EQ(popcorn.phase2Variations.size(), 2u);
    EXPECT_DOUBLE_EQ(popcorn.phase2Variations[1].weight, 0.2);
    EXPECT_EQ(popcorn.phase3, "zuva_popcorn_A_phase3");
    EXPECT_EQ(popcorn.requiredFacing, std::nullopt);
    EXPECT_DOUBLE_EQ(popcorn.holdRange.lower, 18);
    EXPECT_DOUBLE_EQ(popcorn.holdRange.upper, 30);
    EXPECT_DOUBLE_EQ(popcorn.phase2GapRange.upper, 7.8);
    EXPECT_DOUBLE_EQ(popcorn.phase2VariationChance, 0.4);

    // An empty name leaves the blank the predicate begins with.
    EXPECT_EQ(Activities::reviewedZuvaDesktopActivityDescriptors(Category::video, QString()).front().status,
              " settled in with popcorn");
    const auto wuzzle = Activities::reviewedPebblePalsDesktopActivityDescriptors(
        QStringLiteral("wuzzle"), Category::document, QStringLiteral("W"));
    EXPECT_EQ(wuzzle.front().phase1, "wuzzle_reading_A_phase1");
    const auto doge =
        Activities::reviewedDogeDesktopActivityDescriptors(Category::interactive, QStringLiteral("D"));
    EXPECT_TRUE(doge.front().interruptsForConversationReply); // playing
}

TEST(ActivityNames, DerivedListsKeepRepeatsAndLeaveExitsOutOfResting)
{
    ReviewedBriskoDesktopActivityDescriptor phased;
    phased.phase1 = QStringLiteral("in");
    phased.phase2Loops = {{QStringLiteral("loop"), 1}};
    phased.phase2Variations = {{QStringLiteral("loop"), 1}};
    phased.phase3 = QStringLiteral("out");
    EXPECT_EQ(phased.allAnimationNames(), (std::vector<QString>{"in", "loop", "loop", "out"}));
    EXPECT_EQ(phased.restingLoopAnimationNames(), (std::vector<QString>{"in", "loop", "loop"}));

    ReviewedBriskoDesktopActivityDescriptor oneShot;
    oneShot.oneShotAnimationName = QStringLiteral("flip");
    EXPECT_EQ(oneShot.allAnimationNames(), std::vector<QString>{"flip"});
    EXPECT_TRUE(oneShot.restingLoopAnimationNames().empty());

    const auto music =
        Activities::reviewedMopwellDesktopActivityDescriptors(Category::music, QString()).front();
    EXPECT_EQ(music.allAnimationNames(), music.restingLoopAnimationNames());
}

TEST(ReservedClips, ExactNamesWholePrefixesCaseSensitive)
{
    EXPECT_TRUE(Activities::isRestrictedDogeSemanticActivityAnimationName(QStringLiteral("doge_chef_A")));
    EXPECT_FALSE(
        Activities::isRestrictedDogeSemanticActivityAnimationName(QStringLiteral("doge_chef_A_more")));
    EXPECT_TRUE(
        Activities::isRestrictedDogeSemanticActivityAnimationName(QStringLiteral("doge_napping_A_x")));
    EXPECT_TRUE(Activities::isRestrictedWaddloSemanticActivityAnimationName(QStringLiteral("waddlo_pose_1")));
    EXPECT_FALSE(Activities::isRestrictedWaddloSemanticActivityAnimationName(QStringLiteral("waddlo_pose1")));
    EXPECT_TRUE(
        Activities::isRestrictedDoruSemanticActivityAnimationName(QStringLiteral("doru_videogame_A_phase1")));
    EXPECT_TRUE(Activities::isRestrictedSnuggletsSemanticActivityAnimationName(
        QStringLiteral("snugglets_sleeping_B_loop")));
    EXPECT_TRUE(Activities::isRestrictedPebblePalsSemanticActivityAnimationName(
        QStringLiteral("fennick_reading_A_flip"), QStringLiteral("fennick")));
    EXPECT_FALSE(Activities::isRestrictedPebblePalsSemanticActivityAnimationName(
        QStringLiteral("Fennick_reading_A_flip"), QStringLiteral("fennick")));
    EXPECT_TRUE(Activities::isRestrictedPebblePalsSemanticActivityAnimationName(
        QStringLiteral("Fennick_PEEKING"), QStringLiteral("fennick")));
    for (const auto& predicate : {Activities::isRestrictedDogeSemanticActivityAnimationName,
                                  Activities::isRestrictedWaddloSemanticActivityAnimationName,
                                  Activities::isRestrictedDoruSemanticActivityAnimationName,
                                  Activities::isRestrictedSnuggletsSemanticActivityAnimationName})
        EXPECT_FALSE(predicate(QString()));
    EXPECT_FALSE(Activities::isRestrictedPebblePalsSemanticActivityAnimationName(QString(),
                                                                                 QStringLiteral("fennick")));
}

TEST(ActivityNameTest, FindsClipsOfTheFamilyInAnyCategory)
{
    EXPECT_TRUE(
        Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("doge_chef_A"), std::nullopt));
    EXPECT_TRUE(Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("doge_napping_A_zzz"),
                                                                   std::nullopt));
    EXPECT_TRUE(Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("zuva_reading_A_phase1"),
                                                                   QStringLiteral("dizo")));
    EXPECT_TRUE(Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("waddlo_spin_A"),
                                                                   QStringLiteral("waddlo_penguin")));
    EXPECT_TRUE(Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("waddlo_reading_A_phase3"),
                                                                   QStringLiteral("waddlo_penguin")));
    EXPECT_FALSE(Activities::isReviewedDesktopActivityAnimationName(QStringLiteral("zuva_reading_A_phase1"),
                                                                    QStringLiteral("pip")));
    EXPECT_FALSE(Activities::isReviewedDesktopActivityAnimationName(QString(), QStringLiteral("zuva")));
    EXPECT_FALSE(Activities::isReviewedDesktopActivityAnimationName(std::nullopt, QStringLiteral("zuva")));
}

TEST(ActivityPolicies, SideOnlyAndShortHoldByPackID)
{
    EXPECT_TRUE(Activities::sideOnlyDesktopActivityFamilies()
                    .at(QStringLiteral("dizo"))
                    .contains(QStringLiteral("working")));
    EXPECT_TRUE(Activities::sideOnlyDesktopActivityFamilies()
                    .at(QStringLiteral("jix"))
                    .contains(QStringLiteral("drawing")));
    EXPECT_FALSE(Activities::sideOnlyDesktopActivityFamilies().contains(QStringLiteral("Zuva")));
    EXPECT_TRUE(Activities::shortHoldDesktopActivityFamilies()
                    .at(QStringLiteral("doge"))
                    .contains(QStringLiteral("digging")));
}

struct HoldCase
{
    const char* name;
    const char* packID;
    Category category;
    const char* familyID;
    std::optional<QString> selectedPack;
    double lower, upper;
};

class HoldLengthening : public ::testing::TestWithParam<HoldCase>
{
};

TEST_P(HoldLengthening, HoldsAtLeastTwentyFourSecondsOverTenUnlessShortOrOneShot)
{
    const auto& c = GetParam();
    const auto table = Activities::reviewedBriskoDesktopActivityDescriptors(QString::fromUtf8(c.packID),
                                                                            c.category, QString());
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const auto& d) { return d.familyID == c.familyID; });
    ASSERT_NE(found, table.end());
    const auto adjusted = Activities::desktopActivityDurationAdjusted(*found, c.selectedPack);
    EXPECT_DOUBLE_EQ(adjusted.holdRange.lower, c.lower);
    EXPECT_DOUBLE_EQ(adjusted.holdRange.upper, c.upper);
    EXPECT_EQ(adjusted.interruptsForConversationReply, found->interruptsForConversationReply);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HoldLengthening,
    ::testing::Values(
        HoldCase{"scrolling", "wuzzle", Category::browser, "scrolling", QStringLiteral("wuzzle"), 24, 34},
        HoldCase{"reading", "wuzzle", Category::browser, "reading", QStringLiteral("wuzzle"), 24, 38},
        HoldCase{"musicAlreadyLong", "mopwell", Category::music, "music", QStringLiteral("mopwell"), 26, 46},
        HoldCase{"dogePlayingKeepsItsInterrupt", "doge", Category::music, "playing", QStringLiteral("doge"),
                 24, 34},
        HoldCase{"diggingIsShortForDoge", "doge", Category::music, "digging", QStringLiteral("doge"), 7, 12},
        HoldCase{"diggingLengthenedWithoutAPack", "doge", Category::music, "digging", std::nullopt, 24, 34},
        HoldCase{"oneShotUnchanged", "doge", Category::music, "happy_jump", QStringLiteral("doge"), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every clip the zuva table names is a clip of the generated family pack.
TEST(ActivityTables, TheGeneratedFamilyPackHasEveryClipOfItsTable)
{
    const auto& loaded = plumora::testing::generatedZuvaPack();
    ASSERT_TRUE(loaded.pack);
    for (auto category : allCases<Category>) {
        for (const auto& d :
             Activities::reviewedBriskoDesktopActivityDescriptors(loaded.pack->id(), category, QString()))
            for (const QString& name : d.allAnimationNames())
                EXPECT_TRUE(std::binary_search(loaded.runtimeAnimationNames.begin(),
                                               loaded.runtimeAnimationNames.end(), name))
                    << name.toStdString();
    }
}

} // namespace
