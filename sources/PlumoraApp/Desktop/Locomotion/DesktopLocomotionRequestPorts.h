#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Behavior/BehaviorArchetype.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionDriveState.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What the locomotion requests (the tools' requests, a conversation's movement, the hobby venues
// and the test jump) ask of the desktop autonomy, its behaviour model and the menu panel. The
// hub hands it in once autonomy exists; unset, the answer written beside each call is used.
class DesktopLocomotionRequestAutonomy
{
public:
    virtual ~DesktopLocomotionRequestAutonomy();

    // The user's spot on the stage floor. Unset: none.
    virtual std::optional<double> userHotspotProgress() const = 0;
    // What the user is doing now. Unset: unknown.
    virtual CompanionContextCategory currentContextCategory() const = 0;
    // A conversation, the menu panel, the action menu, the chat, a drag or a flight holds
    // autonomy. Unset: no.
    virtual bool desktopAutonomyBlockedByUserInteraction() const = 0;
    // The menu panel is open. Unset: closed.
    virtual bool menuPresented() const = 0;

    // The idle-activity cooldowns ("reviewed:" + family, "ambient:" + kind). Unset: nothing
    // cools down and nothing is marked.
    virtual bool isDesktopIdleActivityCoolingDown(const QString& key, const QDateTime& now) const = 0;
    virtual void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate) = 0;
    // Raised while an in-place activity may go on although a conversation is active.
    virtual void adjustInPlaceActivityConversationToleranceDepth(int delta) = 0;

    // Advances the stored drive to `now` for that presence and answers it. Unset: none.
    virtual std::optional<CompanionDriveState> advanceDrive(const QDateTime& now, UserPresence presence) = 0;
    // Records a finished behaviour in the drive. Unset: nothing is recorded.
    virtual void applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime& now) = 0;

    // Stands the companion up from a seated or activity pose and waits for its exit clip.
    virtual QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context) = 0;
};

// The performer of the companion's activities (the activities part). Unset: nothing is wound down
// and no activity is performed.
class DesktopLocomotionActivityPerformer
{
public:
    virtual ~DesktopLocomotionActivityPerformer();
    // Whether anything performs activities; a stand-in with no performer behind it says no, and
    // then no hobby is chosen for it.
    virtual bool performsActivities() const { return true; }
    // Makes a running phased activity play its exit phase when it has one.
    virtual void windDownDesktopPhasedActivityForConversationIfNeeded() = 0;
    // Performs the reviewed activity family when it exists and suits the category.
    virtual QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                   CompanionContextCategory category) = 0;
};

// The companion's own perches on windows (the perch part implements it). Unset: no window is ever
// found.
class DesktopLocomotionRequestPerching
{
public:
    virtual ~DesktopLocomotionRequestPerching();
    // The platform id of a window of the application (its desktop-file id or WM_CLASS) that the
    // companion may perch on now; none when it has no usable window.
    virtual std::optional<QString> selectAutonomousPerchTargetID(const QString& matchingBundleID) = 0;
    // Commits a perch on that window; false when the perch gates refuse.
    virtual bool beginAutonomousSnapPerch(const QString& targetID) = 0;
    // Picks a window and commits a perch that performs the hobby for `sustainSeconds`; false when
    // there is no window or the gates refuse.
    virtual bool beginAutonomousHobbyPerch(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                           double sustainSeconds) = 0;
    // Autonomous perches are spaced from this moment.
    virtual void setDesktopLastAutonomousPerchAt(const QDateTime& at) = 0;
};

} // namespace plumora
