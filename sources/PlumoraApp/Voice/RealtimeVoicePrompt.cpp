#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"

namespace plumora::RealtimeVoicePrompt {

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

std::optional<QString> systemPrompt(const std::optional<QString>& basePrompt,
                                    const std::optional<QString>& handoffQuestion, const QString& displayName)
{
    const QString question = trimmedOrEmpty(handoffQuestion);
    if (question.isEmpty())
        return basePrompt;
    const QString block =
        QStringLiteral(
            "\nCurrent onboarding handoff context:\n- You are already mid-onboarding with the user.\n"
            "- Immediately before this voice session, ") +
        displayName + QStringLiteral(" asked: \"") + question +
        QStringLiteral(
            "\"\n- The user's first voice reply is answering that question. Short replies like "
            "\"sure\", \"yeah\", \"sounds good\", or \"ok\" mean they are responding to that exact "
            "question.\n- Do not introduce yourself again. Do not ask a generic opener like \"what "
            "can I do for you?\". Continue naturally from the user's answer.");
    const QString base = trimmedOrEmpty(basePrompt);
    if (base.isEmpty())
        return block.trimmed();
    return base + QStringLiteral("\n\n") + block.trimmed();
}

std::optional<QString> conversationContext(const std::vector<CompanionChatTurn>& turns,
                                           const QString& displayName)
{
    if (turns.empty())
        return std::nullopt;
    QString speaker = displayName.trimmed();
    if (speaker.isEmpty())
        speaker = QStringLiteral("You");
    QStringList lines;
    lines.reserve(qsizetype(turns.size()));
    for (const CompanionChatTurn& turn : turns)
        lines.append((turn.role == QLatin1String("assistant") ? speaker : QStringLiteral("User")) +
                     QStringLiteral(": ") + turn.content);
    return QStringLiteral("Recent conversation so far (oldest first, most recent last). Continue naturally "
                          "from where it left off \u2014 do not reintroduce yourself or repeat what was "
                          "already said:\n") +
           lines.join(QLatin1Char('\n'));
}

QStringList boundedContextSections(const std::optional<QString>& memorySummary,
                                   std::vector<CompanionChatTurn> turns, const QString& displayName,
                                   int byteCap)
{
    std::size_t oldest = 0;
    while (true) {
        QStringList sections;
        if (memorySummary)
            sections.append(*memorySummary);
        const std::vector<CompanionChatTurn> remaining(turns.begin() + std::ptrdiff_t(oldest), turns.end());
        if (std::optional<QString> context = conversationContext(remaining, displayName))
            sections.append(*context);
        if (remaining.empty() || sections.join(QStringLiteral("\n\n")).toUtf8().size() <= byteCap)
            return sections;
        ++oldest;
    }
}

std::vector<CompanionChatTurn> recentTurns(const std::vector<PersistedChatMessage>& messages)
{
    const std::size_t first = messages.size() > recentTurnLimit ? messages.size() - recentTurnLimit : 0;
    std::vector<CompanionChatTurn> turns;
    for (std::size_t index = first; index < messages.size(); ++index) {
        const PersistedChatMessage& message = messages[index];
        if (message.role == QLatin1String("user") || message.role == QLatin1String("assistant"))
            turns.push_back(CompanionChatTurn{message.role, message.content});
    }
    return turns;
}

Assembled assemble(const Inputs& inputs)
{
    Assembled assembled;
    QString base = trimmedOrEmpty(inputs.basePrompt);
    if (base.isEmpty()) {
        base = QString::fromLatin1(fallbackBasePrompt);
        assembled.basePromptMissing = true;
    }
    QString prompt = base;
    if (inputs.usesOnboardingPrompt)
        prompt = systemPrompt(base, inputs.handoffQuestion, inputs.displayName).value_or(QString());

    std::optional<QString> summarySection;
    if (inputs.memorySummary && !inputs.memorySummary->isEmpty())
        summarySection = QStringLiteral("Recent conversation context summary:\n") + *inputs.memorySummary;
    QStringList parts;
    for (const QString& line : inputs.contextLines)
        if (!line.isEmpty())
            parts.append(line);
    parts.append(
        boundedContextSections(summarySection, inputs.recentTurns, inputs.displayName, contextByteCap));
    if (parts.isEmpty()) {
        assembled.prompt = prompt;
        return assembled;
    }
    parts.prepend(prompt);
    assembled.prompt = parts.join(QStringLiteral("\n\n"));
    return assembled;
}

QString debugSummary(const DebugFacts& facts)
{
    const std::optional<QString> prompt =
        facts.profile ? std::optional<QString>(facts.profile->systemPrompt.value_or(QString()))
                      : std::nullopt;
    QString hasOnboarding = QStringLiteral("pending");
    QString chars = QStringLiteral("pending");
    if (prompt) {
        hasOnboarding =
            prompt->contains(QLatin1String("# ONBOARDING")) ? QStringLiteral("yes") : QStringLiteral("no");
        chars = QString::number(prompt->size());
    }
    return QStringLiteral("voice prompt: %1 (%2)\ncompleted flag: %3 \u00b7 selected matches: %4\n"
                          "final prompt has onboarding: %5\nfinal prompt chars: %6")
        .arg(facts.usesOnboardingPrompt ? QStringLiteral("onboarding") : QStringLiteral("normal"),
             facts.stage, facts.completedFlag,
             facts.selectedMatches ? QStringLiteral("yes") : QStringLiteral("no"), hasOnboarding, chars);
}

QString researchFinishedUpdate(const QString& goal, const QString& summary, bool failed)
{
    return QStringLiteral("Background research for \"") + goal + QStringLiteral("\" just ") +
           (failed ? QStringLiteral("failed") : QStringLiteral("finished")) +
           QStringLiteral(". Full outcome (reference only): ") + summary +
           QStringLiteral(". Announce completion in ONE short sentence — the report is ready for the user to "
                          "open. Do NOT read the report out loud; answer any follow-up questions using the "
                          "outcome above.");
}

} // namespace plumora::RealtimeVoicePrompt
