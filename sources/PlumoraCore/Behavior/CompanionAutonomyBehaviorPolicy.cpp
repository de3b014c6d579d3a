#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <array>

namespace plumora::CompanionAutonomyBehaviorPolicy {

namespace {

using Kind = CompanionAmbientCommentaryKind;
using Category = CompanionContextCategory;

std::size_t levelIndex(CompanionTalkativenessLevel level)
{
    return static_cast<std::size_t>(level);
}

std::size_t levelIndex(CompanionVoiceFrequencyLevel level)
{
    return static_cast<std::size_t>(level);
}

// Level factors from level 0 up; level 0 never passes.
constexpr std::array<double, 5> kCommentaryLevelFactors{0, 0.74, 0.84, 0.92, 0.98};
constexpr std::array<double, 5> kSpeechLevelFactors{0, 0.24, 0.48, 0.68, 0.82};
// Seconds between spoken ambient lines from level 1 up (level 0 never speaks).
constexpr std::array<double, 5> kSpeechSpacing{0, 45, 24, 12, 5};
// Chattier companions hold shorter.
constexpr std::array<double, 5> kHoldScale{1.12, 1.04, 1.0, 0.94, 0.88};
constexpr std::array<BehaviorSecondsRange, 5> kNotchQuietGapBase{
    {{68, 92}, {40, 60}, {22, 34}, {11, 18}, {5, 9}}};

struct KindFactors
{
    double commentary;
    double speech;
};

KindFactors kindFactors(Kind kind)
{
    switch (kind) {
    case Kind::expressiveHold:
        return {0.86, 0.72};
    case Kind::contextExcursion:
        return {0.9, 0.9};
    case Kind::sit:
        return {0.82, 0.78};
    case Kind::hop:
        return {0.7, 0.52};
    case Kind::rest:
        return {0.76, 0.64};
    case Kind::notchGlance:
        return {0.56, 0.18};
    case Kind::notchWatch:
        return {0.88, 0.84};
    case Kind::notchGreeting:
        return {1, 1};
    case Kind::landing:
        break;
    }
    return {0.35, 0.3};
}

double chance(std::size_t level, Kind kind, const std::array<double, 5>& levelFactors, double kindFactor)
{
    if (level == 0)
        return 0;
    if (kind == Kind::notchGreeting)
        return 1;
    return std::clamp(levelFactors[level] * kindFactor, 0.0, 1.0);
}

// Hold tables by category: sit, extended sit, expressive hold, context excursion, recharge.
struct HoldRow
{
    BehaviorSecondsRange sit;
    BehaviorSecondsRange extendedSit;
    BehaviorSecondsRange expressive;
    BehaviorSecondsRange excursion;
    BehaviorSecondsRange recharge;
};

HoldRow holdRow(Category category)
{
    switch (category) {
    case Category::music:
        return {{16, 22}, {24, 34}, {9, 14}, {14, 22}, {26, 38}};
    case Category::video:
        return {{18, 26}, {28, 38}, {10, 15}, {14, 22}, {26, 38}};
    case Category::interactive:
        return {{14, 20}, {22, 30}, {8, 12}, {12, 18}, {24, 36}};
    case Category::document:
    case Category::coding:
        return {{20, 28}, {30, 42}, {10, 16}, {16, 24}, {30, 44}};
    case Category::messaging:
        return {{16, 22}, {24, 34}, {8, 12}, {10, 16}, {24, 36}};
    case Category::browser:
        return {{16, 22}, {24, 34}, {9, 14}, {12, 20}, {24, 36}};
    case Category::focus:
        return {{22, 30}, {32, 44}, {12, 18}, {18, 26}, {30, 44}};
    case Category::meeting:
        return {{22, 30}, {32, 44}, {12, 18}, {16, 24}, {30, 44}};
    case Category::unknown:
        break;
    }
    return {{16, 22}, {24, 34}, {8, 13}, {10, 16}, {24, 36}};
}

BehaviorSecondsRange scaledHold(BehaviorSecondsRange base, CompanionTalkativenessLevel level, double floor,
                                double minimumSpan)
{
    const double scale = kHoldScale[levelIndex(level)];
    const double lower = std::max(floor, base.lower * scale);
    return {lower, std::max(base.upper * scale, lower + minimumSpan)};
}

double notchGapCategoryFactor(Category category)
{
    switch (category) {
    case Category::music:
    case Category::video:
        return 0.9;
    case Category::interactive:
    case Category::messaging:
    case Category::browser:
        return 0.96;
    case Category::document:
    case Category::coding:
    case Category::focus:
        return 1.08;
    case Category::meeting:
        return 1.2;
    case Category::unknown:
        break;
    }
    return 1.0;
}

bool hasText(const std::optional<QString>& line)
{
    return line && !line->trimmed().isEmpty();
}

} // namespace

double commentaryChance(CompanionAmbientCommentaryKind kind, CompanionTalkativenessLevel level)
{
    return chance(levelIndex(level), kind, kCommentaryLevelFactors, kindFactors(kind).commentary);
}

double ambientSpeechChance(CompanionAmbientCommentaryKind kind, CompanionVoiceFrequencyLevel level)
{
    return chance(levelIndex(level), kind, kSpeechLevelFactors, kindFactors(kind).speech);
}

std::optional<double> ambientSpeechSpacingSeconds(CompanionVoiceFrequencyLevel level)
{
    if (level == CompanionVoiceFrequencyLevel::silent)
        return std::nullopt;
    return kSpeechSpacing[levelIndex(level)];
}

bool rollPasses(double chance, double unit)
{
    return unit < chance;
}

BehaviorSecondsRange notchQuietGapRange(CompanionTalkativenessLevel level, CompanionContextCategory category)
{
    const BehaviorSecondsRange base = kNotchQuietGapBase[levelIndex(level)];
    const double factor = notchGapCategoryFactor(category);
    double lower = base.lower * factor;
    double upper = base.upper * factor;
    // The quietest levels may be lengthened by the context, never shortened.
    if (level == CompanionTalkativenessLevel::none || level == CompanionTalkativenessLevel::slow) {
        lower = std::max(lower, base.lower);
        upper = std::max(upper, base.upper);
    }
    lower = std::max(5.0, lower);
    return {lower, std::max(upper, lower + 2)};
}

BehaviorSecondsRange sitHoldRange(CompanionTalkativenessLevel level, CompanionContextCategory category,
                                  bool extended)
{
    const HoldRow row = holdRow(category);
    return extended ? scaledHold(row.extendedSit, level, 10, 4) : scaledHold(row.sit, level, 10, 2);
}

BehaviorSecondsRange expressiveHoldRange(CompanionTalkativenessLevel level, CompanionContextCategory category)
{
    return scaledHold(holdRow(category).expressive, level, 3.4, 1.4);
}

BehaviorSecondsRange contextExcursionHoldRange(CompanionTalkativenessLevel level,
                                               CompanionContextCategory category)
{
    return scaledHold(holdRow(category).excursion, level, 3.8, 1.8);
}

BehaviorSecondsRange rechargeHoldRange(CompanionTalkativenessLevel level, CompanionContextCategory category)
{
    return scaledHold(holdRow(category).recharge, level, 5, 2);
}

int activeRoamingStepCount(CompanionTalkativenessLevel level, CompanionContextCategory category,
                           RandomSource& random)
{
    const int spread = category == Category::music || category == Category::interactive ? 2 : 1;
    switch (level) {
    case CompanionTalkativenessLevel::none:
    case CompanionTalkativenessLevel::slow:
        return 2;
    case CompanionTalkativenessLevel::balanced:
        return 2 + static_cast<int>(random.uniformInt(0, spread));
    case CompanionTalkativenessLevel::social:
    case CompanionTalkativenessLevel::chatty:
        break;
    }
    return 3 + static_cast<int>(random.uniformInt(0, spread - 1));
}

std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                 CompanionAmbientCommentaryKind kind,
                                                 CompanionTalkativenessLevel talkativeness,
                                                 bool proactiveCheckinsEnabled, RandomSource& random)
{
    // While proactive check-ins speak for the companion, its routines keep their own lines.
    const bool routineKind = kind == Kind::expressiveHold || kind == Kind::contextExcursion ||
                             kind == Kind::sit || kind == Kind::hop || kind == Kind::rest;
    if (proactiveCheckinsEnabled && routineKind)
        return std::nullopt;
    if (!line)
        return std::nullopt;
    const QString trimmed = line->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!rollPasses(commentaryChance(kind, talkativeness), random.nextUnit()))
        return std::nullopt;
    return trimmed;
}

