#pragma once

#include "PlumoraApp/Chat/CompanionAgentProfile.h"
#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

// The one system prompt a voice conversation's agent hears: the descriptor's base prompt, the
// onboarding question it answers, the memory summary and the recent turns, kept small enough to
// start the conversation quickly. Pure functions.
namespace RealtimeVoicePrompt {

// When the backend sent no base prompt.
inline constexpr auto fallbackBasePrompt = "You are a friendly Linux desktop companion.";
// The memory summary and the recent turns together, in UTF-8.
inline constexpr int contextByteCap = 4096;
inline constexpr std::size_t recentTurnLimit = 20;

// The base prompt with the onboarding question the companion asked just before the
// conversation; the base prompt unchanged without a question.
std::optional<QString> systemPrompt(const std::optional<QString>& basePrompt,
                                    const std::optional<QString>& handoffQuestion,
                                    const QString& displayName);

// The turns as lines the agent continues from, oldest first; none without turns.
std::optional<QString> conversationContext(const std::vector<CompanionChatTurn>& turns,
                                           const QString& displayName);

// The summary (never shortened) and the context of as many of the newest turns as fit `byteCap`.
QStringList boundedContextSections(const std::optional<QString>& memorySummary,
                                   std::vector<CompanionChatTurn> turns, const QString& displayName,
                                   int byteCap);

// The last 20 lines of the open conversation that are the user's or the companion's.
std::vector<CompanionChatTurn> recentTurns(const std::vector<PersistedChatMessage>& messages);

struct Inputs
{
    std::optional<QString> basePrompt;
    bool usesOnboardingPrompt = false;
    std::optional<QString> handoffQuestion;
    QString displayName;
    std::vector<CompanionChatTurn> recentTurns;
    // The short-term memory's summary for this user and companion, if any.
    std::optional<QString> memorySummary;
    // Lines about the app and the desktop, in order; empty ones are skipped.
    QStringList contextLines;
};

struct Assembled
{
    QString prompt;
    // The descriptor had no base prompt: the fallback was used.
    bool basePromptMissing = false;
};

// The final prompt: the base (or hand-off) prompt, then the context lines and sections, an
// empty line between parts.
Assembled assemble(const Inputs& inputs);

// What the onboarding session shows of the prompt a conversation sent, in four lines.
struct DebugFacts
{
    bool usesOnboardingPrompt = false;
    QString stage;
    // "true", "false" or "no user".
    QString completedFlag;
    bool selectedMatches = false;
    // None until the profile exists.
    std::optional<CompanionAgentProfile> profile;
};
QString debugSummary(const DebugFacts& facts);

// What a running conversation is told when background web research ends: the goal, the outcome
// for reference, and to announce it in one sentence without reading the report out.
QString researchFinishedUpdate(const QString& goal, const QString& summary, bool failed);

} // namespace RealtimeVoicePrompt

} // namespace plumora
