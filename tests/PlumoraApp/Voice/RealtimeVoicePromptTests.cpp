#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace RealtimeVoicePrompt;

CompanionChatTurn user(const QString& text)
{
    return {QStringLiteral("user"), text};
}
CompanionChatTurn assistant(const QString& text)
{
    return {QStringLiteral("assistant"), text};
}

TEST(RealtimeVoicePromptHandoff, TheQuestionFollowsTheTrimmedBaseAfterAnEmptyLine)
{
    const std::optional<QString> prompt = systemPrompt(
        QStringLiteral("  You are Mochi.\n"), QStringLiteral(" Want a tour? "), QStringLiteral("Mochi"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(
        prompt->startsWith(QStringLiteral("You are Mochi.\n\nCurrent onboarding handoff context:\n")));
    EXPECT_TRUE(
        prompt->contains(QStringLiteral("before this voice session, Mochi asked: \"Want a tour?\"\n")));
    EXPECT_TRUE(prompt->endsWith(QStringLiteral("Continue naturally from the user's answer.")));
}

TEST(RealtimeVoicePromptHandoff, WithoutAQuestionTheBaseIsUnchangedAndWithoutABaseTheBlockStandsAlone)
{
    EXPECT_EQ(systemPrompt(QStringLiteral(" base "), QStringLiteral("   "), QStringLiteral("Mochi")),
              QStringLiteral(" base "));
    EXPECT_EQ(systemPrompt(std::nullopt, std::nullopt, QStringLiteral("Mochi")), std::nullopt);
    const std::optional<QString> alone =
        systemPrompt(QStringLiteral(" "), QStringLiteral("Ok?"), QStringLiteral("Mochi"));
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->startsWith(QStringLiteral("Current onboarding handoff context:")));
}

TEST(RealtimeVoicePromptContext, TurnsBecomeSpeakerLinesAfterTheEmDashHeading)
{
    EXPECT_EQ(conversationContext({}, QStringLiteral("Mochi")), std::nullopt);
    const std::optional<QString> context = conversationContext(
        {user(QStringLiteral("hi")), assistant(QStringLiteral("hello!"))}, QStringLiteral(" Mochi "));
    EXPECT_EQ(context,
              QStringLiteral("Recent conversation so far (oldest first, most recent last). Continue "
                             "naturally from where it left off \u2014 do not reintroduce yourself or "
                             "repeat what was already said:\nUser: hi\nMochi: hello!"));
    EXPECT_TRUE(conversationContext({assistant(QStringLiteral("yo"))}, QStringLiteral("  "))
                    ->endsWith(QStringLiteral("\nYou: yo")));
}

TEST(RealtimeVoicePromptContext, OnlyUserAndAssistantLinesOfTheLastTwentyAreRecent)
{
    std::vector<PersistedChatMessage> messages;
    for (int index = 0; index < 24; ++index) {
        PersistedChatMessage message;
        message.role = index == 22 ? QStringLiteral("tool_note")
                                   : (index % 2 ? QStringLiteral("assistant") : QStringLiteral("user"));
        message.content = QString::number(index);
        messages.push_back(message);
    }
    const std::vector<CompanionChatTurn> turns = recentTurns(messages);
    ASSERT_EQ(turns.size(), 19u);
    EXPECT_EQ(turns.front().content, QStringLiteral("4"));
    EXPECT_EQ(turns.back().content, QStringLiteral("23"));
}

TEST(RealtimeVoicePromptBounds, TheOldestTurnsGoUntilTheSectionsFitAndTheSummaryNeverShrinks)
{
    std::vector<CompanionChatTurn> turns;
    for (int index = 0; index < 20; ++index)
        turns.push_back(user(QStringLiteral("turn %1 ").arg(index) + QString(300, QLatin1Char('x'))));
    const QString summary =
        QStringLiteral("Recent conversation context summary:\n") + QString(1000, QLatin1Char('s'));

    const QStringList sections =
        boundedContextSections(summary, turns, QStringLiteral("Mochi"), contextByteCap);
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0], summary);
    EXPECT_LE(sections.join(QStringLiteral("\n\n")).toUtf8().size(), contextByteCap);
    EXPECT_TRUE(sections[1].endsWith(QStringLiteral("turn 19 ") + QString(300, QLatin1Char('x'))));
    EXPECT_FALSE(sections[1].contains(QStringLiteral("turn 10 ")));

    const QString huge(5000, QLatin1Char('h'));
    EXPECT_EQ(boundedContextSections(huge, turns, QStringLiteral("Mochi"), contextByteCap),
              QStringList{huge});
}

