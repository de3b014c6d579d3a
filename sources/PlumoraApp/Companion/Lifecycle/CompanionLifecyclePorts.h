#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionPack;

// What the companion's comings and goings ask of parts that own them elsewhere, each through a
// relay its owner's composition joins: while none is joined its steps are skipped (a question
// gets the answer written beside it).

// The figure's walks, turns and hops on the desktop (locomotion) and the wind-down of a resting
// pose before a swap (autonomy).
class CompanionSwapStage
{
public:
    virtual ~CompanionSwapStage();
    // Stands the figure up from a resting pose; returns once it stands.
    virtual QCoro::Task<> windDownRestingPose(TaskContext context) = 0;
    // Starts a walk along the floor and returns at once; the figure walks on.
    virtual void beginWalk(const DesktopTravelPlan& plan) = 0;
    // Ends the running walk with the figure at `progress`.
    virtual void completeWalk(double progress) = 0;
    // Walks the plan to its end, facing the way it goes.
    virtual QCoro::Task<> walkCycle(TaskContext context, DesktopTravelPlan plan) = 0;
    // Turns the figure to `facing` as motion `sequenceID`.
    virtual QCoro::Task<> turn(TaskContext context, DesktopCompanionFacing facing,
                               std::uint64_t sequenceID) = 0;
};

// The desktop camera, which the removal at sign-out closes: a recording stops and its file is
// discarded, the framing and the review close.
class CompanionRemovalCamera
{
public:
    virtual ~CompanionRemovalCamera();
    virtual QCoro::Task<> closeDesktopCameraForCompanionRemoval() = 0;
};

// How the companion shows at the notch (the autonomy's notch presence).
enum class CompanionNotchPresenceState { crown, peek, speaking };

class CompanionNotchPresence
{
public:
    virtual ~CompanionNotchPresence();
    virtual CompanionNotchPresenceState notchPresenceState() const = 0;
    virtual void setNotchPresence(CompanionNotchPresenceState state, const std::optional<QString>& message,
                                  bool syncPlayback, bool preserveShoulder, bool restartTransition) = 0;
};

// What belonged to the outgoing companion in the features of quests, rewards, reminders, pokes,
// hotspots, accessories, gags and perches.
class CompanionSwapResets
{
public:
    virtual ~CompanionSwapResets();
    // The figure perches on a window or an element, or is on its way there.
    virtual bool perchActive() const = 0;
    // Ends that perch (the perch is replaced).
    virtual void cancelActivePerch() = 0;
    // The quest knock, the reward reveal, the reminders and note of the day, the poke count, the
    // user's hotspot and the accessory commentary of this menu session.
    virtual void clearOutgoingCompanionState() = 0;
    virtual void cancelActiveDesktopGags() = 0;
};

// The onboarding's pre-sign-in companion picker, which takes the menu's companion cards while it
// shows.
class CompanionPickerOnboarding
{
public:
    virtual ~CompanionPickerOnboarding();
    virtual bool preAuthCompanionSelectionActive() const = 0;
    // The picker shows, or a signed-in user who has not finished onboarding has no companion and
    // no run: the switcher asks them to choose one.
    virtual bool companionSelectionPromptActive() const = 0;
    // A card chosen in the open picker: a companion with an intro waits for confirmation, any
    // other is remembered for after the sign-in.
    virtual void chooseCompanionInPreAuthSelection(const CompanionPack& pack) = 0;
    // A card chosen at the prompt: the companion waits for confirmation.
    virtual void askToConfirmCompanion(const QString& companionID) = 0;
};

} // namespace plumora
