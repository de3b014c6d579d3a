#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <set>

namespace plumora {

enum class CompanionEmotionMood {
    neutral,
    happy,
    sad,
    excited,
    curious,
    empathetic,
    surprised,
    thinking,
    angry,
    tired,
    shy,
    playful,
    affectionate,
};

PLUMORA_JSON_TEXT_ENUM(CompanionEmotionMood, {CompanionEmotionMood::neutral, "neutral"},
                       {CompanionEmotionMood::happy, "happy"}, {CompanionEmotionMood::sad, "sad"},
                       {CompanionEmotionMood::excited, "excited"}, {CompanionEmotionMood::curious, "curious"},
                       {CompanionEmotionMood::empathetic, "empathetic"},
                       {CompanionEmotionMood::surprised, "surprised"},
                       {CompanionEmotionMood::thinking, "thinking"}, {CompanionEmotionMood::angry, "angry"},
                       {CompanionEmotionMood::tired, "tired"}, {CompanionEmotionMood::shy, "shy"},
                       {CompanionEmotionMood::playful, "playful"},
                       {CompanionEmotionMood::affectionate, "affectionate"})

// The moods as a conversation may name them, and the words that map onto them.
namespace CompanionEmotionMoods {

// The eight moods a conversation may express.
const std::set<CompanionEmotionMood>& canonicalConversationVocabulary();
bool isCanonicalConversationMood(CompanionEmotionMood mood);
// One free mood word (trimmed, lower-cased, matched whole) to a conversation mood, or none.
std::optional<CompanionEmotionMood> canonicalConversationMood(const QString& word);

} // namespace CompanionEmotionMoods

// A mood and how strongly it is felt; the strength fades linearly to nothing over
// decayDuration seconds from setAt. Times and the clock are passed in: values never read the
// system clock.
struct CompanionEmotionState
{
    static constexpr double decayDuration = 30.0;

    CompanionEmotionMood mood;
    // Strength when set; 1.0 for a fresh emotion. Neither clamped nor checked.
    double intensity;
    QDateTime setAt;

    // The one shared "no emotion" value; its setAt is the clock's time at first use, and stays.
    static const CompanionEmotionState& neutral(const Clock& clock);

    double effectiveIntensity(const QDateTime& now) const;
    bool isNeutral(const QDateTime& now) const;
    // The emotion re-based at the clock's time with what is left of it, or neutral().
    CompanionEmotionState decayed(const Clock& clock) const;
};

} // namespace plumora