TEST(RealtimeVoicePromptAssembly, AMissingBasePromptFallsBackAndNothingElseLeavesThePromptAlone)
{
    const Assembled bare = assemble({.basePrompt = QStringLiteral(" \n ")});
    EXPECT_TRUE(bare.basePromptMissing);
    EXPECT_EQ(bare.prompt, QStringLiteral("You are a friendly Linux desktop companion."));

    const Assembled plain = assemble({.basePrompt = QStringLiteral("You are Mochi.")});
    EXPECT_FALSE(plain.basePromptMissing);
    EXPECT_EQ(plain.prompt, QStringLiteral("You are Mochi."));
}

TEST(RealtimeVoicePromptAssembly, LinesSummaryAndTurnsFollowThePromptEachAfterAnEmptyLine)
{
    const Assembled assembled = assemble({.basePrompt = QStringLiteral("You are Mochi."),
                                          .displayName = QStringLiteral("Mochi"),
                                          .recentTurns = {user(QStringLiteral("hi"))},
                                          .memorySummary = QStringLiteral("Ada likes tea."),
                                          .contextLines = {QStringLiteral("Learning: French"), QString()}});
    EXPECT_EQ(
        assembled.prompt,
        QStringLiteral("You are Mochi.\n\nLearning: French\n\nRecent conversation context summary:\nAda "
                       "likes tea.\n\n") +
            *conversationContext({user(QStringLiteral("hi"))}, QStringLiteral("Mochi")));
}

TEST(RealtimeVoicePromptDebug, TheFourLinesSayPendingUntilTheProfileExists)
{
    EXPECT_EQ(
        debugSummary({.usesOnboardingPrompt = false,
                      .stage = QStringLiteral("start requested"),
                      .completedFlag = QStringLiteral("no user"),
                      .selectedMatches = true}),
        QStringLiteral("voice prompt: normal (start requested)\ncompleted flag: no user \u00b7 selected "
                       "matches: yes\nfinal prompt has onboarding: pending\nfinal prompt chars: pending"));
    EXPECT_EQ(debugSummary({.usesOnboardingPrompt = true,
                            .stage = QStringLiteral("sent to provider"),
                            .completedFlag = QStringLiteral("false"),
                            .profile = CompanionAgentProfile{std::nullopt, QStringLiteral("# ONBOARDING x")}})
                  .section(QLatin1Char('\n'), 2),
              QStringLiteral("final prompt has onboarding: yes\nfinal prompt chars: 14"));
}

TEST(RealtimeVoiceResearchUpdate, NamesTheGoalAndTheOutcomeAndAsksForOneSentence)
{
    EXPECT_EQ(
        RealtimeVoicePrompt::researchFinishedUpdate(QStringLiteral("cheap flights"),
                                                    QStringLiteral("Three fares under 90 euros"), false),
        QStringLiteral("Background research for \"cheap flights\" just finished. Full outcome (reference "
                       "only): Three fares under 90 euros. Announce completion in ONE short sentence "
                       "\u2014 the report is ready for the user to open. Do NOT read the report out loud; "
                       "answer any follow-up questions using the outcome above."));
    EXPECT_TRUE(RealtimeVoicePrompt::researchFinishedUpdate(QStringLiteral("x"), QStringLiteral("y"), true)
                    .startsWith(QStringLiteral("Background research for \"x\" just failed. ")));
}

} // namespace
} // namespace plumora::testing
