#pragma once

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What the words of a conversation beat express; the beat's gestures follow it.
enum class ConversationSpeechCue { affirmation, negation, hesitation, surprise, fear, question };

// Finds speech cues in the words the companion is saying and shapes the gesture pools of the
// beat from them. Animations are matched by substrings of their lower-cased names, the naming
// convention of companion packs ("nod_yes", "reaction_scared"); existence is never checked.
namespace ConversationSpeechCueScanner {

// Agreement, refusal and hesitation are read from the lead (the text before the first ".", "!",
// "?" or line feed), ordered by where they occur; surprise, fear and a question follow, read
// from the whole text. Each cue at most once.
std::vector<ConversationSpeechCue> cues(const QString& text);

// The pool without entries the cues rule out (unless that would empty it), with the weight of
// entries the cues favour tripled.
std::vector<CompanionWeightedAnimationManifest>
specialPool(const std::vector<CompanionWeightedAnimationManifest>& pool,
            const std::vector<ConversationSpeechCue>& cues);

// A gesture to lead with: for the first cue with candidates in the pool, one of them, chosen
// uniformly.
std::optional<QString> leadingSpecial(const std::vector<CompanionWeightedAnimationManifest>& pool,
                                      const std::vector<ConversationSpeechCue>& cues, RandomSource& random);

// The arms animation the cues ask for (a hand on the chin for hesitation), chosen uniformly.
std::optional<QString> preferredArms(const std::vector<CompanionWeightedAnimationManifest>& pool,
                                     const std::vector<ConversationSpeechCue>& cues, RandomSource& random);

} // namespace ConversationSpeechCueScanner

} // namespace plumora
