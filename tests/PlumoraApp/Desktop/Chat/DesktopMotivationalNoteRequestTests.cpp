#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora::testing {
namespace {

struct NoteAskCase
{
    std::string name;
    QString message;
    bool asks;
};

class MotivationalNoteAsks : public ::testing::TestWithParam<NoteAskCase>
{
};

TEST_P(MotivationalNoteAsks, AreWholePhrases)
{
    EXPECT_EQ(DesktopMotivationalNoteRequest::asksForMotivationalNote(GetParam().message), GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotivationalNoteAsks,
    ::testing::Values(NoteAskCase{"capitalsAndTypographicApostrophe",
                                  "What\u2019s today\u2019s Motivational Note?", true},
                      NoteAskCase{"motivationNote", "got a motivation note for me", true},
                      NoteAskCase{"motivationalMessage", "send a motivational message", true},
                      NoteAskCase{"plural", "any motivational notes?", false},
                      NoteAskCase{"hyphenAfter", "a motivational note-taking app", false},
                      NoteAskCase{"letterBefore", "demotivational note", false},
                      NoteAskCase{"apostropheBefore", "x'motivational note", false},
                      NoteAskCase{"atTheEnd", "motivational note", true},
                      NoteAskCase{"unrelated", "I need some motivation", false}),
    [](const auto& info) { return info.param.name; });

struct ReadCase
{
    std::string name;
    QString note;
    double seconds;
};

class SilentReads : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(SilentReads, TakeAWordAtATimeWithinTheirBounds)
{
    EXPECT_DOUBLE_EQ(DesktopMotivationalNoteRequest::silentReadDuration(GetParam().note), GetParam().seconds);
}

QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("word");
    return list.join(QLatin1Char(' '));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentReads,
                         ::testing::Values(ReadCase{"tenWordsRaisedToSeven", words(10), 7},
                                           ReadCase{"thirtyWords", words(30), 13.5},
                                           ReadCase{"sixtyWordsLoweredToTwenty", words(60), 20},
                                           ReadCase{"lineFeedsSeparate", words(20).replace(' ', '\n'), 9},
                                           ReadCase{"tabsDoNot", words(40).replace(' ', '\t'), 7}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace plumora::testing
