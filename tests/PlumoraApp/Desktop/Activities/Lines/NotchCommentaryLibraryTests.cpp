#include "PlumoraApp/Desktop/Activities/Lines/NotchCommentaryLibrary.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Notch = NotchCommentaryLibrary;
using Category = CompanionContextCategory;

struct NotchPoolSize
{
    Category category;
    int watch;
    int greetings;
};

class NotchPoolSizes : public ::testing::TestWithParam<NotchPoolSize>
{
};

TEST_P(NotchPoolSizes, SameWithOrWithoutACue)
{
    const NotchPoolSize& size = GetParam();
    EXPECT_EQ(Notch::contextualWatchCandidates(size.category, QStringLiteral("Tunes")).size(), size.watch);
    EXPECT_EQ(Notch::contextualWatchCandidates(size.category, std::nullopt).size(), size.watch);
    EXPECT_EQ(Notch::authoredGreetingCandidates(size.category, QStringLiteral("Tunes")).size(),
              size.greetings);
    EXPECT_EQ(Notch::authoredGreetingCandidates(size.category, std::nullopt).size(), size.greetings);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, NotchPoolSizes,
    ::testing::Values(NotchPoolSize{Category::music, 13, 10}, NotchPoolSize{Category::video, 13, 10},
                      NotchPoolSize{Category::interactive, 13, 10}, NotchPoolSize{Category::document, 13, 10},
                      NotchPoolSize{Category::coding, 13, 10}, NotchPoolSize{Category::messaging, 12, 10},
                      NotchPoolSize{Category::browser, 13, 10}, NotchPoolSize{Category::focus, 12, 10},
                      NotchPoolSize{Category::meeting, 12, 10}, NotchPoolSize{Category::unknown, 0, 0}),
    [](const auto& info) { return rawValue(info.param.category).toStdString(); });

TEST(NotchPoolSizes, ConstantLists)
{
    EXPECT_EQ(Notch::genericWatchCandidates().size(), 30);
    EXPECT_EQ(Notch::genericGreetingCandidates().size(), 22);
    ASSERT_EQ(Notch::glanceCues().size(), 32);
    EXPECT_EQ(Notch::glanceCues().first(), QStringLiteral("Just checking in."));
    EXPECT_EQ(Notch::genericWatchCandidates().first(), QStringLiteral("I'll stay up here and keep watch."));
    EXPECT_EQ(Notch::genericGreetingCandidates().first(),
              QStringLiteral("Hi. I'm still up here if you need me."));
}

TEST(NotchCue, TemplatesTakeTheFirstSixteenCharactersAsPassed)
{
    const QStringList withLongCue = Notch::contextualWatchCandidates(
        Category::music, QStringLiteral("Quarterly planning document for the team"));
    EXPECT_EQ(withLongCue.at(0), QStringLiteral("I'll hang out through Quarterly planni."));
    EXPECT_EQ(withLongCue.at(3), QStringLiteral("This soundtrack makes good company."));

    const QStringList withSpaces =
        Notch::authoredGreetingCandidates(Category::coding, QStringLiteral("  logs\n"));
    EXPECT_EQ(withSpaces.at(0), QStringLiteral("Hi. Still wrangling   logs\n?"));
    EXPECT_EQ(withSpaces.at(2), QStringLiteral("Hi. I'll stay steady while you sort out   logs\n."));
}

TEST(NotchCue, WithoutACueTheTemplatesUseTheirPlainLines)
{
    const QStringList watch = Notch::contextualWatchCandidates(Category::music, std::nullopt);
    EXPECT_EQ(watch.mid(0, 3),
              (QStringList{QStringLiteral("I'll hang out for the next song."),
                           QStringLiteral("I'll stay up here while the music keeps going."),
                           QStringLiteral("I'll keep watch while the room does its soundtrack thing.")}));
    const QStringList greetings = Notch::authoredGreetingCandidates(Category::browser, std::nullopt);
    EXPECT_EQ(greetings.at(0), QStringLiteral("Hi. Still following that trail?"));
    EXPECT_EQ(greetings.at(1), QStringLiteral("Hi. I can keep quiet company while you browse."));
    EXPECT_EQ(greetings.at(2), QStringLiteral("Hi. I'll stay up here while you keep exploring."));
}

TEST(NotchCleaning, TrimsAndDropsBlankLinesButKeepsRepeats)
{
    const QStringList input{QStringLiteral("  Still here.\n"), QStringLiteral(" \t "),
                            QStringLiteral("Still here."), QString()};
    EXPECT_EQ(Notch::cleaned(input),
              (QStringList{QStringLiteral("Still here."), QStringLiteral("Still here.")}));
}

} // namespace
} // namespace plumora::testing
