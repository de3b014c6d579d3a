#pragma once

#include "PlumoraCore/Behavior/BehaviorSecondsRange.h"
#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

class RandomSource;

// The situation an ambient line arises in; it picks the kind factor of the show and speak chances.
enum class CompanionAmbientCommentaryKind {
    expressiveHold,
    contextExcursion,
    sit,
    hop,
    // An extended sit or a nap.
    rest,
    notchGlance,
    notchWatch,
    notchGreeting,
    // After a drop or a throw.
    landing
};
PLUMORA_JSON_TEXT_ENUM(CompanionAmbientCommentaryKind,
                       {CompanionAmbientCommentaryKind::expressiveHold, "expressiveHold"},
                       {CompanionAmbientCommentaryKind::contextExcursion, "contextExcursion"},
                       {CompanionAmbientCommentaryKind::sit, "sit"},
                       {CompanionAmbientCommentaryKind::hop, "hop"},
                       {CompanionAmbientCommentaryKind::rest, "rest"},
                       {CompanionAmbientCommentaryKind::notchGlance, "notchGlance"},
                       {CompanionAmbientCommentaryKind::notchWatch, "notchWatch"},
                       {CompanionAmbientCommentaryKind::notchGreeting, "notchGreeting"},
                       {CompanionAmbientCommentaryKind::landing, "landing"})

// What the user's talkativeness and voice-frequency settings decide: whether an ambient line is
// shown or spoken, how long holds and notch gaps last, how many steps free roaming takes. Pure;
// the autonomy controller gathers the facts and asks.
namespace CompanionAutonomyBehaviorPolicy {

// The chance (0..1) that a line of `kind` is shown.
double commentaryChance(CompanionAmbientCommentaryKind kind, CompanionTalkativenessLevel level);
// The chance (0..1) that a shown line of `kind` is spoken.
double ambientSpeechChance(CompanionAmbientCommentaryKind kind, CompanionVoiceFrequencyLevel level);
// The least time between two spoken ambient lines; absent at the silent level (never).
std::optional<double> ambientSpeechSpacingSeconds(CompanionVoiceFrequencyLevel level);
// A roll with draw `unit` from [0, 1) passes when it lies below `chance`, so a chance of 0 never
// passes.
bool rollPasses(double chance, double unit);

// Seconds of quiet before the next beat in the notch.
BehaviorSecondsRange notchQuietGapRange(CompanionTalkativenessLevel level, CompanionContextCategory category);
// How long routines hold; chattier companions hold shorter.
BehaviorSecondsRange sitHoldRange(CompanionTalkativenessLevel level, CompanionContextCategory category,
                                  bool extended);
BehaviorSecondsRange expressiveHoldRange(CompanionTalkativenessLevel level,
                                         CompanionContextCategory category);
BehaviorSecondsRange contextExcursionHoldRange(CompanionTalkativenessLevel level,
                                               CompanionContextCategory category);
BehaviorSecondsRange rechargeHoldRange(CompanionTalkativenessLevel level, CompanionContextCategory category);
// Walking steps of one free-roaming routine (drawn within bounds).
int activeRoamingStepCount(CompanionTalkativenessLevel level, CompanionContextCategory category,
                           RandomSource& random);

// The gates every autonomous routine asks before it shows or speaks a line of its own.

// The trimmed line when it may be shown, else none: held back for the routine kinds while
// proactive check-ins are enabled, blank lines never, otherwise by the commentary chance.
std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                 CompanionAmbientCommentaryKind kind,
                                                 CompanionTalkativenessLevel talkativeness,
                                                 bool proactiveCheckinsEnabled, RandomSource& random);
// Whether a shown line is also spoken: not blank, spaced enough since the last spoken ambient
// line (`secondsSinceLastAmbientSpeech`), and by the speech chance.
bool shouldSpeakAmbientCommentary(const std::optional<QString>& message, CompanionAmbientCommentaryKind kind,
                                  CompanionVoiceFrequencyLevel voiceFrequency,
                                  double secondsSinceLastAmbientSpeech, RandomSource& random);

// What the two speech gates read of the model.
struct AmbientSpeechFacts
{
    // The selected pack's voice profile is the hosted voice's ("elevenlabs").
    bool hostedVoiceProfile = false;
    double voiceOutputVolume = 0;
    bool voiceResponsesEnabled = false;
    CompanionPlacement activePlacement = CompanionPlacement::desktop;
    bool placementTransitionRunning = false;
    // Desktop thoughts only:
    bool playbackAllowsDesktopThoughtSpeech = false;
    bool reminderQueued = false;
    bool conversationPending = false;
    bool speechInputListening = false;
    bool speechSurfaceActive = false;
    bool speechAudioPlaying = false;
    // The titles of what the person has open (the front window's, the browser tabs'): a line
    // carrying one is shown but never spoken, since speech is synthesised off the machine.
    QStringList contextTitles;
};

// Volume at or below this counts as muted.
inline constexpr double mutedVoiceVolume = 0.005;

// Whether `line` quotes one of `titles` (its first words, as context cues cut them).
bool carriesContextTitle(const QString& line, const QStringList& titles);
// Whether speech of `line` may start now in the notch.
bool canStartAmbientNotchSpeech(const std::optional<QString>& line, const AmbientSpeechFacts& facts);
// Whether speech of `line` may start now as a desktop thought.
bool canStartAmbientDesktopThoughtSpeech(const std::optional<QString>& line, const AmbientSpeechFacts& facts);

} // namespace CompanionAutonomyBehaviorPolicy

} // namespace plumora