bool shouldSpeakAmbientCommentary(const std::optional<QString>& message, CompanionAmbientCommentaryKind kind,
                                  CompanionVoiceFrequencyLevel voiceFrequency,
                                  double secondsSinceLastAmbientSpeech, RandomSource& random)
{
    if (!hasText(message))
        return false;
    const std::optional<double> spacing = ambientSpeechSpacingSeconds(voiceFrequency);
    if (!spacing || secondsSinceLastAmbientSpeech < *spacing)
        return false;
    return rollPasses(ambientSpeechChance(kind, voiceFrequency), random.nextUnit());
}

bool carriesContextTitle(const QString& line, const QStringList& titles)
{
    // Cues are cut to their first 28 or 30 characters; a shorter start still names the title.
    constexpr qsizetype quotedLength = 16;
    for (const QString& title : titles) {
        const QString start = title.trimmed().left(quotedLength).trimmed();
        if (!start.isEmpty() && line.contains(start, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool canStartAmbientNotchSpeech(const std::optional<QString>& line, const AmbientSpeechFacts& facts)
{
    return facts.hostedVoiceProfile && facts.voiceOutputVolume > mutedVoiceVolume &&
           facts.voiceResponsesEnabled && facts.activePlacement == CompanionPlacement::notch &&
           !facts.placementTransitionRunning && hasText(line) &&
           !carriesContextTitle(*line, facts.contextTitles);
}

bool canStartAmbientDesktopThoughtSpeech(const std::optional<QString>& line, const AmbientSpeechFacts& facts)
{
    return facts.hostedVoiceProfile && facts.voiceOutputVolume > mutedVoiceVolume &&
           facts.playbackAllowsDesktopThoughtSpeech && facts.voiceResponsesEnabled &&
           facts.activePlacement == CompanionPlacement::desktop && !facts.reminderQueued &&
           !facts.conversationPending && !facts.speechInputListening && !facts.speechSurfaceActive &&
           !facts.speechAudioPlaying && hasText(line) && !carriesContextTitle(*line, facts.contextTitles);
}

} // namespace plumora::CompanionAutonomyBehaviorPolicy
