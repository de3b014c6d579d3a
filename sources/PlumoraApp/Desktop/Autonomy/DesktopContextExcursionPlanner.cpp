#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursionPlanner.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora {

namespace {

constexpr qsizetype kExcursionCueCharacters = 30;

struct ExcursionMood
{
    const char* phrase;
    DesktopContextExcursionStyle style;
};

// The status phrase after the companion's name, and the perch style, of each category that has
// an excursion. Interactive contexts pick dance or curious by chance.
std::optional<ExcursionMood> excursionMood(CompanionContextCategory category)
{
    using C = CompanionContextCategory;
    using S = DesktopContextExcursionStyle;
    switch (category) {
    case C::music:
        return ExcursionMood{" climbed up for the soundtrack", S::dancePerch};
    case C::video:
        return ExcursionMood{" perched for the scene", S::watchPerch};
    case C::interactive:
        return ExcursionMood{" jumped in on the action", S::dancePerch};
    case C::document:
        return ExcursionMood{" found a quiet reading perch", S::quietPerch};
    case C::coding:
        return ExcursionMood{" climbed up to inspect the problem", S::quietPerch};
    case C::messaging:
        return ExcursionMood{" perched near the conversation", S::watchPerch};
    case C::browser:
        return ExcursionMood{" climbed up to investigate", S::curiousPerch};
    case C::focus:
        return ExcursionMood{" settled into quiet watch", S::quietPerch};
    case C::meeting:
    case C::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<DesktopContextExcursionPlan>
DesktopContextExcursionPlanner::contextExcursionPlan(const ContextSnapshot& snapshot,
                                                     CompanionContextCategory category) const
{
    const std::optional<ExcursionMood> mood = excursionMood(category);
    if (!mood)
        return std::nullopt;
    const auto stage = m_parts.stage.currentDesktopStageMetrics();
    if (!stage)
        return std::nullopt;
    const DesktopContextStageMetrics metrics{stage->visibleFrame, stage->stageSize, stage->avatarSize};
    const auto geometry = CompanionContextHeuristics::excursionGeometry(snapshot, category, metrics);
    if (!geometry)
        return std::nullopt;
    const auto holdRange = CompanionAutonomyBehaviorPolicy::contextExcursionHoldRange(
        m_parts.talkativeness.talkativenessLevel(), category);

    RandomSource& random = m_parts.random;
    const double centerX = random.chance(0.5) ? geometry->leftCenterX : geometry->rightCenterX;
    DesktopContextExcursionPlan plan;
    plan.targetProgress = DesktopStageMath::progress(centerX - metrics.visibleFrame.left(), metrics.stageSize,
                                                     metrics.avatarSize);
    plan.targetLift = geometry->targetLift;
    plan.style = mood->style;
    if (category == CompanionContextCategory::interactive && random.chance(0.5))
        plan.style = DesktopContextExcursionStyle::curiousPerch;
    plan.status = m_parts.chat.companionName() + QString::fromUtf8(mood->phrase);

    const auto clipped = [](std::optional<QString> cue) {
        if (cue)
            cue = CommentaryLines::leadingCharacters(*cue, kExcursionCueCharacters);
        return cue;
    };
    const std::optional<QString> cue = m_parts.memory.contextCue(snapshot);
    const std::optional<QString> application =
        snapshot.frontmostApplicationName.isEmpty()
            ? std::nullopt
            : std::optional<QString>(snapshot.frontmostApplicationName);
    const DesktopRoutineCuedLine line = DesktopRoutineLines::draw(
        PlumoraAmbientCommentaryLibrary::contextExcursionCandidates(category, clipped(cue)),
        PlumoraAmbientCommentaryLibrary::contextExcursionCandidates(category, clipped(application)),
        cue == application, random);
    plan.message = line.shown;
    plan.spokenMessage = line.spoken;
    plan.holdSeconds = holdRange.lower + (holdRange.upper - holdRange.lower) * random.nextUnit();
    return plan;
}

} // namespace plumora
