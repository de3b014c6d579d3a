#include "PlumoraApp/Chat/ChatBeatSegmenter.h"
#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using ChatBeatSegmenter::Beat;

TEST(ChatBeatSegmenter, CutsAtTheFirstBlankLineWithSomethingAfterIt)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<Beat> expected;
    };
    const Case cases[] = {
        {"two paragraphs", "Hello\n\nWorld", Beat{"Hello", "World"}},
        {"spaces and tabs on the blank line", "Hello\n \t \nWorld", Beat{"Hello", "World"}},
        {"nothing after the blank line yet", "Hello\n\n", std::nullopt},
        {"only whitespace after the blank line", "Hello\n\n  \n", std::nullopt},
        {"a leading blank line is passed over, the beat starts at the text's start", "\n\nHello\n\nWorld",
         Beat{"\n\nHello", "World"}},
        {"three line feeds: the first two separate", "A\n\n\nB", Beat{"A", "\nB"}},
        {"carriage returns are not blank-line padding", "Hello\r\n\r\nWorld", std::nullopt},
        {"a CR LF followed by a line feed is not a blank line", "Hello\r\n\nWorld", std::nullopt},
        {"the beat and remainder keep their own spacing", "  Hi there \n\n  next  ",
         Beat{"  Hi there ", "  next  "}},
        {"emoji and combining marks pass through whole", "Cafe\u0301 \U0001F44B\U0001F3FD\n\n\U0001F600 ok",
         Beat{"Cafe\u0301 \U0001F44B\U0001F3FD", "\U0001F600 ok"}},
        {"no blank line", "Hello\nWorld", std::nullopt},
        {"empty text", "", std::nullopt},
        {"whitespace only", " \n\n \n\n ", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChatBeatSegmenter::firstCompleteBeat(row.text), row.expected);
    }
}

TEST(ChatBeatSegmenter, RepeatedCallsWalkAReplyBeatByBeat)
{
    QString rest = QStringLiteral("One.\n\nTwo.\n\nThree.");
    QStringList beats;
    while (const auto beat = ChatBeatSegmenter::firstCompleteBeat(rest)) {
        beats << beat->beat;
        rest = beat->remainder;
    }
    EXPECT_EQ(beats, (QStringList{"One.", "Two."}));
    EXPECT_EQ(rest, "Three.");
}

TEST(ChatFreeSentenceSegmenter, EndsTheFirstSentenceAfterTwelveVisibleCharacters)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<qsizetype> expected;
    };
    const QString twelveOnALine = QStringLiteral("abcdefghijkl\nmore");
    const Case cases[] = {
        {"too short", "Hi there.", std::nullopt},
        {"full stop after eighteen characters", "Hello there, friend. How are you?", 20},
        {"a decimal point is no terminator; the end is", "I counted to 3.14 today!", 24},
        {"?! ends after the last mark", "Are you serious about this?!", 28},
        {"a line of twelve ends at its line feed", twelveOnALine, 13},
        {"a short first line does not end the sentence", "Short line\nthen the rest goes on. Yes", 33},
        {"a closing quote after the terminator prevents a boundary", "He said \"hello there.\" Then",
         std::nullopt},
        {"spaces do not count towards twelve", "a b c d e f g h i j k. x", 22},
        {"eleven visible characters are not enough", "a b c d e f g h i j.", std::nullopt},
        {"the terminator itself is the twelfth character", "abcdefghijk. rest", 12},
        {"an emoji with a skin tone counts once",
         "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD ok.", std::nullopt},
        {"empty", "", std::nullopt},
        {"whitespace only", " \n\n\t ", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChatFreeSentenceSegmenter::firstSentenceBoundaryIndex(row.text), row.expected);
    }
}

TEST(ChatFreeSentenceSegmenter, ACarriageReturnLineFeedIsOneCharacter)
{
    // The boundary falls after the whole pair, never between its two halves.
    const QString text = QStringLiteral("abcdefghijkl\r\nnext");
    EXPECT_EQ(ChatFreeSentenceSegmenter::firstSentenceBoundaryIndex(text), 14);
}

TEST(CompanionDisplayTagStripper, RemovesShortBracketedDirections)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    const QString inner39(39, QLatin1Char('x'));
    const QString inner40(40, QLatin1Char('x'));
    const Case cases[] = {
        {"a tag between words", "Hello [smiles] there", "Hello there"},
        {"a tag at the start", "[wave]Hi", "Hi"},
        {"the space before a tag stays", "Hi [wave]", "Hi "},
        {"the line feed after a tag is the one skipped whitespace", "Hi [wave]\nNext", "Hi Next"},
        {"only one following space is skipped", "A [x]  B", "A  B"},
        {"a tag nested in an unclosed bracket", "[a [b] c]", "[a c]"},
        {"an unclosed bracket stays", "[unclosed text", "[unclosed text"},
        {"an empty tag goes", "[]", ""},
        {"39 characters inside go", "a[" + inner39 + "]b", "ab"},
        {"40 characters inside stay", "a[" + inner40 + "]b", "a[" + inner40 + "]b"},
        {"a line feed inside stays", "[line\nbreak]", "[line\nbreak]"},
        {"a CR LF inside is not a line feed", "[line\r\nbreak] ok", "ok"},
        {"an emoji sequence inside counts as one character", "[\U0001F469\u200D\U0001F4BB] hi", "hi"},
        {"a CR LF after a tag is skipped whole", "Hi [wave]\r\nNext", "Hi Next"},
        {"empty", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompanionDisplayTagStripper::strippingDisplayTags(row.text), row.expected);
    }
}

TEST(CompanionDisplayTagStripper, CountsCharactersNotCodeUnits)
{
    // 39 emoji are 78 UTF-16 units but 39 characters: still a tag.
    QString inner;
    for (int i = 0; i < 39; ++i)
        inner += QStringLiteral("\U0001F600");
    EXPECT_EQ(CompanionDisplayTagStripper::strippingDisplayTags("[" + inner + "] x"), "x");
}

} // namespace
} // namespace plumora
