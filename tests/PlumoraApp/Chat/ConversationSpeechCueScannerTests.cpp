#include "PlumoraApp/Chat/ConversationSpeechCueScanner.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Scanner = ConversationSpeechCueScanner;
using Cue = ConversationSpeechCue;
using Cues = std::vector<Cue>;
using Pool = std::vector<CompanionWeightedAnimationManifest>;

TEST(ConversationSpeechCues, ReadsTheLeadAndTheWholeText)
{
    struct Case
    {
        const char* name;
        QString text;
        Cues expected;
    };
    const Case cases[] = {
        {"agreement in the lead, surprise and question anywhere",
         "Yes! That's amazing?",
         {Cue::affirmation, Cue::surprise, Cue::question}},
        {"no way is surprise, not refusal", "No way, that's wild.", {Cue::surprise}},
        {"not sure is hesitation, not agreement", "I'm not sure, honestly.", {Cue::hesitation}},
        {"ordered by position in the lead", "Hmm, no, I don't think so.", {Cue::hesitation, Cue::negation}},
        {"cues after the lead do not count", "Well. Yes.", {}},
        {"whole words only", "I know, nowhere yesterday, never mind the hmmmm", {Cue::negation}},
        {"er only as a word", "Every answer, er, varies", {Cue::hesitation}},
        {"a leading question mark leaves an empty lead", "? yes", {Cue::question}},
        {"letter case does not matter", "YEAH SCARY", {Cue::affirmation, Cue::fear}},
        {"phrases match across their space", "Of course. Let me think", {Cue::affirmation}},
        {"an accented letter is part of the word", "No\u00e9 said hi", {}},
        {"refusal before agreement", "Nope, of course", {Cue::negation, Cue::affirmation}},
        {"empty", "", {}},
        {"a blank", " ", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Scanner::cues(row.text), row.expected);
    }
}

TEST(ConversationSpeechCues, PositionsCountCharactersOfTheMaskedLead)
{
    // Each "no way" masks to one blank, pulling the later "yes" (character 12 of the masked lead)
    // ahead of "uh" (character 14 of the lead). Counted in code units, the four emoji would put
    // "yes" at 24, after "uh".
    const QString wave = QStringLiteral("\U0001F44B\U0001F3FD");
    EXPECT_EQ(Scanner::cues("no way no way uh " + wave.repeated(4) + " yes"),
              (Cues{Cue::affirmation, Cue::hesitation, Cue::surprise}));
}

TEST(ConversationSpeechSpecialPool, FiltersAndBoosts)
{
    const Pool pool{{"nod_no_small", 1}, {"nod_yes_big", 2}, {"wave", 1}};
    EXPECT_EQ(Scanner::specialPool(pool, {Cue::affirmation}), (Pool{{"nod_yes_big", 6}, {"wave", 1}}));
    // The exclusion never empties the pool.
    const Pool onlyNo{{"Nod_No_Small", 1}};
    EXPECT_EQ(Scanner::specialPool(onlyNo, {Cue::affirmation}), onlyNo);
    // Matching several preferred tokens still triples once; names keep their case.
    EXPECT_EQ(Scanner::specialPool(Pool{{"Thinking_Look_Up", 1.5}}, {Cue::hesitation, Cue::question}),
              (Pool{{"Thinking_Look_Up", 4.5}}));
    EXPECT_EQ(Scanner::specialPool(pool, {}), pool);
    EXPECT_EQ(Scanner::specialPool({}, {Cue::question}), Pool{});
}

TEST(ConversationSpeechLeadingSpecial, FirstCueWithCandidatesWins)
{
    const Pool pool{{"thinking_a", 9}, {"reaction_surprise_a", 1}, {"reaction_surprise_b", 1}};
    ScriptedRandomSource random{0.0, 0.99};
    EXPECT_EQ(Scanner::leadingSpecial(pool, {Cue::surprise, Cue::hesitation}, random), "reaction_surprise_a");
    EXPECT_EQ(Scanner::leadingSpecial(pool, {Cue::surprise, Cue::hesitation}, random), "reaction_surprise_b");
    // A cue without candidates passes the turn to the next.
    ScriptedRandomSource next{0.0};
    EXPECT_EQ(Scanner::leadingSpecial(pool, {Cue::fear, Cue::hesitation}, next), "thinking_a");
}

TEST(ConversationSpeechLeadingSpecial, NothingWithoutCuesOrCandidates)
{
    const Pool pool{{"thinking_a", 1}};
    ScriptedRandomSource random;
    EXPECT_EQ(Scanner::leadingSpecial(pool, {}, random), std::nullopt);
    EXPECT_EQ(Scanner::leadingSpecial({}, {Cue::hesitation}, random), std::nullopt);
    EXPECT_EQ(Scanner::leadingSpecial(pool, {Cue::fear}, random), std::nullopt);
}

TEST(ConversationSpeechPreferredArms, OnlyHesitationAsksForAHandOnTheChin)
{
    const Pool arms{{"arms_hand_on_chin", 1}, {"arms_cross", 5}};
    ScriptedRandomSource random{0.5};
    EXPECT_EQ(Scanner::preferredArms(arms, {Cue::question, Cue::hesitation}, random), "arms_hand_on_chin");
    EXPECT_EQ(
        Scanner::preferredArms(arms, {Cue::affirmation, Cue::surprise, Cue::fear, Cue::question}, random),
        std::nullopt);
}

} // namespace
} // namespace plumora
