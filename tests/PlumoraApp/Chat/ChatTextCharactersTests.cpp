#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct LeadingCase
{
    const char* name;
    QString text;
    qsizetype maximum;
    QString shown;
};

class ChatTextLeading : public ::testing::TestWithParam<LeadingCase>
{
};

TEST_P(ChatTextLeading, KeepsWholeCharactersUpToTheBound)
{
    EXPECT_EQ(ChatTextCharacters::leading(GetParam().text, GetParam().maximum), GetParam().shown);
}

const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
const QString accented = QStringLiteral("e\u0301");                                  // one character

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatTextLeading,
    ::testing::Values(
        LeadingCase{"shorterThanTheBound", QStringLiteral("Hello"), 10, QStringLiteral("Hello")},
        LeadingCase{"exactlyTheBound", QStringLiteral("Hello"), 5, QStringLiteral("Hello")},
        LeadingCase{"overTheBound", QStringLiteral("Hello there"), 5, QStringLiteral("Hello\u2026")},
        // Many UTF-16 units, few characters: not cut, though longer in units than the bound.
        LeadingCase{"emojiCountOnce", family + family, 2, family + family},
        LeadingCase{"neverSplitsACharacter", family + family + family, 2, family + family + u'\u2026'},
        LeadingCase{"combiningMarksStayWithTheirLetter", accented + accented + u'x', 2,
                    accented + accented + u'\u2026'},
        LeadingCase{"empty", QString(), 3, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// What a reply that never ends grows to: only its start is read.
TEST(ChatTextLeadingBound, AnEndlessReplyShowsItsStart)
{
    const QString endless = QString(32 * 1024 * 1024, u'w');
    const QString shown = ChatTextCharacters::leading(endless, 480);
    EXPECT_EQ(shown.size(), 481);
    EXPECT_TRUE(shown.endsWith(u'\u2026'));
}

} // namespace
} // namespace plumora
