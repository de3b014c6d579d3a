#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

// A slot written as the viseme, "~" for a filler and "" for an empty slot.
std::vector<QString> written(const QString& text)
{
    std::vector<QString> result;
    for (const CompanionTextVisemeSlot& slot : CompanionTextVisemeTokenizer::visemeSlots(text))
        result.push_back(slot.reusesPreviousShape ? QStringLiteral("~") : slot.viseme);
    return result;
}

struct TokenizerCase
{
    const char* name;
    const char* text;
    std::vector<const char*> expected;
};

class TextVisemeSlots : public ::testing::TestWithParam<TokenizerCase>
{
};

TEST_P(TextVisemeSlots, FollowTheFirstRuleWhoseContextFits)
{
    std::vector<QString> expected;
    for (const char* slot : GetParam().expected)
        expected.push_back(QString::fromUtf8(slot));
    EXPECT_EQ(written(QString::fromUtf8(GetParam().text)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextVisemeSlots,
    ::testing::Values(TokenizerCase{"helloWorldWithFillersAndEmptySlots",
                                    "Hello world!",
                                    {"I", "E", "nn", "~", "O", "", "FF", "E", "~", "nn", "DD", ""}},
                      // Whole-word rules need the word boundary on both sides.
                      TokenizerCase{"theAsAWord", "the", {"TH", "aa", "~"}},
                      TokenizerCase{"theInsideAWordIsNotTheWord", "other", {"aa", "TH", "E", "~", "~"}},
                      TokenizerCase{"hourUsesTheRareVisemes", "hour", {"aa", "EE", "~", "~"}},
                      // Rules that emit more visemes than they consume make the list longer than the text.
                      TokenizerCase{"boxGrowsByOne", "box", {"PP", "aa", "kk", "SS"}},
                      TokenizerCase{"musicGrowsByOne", "music", {"PP", "I", "U", "SS", "I", "kk"}},
                      TokenizerCase{"digitsAndPunctuationAreEmpty", "4?", {"", ""}},
                      TokenizerCase{"lettersBeyondAToZAreEmpty", "\u00e9", {""}},
                      // One character that upper-cases to two letters is read as both ("[S]S=" is silent).
                      TokenizerCase{"sharpSBecomesTwoLetters", "\u00df", {"~", "SS"}},
                      TokenizerCase{"emptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextVisemeRules, EveryRuleOfTheTableIsFiledUnderTheLetterItsTargetStartsWith)
{
    std::size_t count = 0;
    for (const CompanionVisemeLetterRules& letter : companionVisemeRuleTable()) {
        for (const char16_t* rule : letter.rules) {
            const QString text = QString::fromUtf16(rule);
            const qsizetype open = text.indexOf(u'[');
            ASSERT_GE(open, 0) << text.toStdString();
            EXPECT_EQ(text.at(open + 1), QChar(letter.letter)) << text.toStdString();
            ++count;
        }
    }
    EXPECT_EQ(count, 309u);
}

TEST(TextVisemeRules, VisemesListsEverySlotIncludingEmptyOnes)
{
    EXPECT_EQ(CompanionTextVisemeTokenizer::visemes(QStringLiteral("a b")),
              (QStringList{QStringLiteral("aa"), QString(), QStringLiteral("PP")}));
}

} // namespace
