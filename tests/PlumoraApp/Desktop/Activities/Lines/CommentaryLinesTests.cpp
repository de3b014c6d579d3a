#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Lines = QList<std::optional<QString>>;

// A family emoji: five code points joined into one character, seven UTF-16 units long.
const QString family =
    QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
// "e" followed by a combining acute accent: one character, two UTF-16 units.
const QString combinedE = QStringLiteral("e\u0301");

struct CleaningCase
{
    const char* name;
    Lines input;
    std::optional<qsizetype> maximum;
    QStringList expected;
};

class UniqueCleaning : public ::testing::TestWithParam<CleaningCase>
{
};

TEST_P(UniqueCleaning, KeepsTrimmedFirstOccurrencesWithinTheLimit)
{
    EXPECT_EQ(CommentaryLines::cleanedUnique(GetParam().input, GetParam().maximum), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UniqueCleaning,
    ::testing::Values(
        CleaningCase{"AbsentAndBlankLinesGo",
                     {std::nullopt, QStringLiteral("  \n\t"), QStringLiteral("Hi."), QString()},
                     std::nullopt,
                     {QStringLiteral("Hi.")}},
        CleaningCase{"UnicodeSpacesAndLineBreaksAreTrimmed",
                     {QStringLiteral("\u00a0\u2028 Hi there.\r\n\u3000")},
                     std::nullopt,
                     {QStringLiteral("Hi there.")}},
        CleaningCase{"RepeatKeepsItsFirstPosition",
                     {QStringLiteral("One."), QStringLiteral("Two."), QStringLiteral(" One. ")},
                     std::nullopt,
                     {QStringLiteral("One."), QStringLiteral("Two.")}},
        CleaningCase{"RepeatsCompareCaseSensitively",
                     {QStringLiteral("Boing."), QStringLiteral("boing.")},
                     std::nullopt,
                     {QStringLiteral("Boing."), QStringLiteral("boing.")}},
        CleaningCase{"ExactlyTheMaximumStaysOneMoreGoes",
                     {QString(88, QLatin1Char('a')), QString(89, QLatin1Char('b'))},
                     88,
                     {QString(88, QLatin1Char('a'))}},
        CleaningCase{
            "LengthCountsCharactersNotCodeUnits",
            {QString(87, QLatin1Char('a')) + family, QString(86, QLatin1Char('a')) + combinedE + family},
            88,
            {QString(87, QLatin1Char('a')) + family, QString(86, QLatin1Char('a')) + combinedE + family}},
        CleaningCase{"LengthIsMeasuredAfterTrimming",
                     {QStringLiteral("   ") + QString(10, QLatin1Char('a')) + QStringLiteral("   ")},
                     10,
                     {QString(10, QLatin1Char('a'))}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommentaryCue, BlankCueCountsAsNone)
{
    EXPECT_EQ(CommentaryLines::preparedCue(std::nullopt, 30), std::nullopt);
    EXPECT_EQ(CommentaryLines::preparedCue(QStringLiteral(" \n\t "), 30), std::nullopt);
    EXPECT_EQ(CommentaryLines::preparedCue(QStringLiteral("  Tunes \n"), 30), QStringLiteral("Tunes"));
}

TEST(CommentaryCue, LongCueIsCutByCharactersWithNothingAdded)
{
    const QString forty = QStringLiteral("Quarterly planning document for the team");
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(CommentaryLines::preparedCue(forty, 30), QStringLiteral("Quarterly planning document fo"));
    EXPECT_EQ(CommentaryLines::preparedCue(forty, 28), QStringLiteral("Quarterly planning document "));
    // A character that spans several code units is kept whole or left out whole.
    const QString accented = QString(29, QLatin1Char('x')) + combinedE + QStringLiteral("tail");
    EXPECT_EQ(CommentaryLines::preparedCue(accented, 30), QString(29, QLatin1Char('x')) + combinedE);
    EXPECT_EQ(CommentaryLines::leadingCharacters(family + family, 1), family);
}

TEST(CommentaryTemplate, InsertsOrFallsBackOrLeavesTheItemOut)
{
    const CommentaryLineItem withFallback{"Still on {cue}?", "We browsing for clues?"};
    const CommentaryLineItem cueOnly{"{cue} looks promising."};
    const CommentaryLineItem plain{"What are we hunting for?"};
    const CommentaryInsertion present[] = {{"cue", QStringLiteral("Maps")}};
    const CommentaryInsertion missing[] = {{"cue", std::nullopt}};

    EXPECT_EQ(CommentaryLines::resolved(withFallback, present), QStringLiteral("Still on Maps?"));
    EXPECT_EQ(CommentaryLines::resolved(withFallback, missing), QStringLiteral("We browsing for clues?"));
    EXPECT_EQ(CommentaryLines::resolved(cueOnly, missing), std::nullopt);
    EXPECT_EQ(CommentaryLines::resolved(plain, missing), QStringLiteral("What are we hunting for?"));
}

TEST(CommentaryTemplate, InsertedTextIsNeverReadAsAPlaceholder)
{
    const CommentaryLineItem item{"{name} plus a {accessory}"};
    const CommentaryInsertion insertions[] = {{"accessory", QStringLiteral("{name} hat")},
                                              {"name", QStringLiteral("Pip")}};
    EXPECT_EQ(CommentaryLines::resolved(item, insertions), QStringLiteral("Pip plus a {name} hat"));
}

TEST(CommentaryDraw, EmptyListSaysNothingAndEveryLineCanComeUp)
{
    ScriptedRandomSource unused;
    EXPECT_EQ(CommentaryLines::drawn({}, unused), std::nullopt);

    const QStringList lines{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ScriptedRandomSource first{0.0};
    ScriptedRandomSource last{0.9999};
    EXPECT_EQ(CommentaryLines::drawn(lines, first), QStringLiteral("a"));
    EXPECT_EQ(CommentaryLines::drawn(lines, last), QStringLiteral("c"));
}

} // namespace
} // namespace plumora::testing
