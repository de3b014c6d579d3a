#include "PlumoraCore/Models/QuestContentHeuristic.h"

#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using QuestContentHeuristic::containsWord;
using QuestContentHeuristic::detectSatisfiedTutorialQuests;

std::set<QString> questKeySet(std::initializer_list<const char*> names)
{
    std::set<QString> all;
    for (const char* name : names)
        all.insert(QString::fromLatin1(name));
    return all;
}

TEST(QuestContentWholeWords, APhraseCountsOnlyWhereNoWordRunsOnIntoIt)
{
    struct Case
    {
        const char* what;
        const char* phrase;
        QString text;
        bool contained;
    };
    const Case cases[] = {
        {"the whole text", "dance", "dance", true},
        {"followed by punctuation", "can you dance", "so... can you dance?", true},
        {"a longer word", "dance", "the dancer", false},
        {"a hyphen before", "dance", "a break-dance", false},
        {"an apostrophe after", "dance", "the dance's end", false},
        {"a digit after", "dance", "dance2", false},
        {"a later occurrence stands free", "dance", "dancers dance", true},
        {"a letter outside the basic plane", "dance", QString::fromUtf8("\U0001D4B6dance"), false},
        {"an emoji beside it", "dance", QString::fromUtf8("\U0001F483dance\U0001F483"), true},
        {"an empty phrase", "", "dance", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containsWord(QString::fromUtf8(c.phrase), c.text), c.contained) << c.what;
}

TEST(QuestContentNormalizing, FoldsApostrophesCaseAndWhiteSpace)
{
    EXPECT_EQ(QuestContentHeuristic::normalized(QString::fromUtf8("  Let\u2019s  DANCE\n\u2018now\u2019 ")),
              QStringLiteral("let's dance 'now'"));
}

TEST(QuestContentKeys, ReportsTheQuestsAMessageSatisfies)
{
    struct Case
    {
        const char* what;
        QString message;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {"capitals and a typographic apostrophe",
         QString::fromUtf8("What\u2019s TODAY\u2019S Motivational Note?"), questKeySet({"motivation"})},
        {"the plural is another word", "any motivational notes left?", {}},
        {"joined by a hyphen", "a pre-motivational note", {}},
        {"the other motivation phrases", "send a motivation note or a motivational message",
         questKeySet({"motivation"})},
        {"a typographic apostrophe inside a phrase", QString::fromUtf8("How\u2019s your day going?"),
         questKeySet({"ask-day"})},
        {"two quests in one message", "Good morning! I'm so grateful for you",
         questKeySet({"checkin-combo", "gratitude"})},
        {"goodnight whatever the hour", "Goodnight, little one", questKeySet({"goodnight"})},
        {"part of a longer word", "we weathered the storm", {}},
        {"line breaks between words", "please play\n  some   music", questKeySet({"spotify"})},
        {"a blank message", " \n\t", {}},
        {"small talk", "hello there", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectSatisfiedTutorialQuests(c.message), c.expected) << c.what;
}

// One message per quest: each key is reported for it and names a quest of the journey, so a key
// with a slip in it cannot go unnoticed (it would never find a mission).
TEST(QuestContentKeys, EveryQuestHasWordsAndNamesAJourneyQuest)
{
    const std::pair<const char*, const char*> samples[] = {
        {"motivation", "can I have a motivational note"},
        {"ask-day", "tell me about your day"},
        {"checkin-combo", "good morning!"},
        {"chat3", "what do you think of pineapple on pizza?"},
        {"gratitude", "I'm thankful for my friends"},
        {"goodnight", "good night"},
        {"journal", "I feel a bit tired today"},
        {"celebrate-win", "I'm proud, I finished the report"},
        {"word-of-day", "what's the word of the day?"},
        {"intention", "my goal is to go for a run"},
        {"mood-am", "how was your morning?"},
        {"screen-aware", "what do you think of my screen?"},
        {"weather", "what's the weather like"},
        {"spotify", "put on a playlist"},
        {"tiktok", "open TikTok"},
        {"computer-research", "find me some dream destinations"},
        {"computer-research-dining", "find the best restaurants in town"},
        {"worry-drop", "I'm worried about tomorrow"},
        {"week-reflect", "my week was long"},
    };
    std::set<QString> journeyQuests;
    for (const PlumoraTutorialMissionDay& day : PlumoraV1MissionCatalog::tutorialWeek()) {
        for (const PlumoraDailyMissionDefinition& mission : day.missions)
            journeyQuests.insert(mission.id.section(QLatin1Char('-'), 1));
    }
    for (const auto& [key, message] : samples) {
        EXPECT_THAT(detectSatisfiedTutorialQuests(QString::fromUtf8(message)),
                    ::testing::Contains(QString::fromLatin1(key)))
            << message;
        EXPECT_THAT(journeyQuests, ::testing::Contains(QString::fromLatin1(key)));
    }
}

} // namespace
} // namespace plumora
