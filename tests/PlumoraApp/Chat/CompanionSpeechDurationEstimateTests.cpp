#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

QString repeated(const QString& piece, int count)
{
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces << piece;
    return pieces.join(u' ');
}

struct DurationCase
{
    const char* name;
    QString text;
    double seconds;
};

class SpeechDurationEstimate : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P(SpeechDurationEstimate, TheLongerEstimatePlusALeadWithinOneToTwelveSeconds)
{
    EXPECT_NEAR(estimatedCompanionSpeechDuration(GetParam().text), GetParam().seconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpeechDurationEstimate,
    ::testing::Values(
        // 20 words of four letters: 99 characters with the blanks; the words win.
        DurationCase{"wordsBeatCharacters", repeated(QStringLiteral("abcd"), 20), 20 / 2.45 + 0.45},
        // One 60-letter word: the characters win.
        DurationCase{"charactersBeatWords", QString(60, u'a'), 60 * 0.045 + 0.45},
        DurationCase{"emptyLastsOneSecond", QString(), 1.0},
        DurationCase{"blanksAndBreaksOnly", QStringLiteral(" \n\t\u2028 "), 1.0},
        DurationCase{"longRepliesStopAtTwelve", repeated(QStringLiteral("word"), 300), 12.0},
        // Line breaks and a paragraph separator split words; the outer blanks are not counted.
        DurationCase{"breaksSeparateWords",
                     QStringLiteral("  one\ntwo\u2029three  ") + repeated(QStringLiteral("x"), 17),
                     20 / 2.45 + 0.45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechDurationEstimateCharacters, ClusterCountDecidesLongText)
{
    // 40 family emoji (each one character of several scalars) in one word: 40 x 0.045 + 0.45.
    const QString family =
        QString::fromUtf8("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7");
    EXPECT_NEAR(estimatedCompanionSpeechDuration(family.repeated(40)), 40 * 0.045 + 0.45, 1e-9);
}

} // namespace
} // namespace plumora
