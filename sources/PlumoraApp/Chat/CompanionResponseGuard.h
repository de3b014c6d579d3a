#pragma once

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPersonalityManifest.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace plumora {

// Keeps the companion's replies short and in character: the length-and-voice clause of the chat
// system prompt, and the cleaning of reply text before it is shown, committed or spoken.
namespace CompanionResponseGuard {

struct SanitizationResult
{
    // The cleaned reply.
    QString text;
    // Unicode scalars removed as emoji.
    int removedEmojiCount = 0;
    // Empty, or the one stock opener that was stripped, as listed in forbiddenPerformativePhrases.
    QStringList removedPhrases;
    // The word count before the profile's ceiling cut the reply; absent when it was not cut.
    std::optional<qsizetype> truncatedWordCount;
    // Cleaning left nothing of a non-blank reply, so the untouched input was returned.
    bool restoredOriginal = false;

    bool operator==(const SanitizationResult&) const = default;
};

// Stock assistant openers, lower case; the first that starts a reply is stripped, so the order
// matters.
extern const std::array<QStringView, 20> forbiddenPerformativePhrases;

// The profile callers pass: the selected pack's speech profile; none when no pack is selected
// or its personality has none.
std::optional<CompanionSpeechProfileManifest> speechProfile(const CompanionPack* selectedPack);

// The prompt clause for the selected companion's speech profile, or the generic one without.
QString systemPromptClause(const std::optional<CompanionSpeechProfileManifest>& profile);

// Drops emoji-presentation emoji, strips one stock opener, and cuts the reply at the profile's
// word ceiling (none without a profile; a negative ceiling counts as none). Never leaves a
// non-blank reply empty.
SanitizationResult sanitize(const QString& text,
                            const std::optional<CompanionSpeechProfileManifest>& profile);

} // namespace CompanionResponseGuard

} // namespace plumora
