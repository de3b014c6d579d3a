#pragma once

// What the desktop figure is visibly doing, read from the clips on its base track: the reviewed
// activity it is in, the authored sit it is held in and how it stands up, whether it is
// already leaving, and the line that tells the chat model about it. Pure functions of the
// figure's state; the model passes what it holds.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

namespace plumora {

class CompanionPack;

// The base track of the desktop figure and whose pack it plays.
struct CompanionDesktopBaseState
{
    // Off the desktop every query answers none or false.
    bool isDesktopPlacement = false;
    // The looping clip the base settles into once its queue has played.
    std::optional<QString> settledBaseAnimationName;
    // The clip on the base track now.
    std::optional<QString> currentBaseAnimationName;
    const CompanionPack* pack = nullptr;
    const CompanionAnimationSemanticCatalog* catalog = nullptr;
    // Starts every status sentence of the activity tables.
    QString companionName;

    // Settled first, then current; absent ones left out, a name may come twice.
    std::vector<QString> baseCandidates() const;
};

// What the figure does once a line spoken on the desktop stage has ended.
struct CompanionPoseAfterStagedLine
{
    enum class Action {
        // Off the desktop, in a phased activity, perched, or in a creator activity.
        keep,
        // Apply the sit loop, looping, emote "rest", without restarting an identical playback.
        holdSitLoop,
        // Restore an idle pose, keeping the presence line, without preferring a full-body clip.
        restoreIdle
    };
    Action action = Action::keep;
    std::optional<QString> sitLoopAnimationName;

    bool operator==(const CompanionPoseAfterStagedLine&) const = default;
};

namespace CompanionCurrentDesktopActivity {

// The phased activity (one with an exit) whose enter, loop or variation clip is on the base, as
// the first category that holds it built it.
std::optional<ReviewedBriskoDesktopActivityDescriptor>
currentDesktopPhasedActivityDescriptor(const CompanionDesktopBaseState& base);
// The authored sit loop the figure is held in: a sit variant's loop on the base, or the first
// sit loop when the base is an overlay base that sits.
std::optional<QString> currentDesktopSettledSitLoopAnimationName(const CompanionDesktopBaseState& base);
// The stand-up clip of that sit; none while perched on a window.
std::optional<QString> currentDesktopSitStandUpAnimationName(const CompanionDesktopBaseState& base,
                                                             bool isPerched);
// Whether the base already plays an activity's or a sit's exit.
bool currentDesktopBaseIsPhasedActivityWindDown(const CompanionDesktopBaseState& base);
// That, or a base whose name is a phase-3 clip whether or not any table knows it.
bool currentDesktopBaseIsAuthoredActivityExit(const CompanionDesktopBaseState& base);
// "sleep" or "napping" in the lower-cased name, or the roles sleep or drowsy.
bool isSleepFamilyAnimationName(const QString& name, const CompanionAnimationSemanticCatalog* catalog);
// The activity plays its exit before a conversation reply: its flag, or a sleep-like enter or
// loop clip (variations and the exit are not looked at). Placement plays no part.
bool desktopActivityWindsDownForConversationReply(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                                  const CompanionAnimationSemanticCatalog* catalog);
// The sentence the chat's system prompt carries about what the companion visibly does.
std::optional<QString> companionCurrentActivityPromptLine(const CompanionDesktopBaseState& base);
CompanionPoseAfterStagedLine poseAfterStagedLine(const CompanionDesktopBaseState& base, bool isPerched,
                                                 bool creatorActivityRunning);

} // namespace CompanionCurrentDesktopActivity

} // namespace plumora
