#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

using namespace plumora;

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

struct TimingCase
{
    const char* name;
    QString text;
    std::vector<LocalSpokenWord> words;
    std::vector<double> silences;
    double duration;
    std::vector<double> starts;
    std::vector<double> ends;
};

class CharacterTimings : public ::testing::TestWithParam<TimingCase>
{
};

TEST_P(CharacterTimings, SpreadWordsOverTheirCharactersAndGapsOverTheTimeBetween)
{
    const TimingCase& row = GetParam();
    const LocalCharacterTimings timings =
        localCharacterTimings(row.text, row.words, row.silences, row.duration);
    QString joined;
    for (const QString& character : timings.characters)
        joined += character;
    EXPECT_EQ(joined, row.text);
    EXPECT_THAT(timings.startSeconds, Pointwise(DoubleNear(1e-9), row.starts));
    EXPECT_THAT(timings.endSeconds, Pointwise(DoubleNear(1e-9), row.ends));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterTimings,
    ::testing::Values(
        // "ab cd": two words, the space between them gets no time of its own.
        TimingCase{"wordsBackToBack",
                   QStringLiteral("ab cd"),
                   {{1, 2, 0.0}, {4, 2, 1.0}},
                   {},
                   2.0,
                   {0.0, 0.5, 1.0, 1.0, 1.5},
                   {0.5, 1.0, 1.0, 1.5, 2.0}},
        // The pause after "ab" belongs to the comma and space, not to the word.
        TimingCase{"aSilenceEndsTheWordAndTheGapTakesThePause",
                   QStringLiteral("ab, cd"),
                   {{1, 2, 0.0}, {5, 2, 2.0}},
                   {1.0},
                   3.0,
                   {0.0, 0.5, 1.0, 1.5, 2.0, 2.5},
                   {0.5, 1.0, 1.5, 2.0, 2.5, 3.0}},
        // espeak-ng reads "42" as two words starting one character apart, each of length 2.
        TimingCase{"overlappingWordsAreClippedToTheNext",
                   QStringLiteral("42"),
                   {{1, 2, 0.0}, {2, 2, 0.4}},
                   {},
                   1.0,
                   {0.0, 0.4},
                   {0.4, 1.0}},
        TimingCase{"wordsOutOfOrderAndOneStartingEarlierThanTheOneBefore",
                   QStringLiteral("a b"),
                   {{3, 1, 0.2}, {1, 1, 0.5}},
                   {},
                   1.0,
                   {0.5, 0.5, 0.5},
                   {0.5, 0.5, 1.0}},
        TimingCase{"noWordsSpreadsTheTextOverTheWholeAudio",
                   QStringLiteral("?!"),
                   {},
                   {},
                   1.0,
                   {0.0, 0.5},
                   {0.5, 1.0}},
        TimingCase{"leadingAndTrailingCharactersFillTheEdges",
                   QStringLiteral(" a."),
                   {{2, 1, 0.2}},
                   {0.6},
                   1.0,
                   {0.0, 0.2, 0.6},
                   {0.2, 0.6, 1.0}},
        TimingCase{"wordsBeyondTheTextAreDropped",
                   QStringLiteral("ab"),
                   {{1, 2, 0.0}, {9, 3, 0.5}, {0, 1, 0.1}},
                   {},
                   1.0,
                   {0.0, 0.5},
                   {0.5, 1.0}},
        // A code point beyond 16 bits is one character, as espeak-ng counts it.
        TimingCase{"aCharacterOutsideTheBasicPlaneIsOneEntry",
                   QString::fromUtf8("\xF0\x9F\x98\x80 ok"),
                   {{1, 1, 0.0}, {3, 2, 0.5}},
                   {},
                   1.0,
                   {0.0, 0.5, 0.5, 0.75},
                   {0.5, 0.5, 0.75, 1.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterTimingsOfAnEmptyText, AreEmpty)
{
    const LocalCharacterTimings timings = localCharacterTimings(QString(), {{1, 1, 0.0}}, {}, 1.0);
    EXPECT_TRUE(timings.characters.empty());
    EXPECT_TRUE(timings.startSeconds.empty());
}

} // namespace
