#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/CompanionEmotion.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Mood = CompanionEmotionMood;
namespace Moods = CompanionEmotionMoods;

struct WordCase
{
    const char* name;
    QString word;
    std::optional<Mood> expected;
};

class CanonicalConversationMood : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(CanonicalConversationMood, MapsWholeWordsOnly)
{
    EXPECT_EQ(Moods::canonicalConversationMood(GetParam().word), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CanonicalConversationMood,
    ::testing::Values(WordCase{"capitalisedWithBlanksAndLineBreak", "  Happy\n", Mood::happy},
                      WordCase{"upperCaseSynonym", "HEARTBROKEN", Mood::sad},
                      WordCase{"capitalisedThinkingSynonym", "Pondering", Mood::thinking},
                      WordCase{"emptyText", "", std::nullopt}, WordCase{"blanksOnly", "   \t ", std::nullopt},
                      WordCase{"wordBeforeListedWord", "very happy", std::nullopt},
                      WordCase{"wordBuiltOnListedWord", "happily", std::nullopt},
                      WordCase{"playfulIsExcited", "playful", Mood::excited},
                      WordCase{"affectionateIsEmpathetic", "affectionate", Mood::empathetic},
                      WordCase{"affectionIsEmpathetic", "affection", Mood::empathetic},
                      WordCase{"comfortIsSad", "comfort", Mood::sad},
                      WordCase{"comfortingIsEmpathetic", "comforting", Mood::empathetic},
                      WordCase{"angryIsOutsideVocabulary", "angry", std::nullopt},
                      WordCase{"tiredIsOutsideVocabulary", "tired", std::nullopt},
                      WordCase{"shyIsOutsideVocabulary", "shy", std::nullopt},
                      WordCase{"unicodeSpacesTrimmed", QStringLiteral("\u00A0calm\u2003"), Mood::neutral}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionEmotionMood, VocabularyResultsAreAlwaysConversationMoods)
{
    for (const char* word :
         {"happy",        "amused",   "groovy",      "cozy",         "sated",     "joyful",      "cheerful",
          "sad",          "comfort",  "heartbroken", "down",         "blue",      "gloomy",      "excited",
          "enthusiastic", "thrilled", "energetic",   "pumped",       "playful",   "neutral",     "calm",
          "steady",       "curious",  "curiosity",   "inquisitive",  "intrigued", "empathetic",  "empathy",
          "comforting",   "warm",     "affection",   "affectionate", "caring",    "surprised",   "surprise",
          "amazed",       "shocked",  "astonished",  "thinking",     "pondering", "considering", "reflecting",
          "reasoning"}) {
        const auto mood = Moods::canonicalConversationMood(QString::fromLatin1(word));
        ASSERT_TRUE(mood.has_value()) << word;
        EXPECT_TRUE(Moods::isCanonicalConversationMood(*mood)) << word;
    }
}

TEST(CompanionEmotionMood, ConversationVocabularyIsTheFirstEightCases)
{
    const auto& all = allCases<Mood>;
    for (std::size_t index = 0; index < all.size(); ++index)
        EXPECT_EQ(Moods::isCanonicalConversationMood(all[index]), index < 8)
            << rawValue(all[index]).toStdString();
}

TEST(CompanionEmotionMood, RawValuesAreCaseSensitiveAndRoundTripThroughJson)
{
    EXPECT_EQ(fromRawValue<Mood>("happy"), Mood::happy);
    EXPECT_EQ(fromRawValue<Mood>("Happy"), std::nullopt);
    for (Mood mood : allCases<Mood>) {
        const Json encoded = mood;
        ASSERT_TRUE(encoded.is_string());
        EXPECT_EQ(encoded.get<Mood>(), mood);
    }
    EXPECT_EQ(Json(Mood::affectionate).dump(), "\"affectionate\"");
}

TEST(CompanionEmotionMood, DecodingUnknownTextOrNonStringFails)
{
    EXPECT_THROW(Json("furious").get<Mood>(), JsonDecodeError);
    EXPECT_THROW(Json(3).get<Mood>(), JsonDecodeError);
}

class CompanionEmotionStateTest : public ::testing::Test
{
protected:
    const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
    VirtualClock clock{now};
    CompanionEmotionState setSecondsAgo(double secondsAgo, double intensity = 1.0,
                                        Mood mood = Mood::happy) const
    {
        return {mood, intensity, now.addMSecs(qint64(-secondsAgo * 1000))};
    }
};

TEST_F(CompanionEmotionStateTest, FadesLinearlyOverThirtySeconds)
{
    EXPECT_DOUBLE_EQ(setSecondsAgo(0).effectiveIntensity(now), 1.0);
    EXPECT_DOUBLE_EQ(setSecondsAgo(15).effectiveIntensity(now), 0.5);
    EXPECT_DOUBLE_EQ(setSecondsAgo(30).effectiveIntensity(now), 0.0);
    EXPECT_TRUE(setSecondsAgo(30).isNeutral(now));
    EXPECT_FALSE(setSecondsAgo(29.9).isNeutral(now));
    EXPECT_DOUBLE_EQ(setSecondsAgo(45).effectiveIntensity(now), 0.0);
}

TEST_F(CompanionEmotionStateTest, FutureSetAtIsNotCapped)
{
    EXPECT_NEAR(setSecondsAgo(-10).effectiveIntensity(now), 4.0 / 3.0, 1e-9);
}

TEST_F(CompanionEmotionStateTest, NeutralMoodOrNoIntensityIsNeutral)
{
    const auto neutralMood = setSecondsAgo(0, 1.0, Mood::neutral);
    EXPECT_DOUBLE_EQ(neutralMood.effectiveIntensity(now), 0.0);
    EXPECT_TRUE(neutralMood.isNeutral(now));
    EXPECT_TRUE(setSecondsAgo(0, 0.0).isNeutral(now));
    EXPECT_TRUE(setSecondsAgo(0, -1.0).isNeutral(now));
}

TEST_F(CompanionEmotionStateTest, DecayedRebasesTheRemainingStrength)
{
    const auto halfway = setSecondsAgo(15).decayed(clock);
    EXPECT_EQ(halfway.mood, Mood::happy);
    EXPECT_DOUBLE_EQ(halfway.intensity, 0.5);
    EXPECT_EQ(halfway.setAt, now);

    clock.advance(seconds(15));
    const auto again = halfway.decayed(clock);
    EXPECT_DOUBLE_EQ(again.intensity, 0.25);
}

TEST_F(CompanionEmotionStateTest, DecayedOfSpentEmotionIsTheSharedNeutral)
{
    const auto spent = setSecondsAgo(31).decayed(clock);
    EXPECT_EQ(spent.mood, Mood::neutral);
    EXPECT_EQ(spent.intensity, 0.0);
    EXPECT_EQ(spent.setAt, CompanionEmotionState::neutral(clock).setAt);
    clock.advance(seconds(60));
    EXPECT_EQ(&CompanionEmotionState::neutral(clock), &CompanionEmotionState::neutral(clock));
    EXPECT_EQ(CompanionEmotionState::neutral(clock).setAt, spent.setAt);
}

} // namespace
} // namespace plumora
