// The reaction intents: priority order, what chat text and behaviour hints infer, and what a
// pack supports.

#include "../SemanticFixtures.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using Intent = CompanionReactionIntent;
using Role = CompanionAnimationSemanticRole;

struct ChatTextCase
{
    const char* name;
    const char* text;
    std::optional<Intent> intent;
};

class ChatTextInference : public ::testing::TestWithParam<ChatTextCase>
{
};

TEST_P(ChatTextInference, FindsTheFirstIntentInPriorityOrder)
{
    EXPECT_EQ(CompanionReactionCatalog::inferredIntent(QString::fromUtf8(GetParam().text)),
              GetParam().intent);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ChatTextInference,
    ::testing::Values(ChatTextCase{"empty", "", std::nullopt},
                      ChatTextCase{"tiredBeforeComfort", "I'm so tired and sad", Intent::tired},
                      ChatTextCase{"affectionBeforeAmused", "lol that's funny", Intent::affection},
                      ChatTextCase{"affectionBeforeGroovy", "love this song", Intent::affection},
                      ChatTextCase{"wordsAreWholeTokens", "Hahaha", std::nullopt},
                      ChatTextCase{"lowerCasedAndSplitAtPunctuation", "I'm HUNGRY!!!", Intent::hungry},
                      ChatTextCase{"typographicApostropheIsNoPhrase", "haven\u2019t eaten", std::nullopt},
                      ChatTextCase{"asciiApostrophePhrase", "haven't eaten", Intent::hungry},
                      ChatTextCase{"phraseIsASubstring", "somewhat if", Intent::curiosity},
                      ChatTextCase{"lettersOfOtherScripts", "\u00dcBER tired\u00e9 wow", Intent::surprise},
                      ChatTextCase{"emojiSeparates", "so\U0001F600sleepy", Intent::tired}),
    [](const auto& info) { return std::string(info.param.name); });

struct HintCase
{
    const char* name;
    const char* hint;
    std::vector<Intent> intents;
};

class BehaviorHintInference : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(BehaviorHintInference, MatchesTokensInsideWordsInPriorityOrder)
{
    EXPECT_EQ(CompanionReactionCatalog::intentsForBehaviorHint(QString::fromUtf8(GetParam().hint)),
              GetParam().intents);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, BehaviorHintInference,
    ::testing::Values(HintCase{"empty", "", {}},
                      HintCase{"underscoreAndCase", "Nuzzle_Cheek", {Intent::affection}},
                      HintCase{"snugIsCozy", "snuggle", {Intent::cozy, Intent::affection}},
                      HintCase{"react", "react", {Intent::frustration, Intent::surprise}},
                      HintCase{"ewInsideNew", "new_toy", {Intent::disgusted}},
                      HintCase{"petting", "petting", {Intent::affection}},
                      HintCase{"nothing", "belly-rub", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReactionCatalog, PriorityOrderDiffersFromDeclarationOrder)
{
    EXPECT_EQ(CompanionReactionCatalog::orderedIntents.front(), Intent::heartbreak);
    EXPECT_EQ(CompanionReactionCatalog::orderedIntents.back(), Intent::playful);
    std::vector<Intent> sorted(CompanionReactionCatalog::orderedIntents.begin(),
                               CompanionReactionCatalog::orderedIntents.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), allCases<Intent>.begin()));
}

TEST(ReactionCatalog, DefinitionsMatchTheirIntents)
{
    for (auto intent : allCases<Intent>)
        EXPECT_EQ(CompanionReactionCatalog::definition(intent).intent, intent)
            << rawValue(intent).toStdString();
    const auto& curiosity = CompanionReactionCatalog::definition(Intent::curiosity);
    EXPECT_EQ(curiosity.emote, "curious");
    EXPECT_EQ(curiosity.packExpression, std::nullopt);
    EXPECT_EQ(CompanionReactionCatalog::definition(Intent::frustration).overlayMood,
              CompanionOverlayMood::angry);
}

TEST(ReactionCatalog, SupportRolesKeepFirstOccurrences)
{
    EXPECT_EQ(CompanionReactionCatalog::definition(Intent::affection).supportRoles(),
              (std::vector<Role>{Role::idle, Role::comfortable, Role::happy, Role::excitedArms, Role::wave,
                                 Role::pet, Role::attentionUser, Role::smile, Role::blink, Role::laugh,
                                 Role::expression}));
}

TEST(ReactionSupport, IdleAloneSupportsEveryIntent)
{
    const auto catalog = plumora::testing::catalogOf({{QStringLiteral("idle_A"), {Role::idle}}});
    const auto snapshots = CompanionReactionCatalog::allSupportSnapshots(catalog, std::nullopt);
    ASSERT_EQ(snapshots.size(), 16u);
    EXPECT_EQ(snapshots.front().intent, Intent::heartbreak);
    EXPECT_EQ(snapshots.back().intent, Intent::playful);
    for (const auto& snapshot : snapshots) {
        EXPECT_TRUE(snapshot.isSupported());
        EXPECT_EQ(snapshot.matchedRoles, std::vector<Role>{Role::idle});
    }
    EXPECT_FALSE(CompanionReactionCatalog::supportSnapshot(Intent::shy, CompanionAnimationSemanticCatalog(),
                                                           std::nullopt)
                     .isSupported());
}

TEST(ReactionSupport, ExpressionsOnlyForIntentsThatNameOne)
{
    CompanionExpressionManifest expressions{QStringLiteral(""), QStringLiteral("grr"), QStringLiteral("sob"),
                                            false};
    const CompanionAnimationSemanticCatalog none;
    for (auto intent :
         {Intent::curiosity, Intent::bored, Intent::hungry, Intent::shy, Intent::cozy, Intent::sated})
        EXPECT_EQ(
            CompanionReactionCatalog::supportSnapshot(intent, none, expressions).expressionAnimationName,
            std::nullopt);
    EXPECT_EQ(CompanionReactionCatalog::supportSnapshot(Intent::affection, none, expressions)
                  .expressionAnimationName,
              std::nullopt); // an empty happy clip is none
    EXPECT_EQ(
        CompanionReactionCatalog::supportSnapshot(Intent::tired, none, expressions).expressionAnimationName,
        "sob");
}

TEST(ReactionSupport, SnapshotCodingLeavesAnAbsentExpressionOut)
{
    CompanionReactionSupportSnapshot snapshot{
        Intent::cozy, std::nullopt, {Role::sit}, {QStringLiteral("snug")}};
    const Json encoded = record::encode(snapshot);
    EXPECT_FALSE(encoded.contains("expressionAnimationName"));
    EXPECT_EQ(encoded["intent"], "cozy");
    EXPECT_EQ(record::decode<CompanionReactionSupportSnapshot>(encoded), snapshot);
    Json unknown = encoded;
    unknown["intent"] = "Cozy";
    EXPECT_THROW(record::decode<CompanionReactionSupportSnapshot>(unknown), JsonDecodeError);
}

} // namespace
