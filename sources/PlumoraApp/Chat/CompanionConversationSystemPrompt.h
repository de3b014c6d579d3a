#pragma once

#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;

// What the companion's chat system prompt is made of, read at the moment of a message.
struct CompanionConversationPromptInputs
{
    // The user's name for the companion, else the pack's display name, else "Sample Companion".
    QString companionName;
    // The selected pack (its personality and id); null when none is selected.
    const CompanionPack* selectedPack = nullptr;
    // The name the user gave for themselves, stored under their user key; none for a guest.
    std::optional<QString> ownerName;
    bool isAuthenticated = false;
    QString profileDisplayName;
    bool cloudContextSharingEnabled = false;
    // One line about the last captured front context.
    QString contextSummary;
    // The remembered front contexts, oldest first.
    std::vector<ContextReferencePoint> contextReferencePoints;
    QDateTime now;
    // The running summary of the recent conversation with this companion.
    std::optional<QString> conversationSummary;
    // Lines other parts make; each left out when absent or empty.
    std::optional<QString> activityLine;
    std::optional<QString> integrationsLine;
    std::optional<QString> languageLine;
};

namespace CompanionConversationSystemPrompt {

// The phrases the companion avoids when its pack names none.
extern const QStringList defaultBannedPhrases;

// The system prompt of a desktop chat message: identity, length, the user's name, format,
// banned phrases, context, activity, conversation summary, integrations and language, as blocks
// separated by a blank line (a block without content is left out).
QString companionConversationSystemPrompt(const CompanionConversationPromptInputs& inputs);

// How a remembered context is named in the prompt: its first browser tab's title, else the
// window title, else the application's name.
QString contextCue(const ContextSnapshot& snapshot);

} // namespace CompanionConversationSystemPrompt

} // namespace plumora
