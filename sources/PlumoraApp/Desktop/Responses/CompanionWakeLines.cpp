#include "PlumoraApp/Desktop/Responses/CompanionWakeLines.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

std::optional<QString> CompanionWakeLines::currentContextCue() const
{
    const auto& context = m_parts.scene.state().lastContext;
    if (!context)
        return std::nullopt;
    return m_parts.contextMemory.contextCue(*context);
}

QString CompanionWakeLines::wakePresenceMessageAfterRest() const
{
    const auto category = m_parts.autonomy.currentContextCategory();
    return CommentaryLines::drawn(
               PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(category, currentContextCue()),
               m_parts.random)
        .value_or(QStringLiteral("I'm up. Ready when you are."));
}

bool CompanionWakeLines::lineCarriesWindowTitle(const QString& line) const
{
    const std::optional<QString> cue = currentContextCue();
    if (!cue || cue->isEmpty())
        return false;
    const auto& context = m_parts.scene.state().lastContext;
    if (context && *cue == context->frontmostApplicationName)
        return false;
    return line.contains(*cue);
}

QString CompanionWakeLines::screensaverWakeGreeting() const
{
    const QString contextual = wakePresenceMessageAfterRest();
    QStringList greetings;
    if (const CompanionPack* pack = m_parts.scene.selectedPack())
        for (const QString& greeting : pack->manifest().personality.greetings)
            if (const QString trimmed = greeting.trimmed(); !trimmed.isEmpty())
                greetings.append(trimmed);
    const auto personality = CommentaryLines::drawn(greetings, m_parts.random);
    return CommentaryLines::drawn(
               PlumoraAmbientCommentaryLibrary::screensaverWakeGreetingCandidates(contextual, personality),
               m_parts.random)
        .value_or(QStringLiteral("Welcome back."));
}

} // namespace plumora
