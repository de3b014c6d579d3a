#include "PlumoraApp/Voice/RealtimeVoiceReplyText.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace RealtimeVoiceReplyText;

// A bubble of at most 20 characters: enough to show how texts are cut.
const BubbleFit twentyCharacters = [](const QString& text) { return text.size() <= 20; };

CompanionTimedTextAlignment spelled(const QString& text, double perCharacter = 0.1)
{
    CompanionTimedTextAlignment alignment;
    for (qsizetype index = 0; index < text.size(); ++index) {
        alignment.characters.push_back(QString(text[index]));
        alignment.characterStartTimesSeconds.push_back(double(index) * perCharacter);
        alignment.characterEndTimesSeconds.push_back(double(index + 1) * perCharacter);
    }
    return alignment;
}

TEST(RealtimeVoiceReplyText, WhitespaceIsNormalisedAndSpacesBeforePunctuationGo)
{
    const struct
    {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral(" \n\t "), QString()},
        {QStringLiteral("Hello ,  there !\nHow are you ?"), QStringLiteral("Hello, there! How are you?")},
        {QStringLiteral("Done . Next"), QStringLiteral("Done. Next")},
    };
    for (const auto& test : cases)
        EXPECT_EQ(normalizedWhitespace(test.input), test.expected) << test.input.toStdString();
}

TEST(RealtimeVoiceReplyText, HoldTimesGrowWithTheWordsBetweenTheirBounds)
{
    EXPECT_DOUBLE_EQ(holdSeconds(QString()), 2.2);
    EXPECT_DOUBLE_EQ(holdSeconds(QStringLiteral("one two")), 2.2);
    EXPECT_NEAR(holdSeconds(QStringLiteral("a b c d e")), 3.07, 0.01);
    EXPECT_NEAR(holdSeconds(QStringLiteral("a b c d e f g h i j")), 4.54, 0.01);
    EXPECT_DOUBLE_EQ(holdSeconds(QStringLiteral("a b c d e f g h i j k l m n")), 5.2);
}

TEST(RealtimeVoiceReplyText, AReplyIsCutAtSentencesThenWordsAndALongWordStaysWhole)
{
    EXPECT_EQ(bubbleChunks(QStringLiteral("Short reply."), twentyCharacters),
              QStringList{QStringLiteral("Short reply.")});
    EXPECT_EQ(bubbleChunks(QStringLiteral("  [happy] "), twentyCharacters), QStringList{});
    EXPECT_EQ(bubbleChunks(QStringLiteral("Hi there. How are you? Fine!"), twentyCharacters),
              (QStringList{QStringLiteral("Hi there."), QStringLiteral("How are you? Fine!")}));
    EXPECT_EQ(bubbleChunks(QStringLiteral("This sentence is far too long for one."), twentyCharacters),
              (QStringList{QStringLiteral("This sentence is far"), QStringLiteral("too long for one.")}));
    EXPECT_EQ(wordChunks(QStringLiteral("a supercalifragilisticexpialidocious b"), twentyCharacters),
              (QStringList{QStringLiteral("a"), QStringLiteral("supercalifragilisticexpialidocious"),
                           QStringLiteral("b")}));
}

TEST(RealtimeVoiceReplyText, SentenceFragmentsEndAtStopsAndABlankTextIsItsOwnFragment)
{
    EXPECT_EQ(sentenceFragments(QStringLiteral("One. Two! Three? four")),
              (QStringList{QStringLiteral("One."), QStringLiteral("Two!"), QStringLiteral("Three?"),
                           QStringLiteral("four")}));
    EXPECT_EQ(sentenceFragments(QStringLiteral("   ")), QStringList{QStringLiteral("   ")});
}

TEST(RealtimeVoiceReplyText, PunctuationJoinsABubbleWithoutASpace)
{
    EXPECT_EQ(combined(QString(), QStringLiteral(" hi ")), QStringLiteral("hi"));
    EXPECT_EQ(combined(QStringLiteral("hi"), QString()), QStringLiteral("hi"));
    EXPECT_EQ(combined(QStringLiteral("hi"), QStringLiteral("!")), QStringLiteral("hi!"));
    EXPECT_EQ(combined(QStringLiteral("hi"), QStringLiteral("there")), QStringLiteral("hi there"));
}

TEST(RealtimeVoiceReplyText, ATagLeavesNoTraceAndTheExclamationJoinsTheWordBeforeIt)
{
    const QDateTime startsAt = QDateTime::fromMSecsSinceEpoch(1'000'000, QTimeZone::utc());
    const std::vector<TimedWord> words = timedWords(spelled(QStringLiteral("Hi [happy] there !")), startsAt);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], (TimedWord{QStringLiteral("Hi"), startsAt, startsAt.addMSecs(200)}));
    EXPECT_EQ(words[1].text, QStringLiteral("there!"));
    EXPECT_EQ(words[1].startAt, startsAt.addMSecs(1100));
    EXPECT_EQ(words[1].endAt, startsAt.addMSecs(1800));
}

TEST(RealtimeVoiceReplyText, SpacesNeverMakeEmptyWordsAndAFarBracketIsAnOrdinaryCharacter)
{
    const QDateTime startsAt = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    std::vector<TimedWord> words = timedWords(spelled(QStringLiteral("   a    b   ")), startsAt);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("a"));
    EXPECT_EQ(words[1].text, QStringLiteral("b"));

    const QString far = QStringLiteral("[") + QString(40, QLatin1Char('x')) + QStringLiteral("]");
    words = timedWords(spelled(far), startsAt);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, far) << "the closing bracket lies 41 positions on";

    EXPECT_TRUE(timedWords(CompanionTimedTextAlignment{}, startsAt).empty());
}

} // namespace
} // namespace plumora::testing
