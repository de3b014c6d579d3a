#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Guard = CompanionResponseGuard;

CompanionSpeechProfileManifest profileWithCeiling(qint64 maxWords)
{
    return {1, maxWords, CompanionSpeechStyle::precise, false};
}

TEST(CompanionResponseGuardProfile, TheSelectedPacksProfileOrNone)
{
    EXPECT_EQ(Guard::speechProfile(nullptr), std::nullopt);
    CompanionPackManifest manifest;
    const CompanionPack withoutProfile(manifest, CompanionPackSource::bundled, QUrl());
    EXPECT_EQ(Guard::speechProfile(&withoutProfile), std::nullopt);
    manifest.personality.speechProfile = profileWithCeiling(2);
    const CompanionPack withProfile(manifest, CompanionPackSource::bundled, QUrl());
    EXPECT_EQ(Guard::speechProfile(&withProfile), profileWithCeiling(2));
    // No pack selected: nothing is cut.
    EXPECT_EQ(Guard::sanitize(QStringLiteral("one two three"), Guard::speechProfile(nullptr)).text,
              "one two three");
}

TEST(CompanionResponseGuardClause, GenericWithoutAProfile)
{
    EXPECT_EQ(Guard::systemPromptClause(std::nullopt),
              "Keep replies to one or two short sentences unless the user clearly asks for more.");
}

TEST(CompanionResponseGuardClause, BuiltFromTheProfile)
{
    EXPECT_EQ(
        Guard::systemPromptClause(CompanionSpeechProfileManifest{8, 20, CompanionSpeechStyle::precise, true}),
        "Keep this reply between 8 and 20 words. Speak precisely with light dry wit. Choose careful words; "
        "avoid filler. When you feel a strong reaction, you may repeat the single most important word for "
        "emphasis (\"yes yes yes\").");
    // Bounds go in as given, even when they make no sense.
    EXPECT_EQ(
        Guard::systemPromptClause(
            CompanionSpeechProfileManifest{30, -2, CompanionSpeechStyle::teenFragment, false}),
        "Keep this reply between 30 and -2 words. Text like a teenager. Lowercase, short fragments, casual "
        "punctuation. No exclamations, no emoji.");
}

TEST(CompanionResponseGuardOpener, StripsOneStockOpener)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
        QStringList removed;
    };
    const Case cases[] = {
        {"the phrase and its punctuation go", "Certainly! Let's do it.", "Let's do it.", {"certainly!"}},
        {"letter case is ignored", "CERTAINLY, yes", "Yes", {"certainly,"}},
        {"no phrase without its punctuation", "Of course I can", "Of course I can", {}},
        {"what follows the phrase stays", "Sure thing! On it.", "! On it.", {"sure thing"}},
        {"a question opener", "How can I help you today?", "You today?", {"how can i help"}},
        {"no word boundary, first listed phrase wins", "I'd be happy to help!", "Help!", {"i'd be happy to"}},
        {"what is left need only be non-empty", "Happy to help!", "!", {"happy to help"}},
        {"only one phrase per call", "Certainly, certainly, ok", "Certainly, ok", {"certainly,"}},
        {"a typographic apostrophe matches nothing",
         "I\u2019d be happy to help!",
         "I\u2019d be happy to help!",
         {}},
        {"surrounding whitespace is trimmed", "  \n Absolutely, fine \n", "Fine", {"absolutely,"}},
        {"the first character is upper-cased as a whole",
         "Sure thing \u00e9cole",
         "\u00c9cole",
         {"sure thing"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto result = Guard::sanitize(row.text, std::nullopt);
        EXPECT_EQ(result.text, row.expected);
        EXPECT_EQ(result.removedPhrases, row.removed);
        EXPECT_FALSE(result.restoredOriginal);
    }
}

TEST(CompanionResponseGuardEmoji, DropsOnlyEmojiPresentationScalars)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
        int removed;
    };
    const Case cases[] = {
        {"a grinning face", "Hi \U0001F600", "Hi", 1},
        {"a skin tone modifier is one more scalar", "Hi \U0001F44B\U0001F3FD", "Hi", 2},
        {"the joiner of a sequence stays", "Hi \U0001F469\u200D\U0001F4BB there", "Hi \u200D there", 2},
        {"text-default symbols, digits and marks stay", "\u00a9 \u2764\uFE0F 1#*", "\u00a9 \u2764\uFE0F 1#*",
         0},
        {"combining marks stay", "Cafe\u0301 ok", "Cafe\u0301 ok", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto result = Guard::sanitize(row.text, std::nullopt);
        EXPECT_EQ(result.text, row.expected);
        EXPECT_EQ(result.removedEmojiCount, row.removed);
    }
}

TEST(CompanionResponseGuardWordCeiling, CutsAtTheProfileCeiling)
{
    struct Case
    {
        const char* name;
        QString text;
        qint64 maxWords;
        QString expected;
        std::optional<qsizetype> truncatedWordCount;
    };
    const Case cases[] = {
        {"over the ceiling: single blanks and an ellipsis", "one two  three\nfour", 3, "one two three\u2026",
         4},
        {"exactly at the ceiling keeps its own spacing", "one two  three", 3, "one two  three", std::nullopt},
        {"a ceiling of zero leaves the ellipsis alone", "one two", 0, "\u2026", 2},
        {"a negative ceiling cuts nothing", "one two three", -1, "one two three", std::nullopt},
        {"words split at every Unicode space", "one\u00a0two\u2003three", 2, "one two\u2026", 3},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto result = Guard::sanitize(row.text, profileWithCeiling(row.maxWords));
        EXPECT_EQ(result.text, row.expected);
        EXPECT_EQ(result.truncatedWordCount, row.truncatedWordCount);
    }
}

TEST(CompanionResponseGuardWordCeiling, NoCeilingWithoutAProfile)
{
    const QString longReply = QStringLiteral("word ").repeated(500).trimmed();
    const auto result = Guard::sanitize(longReply, std::nullopt);
    EXPECT_EQ(result.text, longReply);
    EXPECT_EQ(result.truncatedWordCount, std::nullopt);
}

TEST(CompanionResponseGuardNeverEmpty, RestoresTheUntouchedInput)
{
    const auto opener = Guard::sanitize(QStringLiteral(" Absolutely. "), std::nullopt);
    EXPECT_EQ(opener.text, " Absolutely. ");
    EXPECT_TRUE(opener.restoredOriginal);
    EXPECT_EQ(opener.removedPhrases, QStringList{"absolutely."});

    const auto emojiOnly = Guard::sanitize(QStringLiteral("\U0001F600\U0001F389"), std::nullopt);
    EXPECT_EQ(emojiOnly.text, "\U0001F600\U0001F389");
    EXPECT_EQ(emojiOnly.removedEmojiCount, 2);
    EXPECT_TRUE(emojiOnly.restoredOriginal);

    for (const QString& blank : {QString(), QStringLiteral(" \n\t ")}) {
        const auto result = Guard::sanitize(blank, profileWithCeiling(0));
        EXPECT_EQ(result.text, "");
        EXPECT_FALSE(result.restoredOriginal);
    }
}

} // namespace
} // namespace plumora
