#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopActivityClips.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCleaningActivity.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionSceneModel;
class DesktopAutonomyContext;
class DesktopAutonomyGates;
class DesktopBehaviorChoice;
class DesktopCreatorRun;
class DesktopHobbyVenues;
class DesktopIdleActivityCooldownTable;
class DesktopStageModel;
class DesktopTravelPlanner;
class InputIdleSource;
class MenuPanelPresence;
class RandomSource;
struct DesktopAutonomyCollaborators;

// The pack's reviewed activities on the desktop: the family played where it is performed
// (phased, one-shot, or the cleaning family's own performance), its wind-down when a
// conversation begins, and the resting pose a conversation may keep. Main thread.
class DesktopReviewedActivities : public QObject, public DesktopLocomotionActivityPerformer
{
    Q_OBJECT

public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const MenuPanelPresence& menu;
        DesktopIdleActivityCooldownTable& cooldowns;
        DesktopAutonomyGates& gates;
        DesktopAutonomyContext& context;
        DesktopBehaviorChoice& choice;
        DesktopCreatorRun& creator;
        const DesktopAutonomyCollaborators& collaborators;
        // What the activities play through besides locomotion: the pack's clips and activity
        // tables, the conversation's layered states, hobby venues, travel plans, the status line.
        CompanionAnimationServices animation;
        CompanionDesktopActivityQueries& activityQueries;
        CompanionConversationBeats& conversation;
        DesktopHobbyVenues& venues;
        const DesktopTravelPlanner& travelPlans;
        AppStatusModel& status;
        // The chat turn's thinking mark, built after autonomy (a relay the turn's thinking
        // joins): an exit clip is not followed while a reply thinks.
        const DesktopReplyThinking& replyThinking;
        // Null: the user counts as present.
        InputIdleSource* inputIdle = nullptr;
    };
    explicit DesktopReviewedActivities(const Parts& parts, QObject* parent = nullptr);
    ~DesktopReviewedActivities() override;

    // Plays the family for the category when it may play now, after taking the figure where it
    // is performed; false only when it played nothing and recorded a no-op.
    QCoro::Task<bool> performReviewedBriskoDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                     CompanionContextCategory category);
    // The same, as the tools' and the conversation's moves ask it.
    QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                           CompanionContextCategory category) override;
    // Enter, the held loops with variations, exit, idle again; true when the exit ran. Runs under
    // `sequenceID` and stops quietly once another motion takes the figure.
    QCoro::Task<bool> performReviewedBriskoDesktopPhasedActivity(
        TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID);
    // The cleaning family: floor and wall segments, walking to the wall and back while it cleans.
    // Falls back to the phased playback when the pack lacks one of the clips it alternates.
    QCoro::Task<bool> performMopwellCleaningPhasedActivity(TaskContext context,
                                                           ReviewedBriskoDesktopActivityDescriptor descriptor,
                                                           std::uint64_t sequenceID);
    // The families of the selected pack offered for the category (all their clips exist).
    struct ReviewedFamily
    {
        QString familyID;
        QString emote;
        bool isPhased = false;
    };
    std::vector<ReviewedFamily> eligibleReviewedFamilies(CompanionContextCategory category) const;
    // The figure is in a phased activity with an exit clip, or seated on the floor.
    bool desktopActivityHasExitPose() const;
    bool currentDesktopBaseIsPhasedActivityWindDown() const;
    // A conversation begins: the activity or sit plays its exit once, then the figure stands idle.
    void windDownDesktopPhasedActivityForConversationIfNeeded() override;
    // A conversation begins: the figure keeps its activity or seated pose; true when it does.
    bool holdDesktopRestingPoseForConversationIfNeeded();
    // Whether a spoken desktop thought may start over the clip playing now.
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const;

    // The clip's length in the loaded scene (`fallback` without one), clamped.
    double activityClipWait(const QString& animationName, double fallback, double lower, double upper) const;
    bool sceneHasActivityClip(const QString& animationName) const;
    double secondsSinceLastUserInput() const;

private:
    QCoro::Task<bool> performReviewedBriskoDesktopOneShotActivity(
        TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID);
    void recordReviewedFamilyNoop(const QString& familyID, const QString& reason);
    bool activityGuard(const TaskContext& context, std::uint64_t sequenceID) const;
    // The exit of the activity or floor sit the figure is in.
    std::optional<QString> desktopActivityExitAnimationName() const;
    // The selected pack's activities for the category, statuses naming the companion.
    std::vector<ReviewedBriskoDesktopActivityDescriptor>
    reviewedDesktopActivityDescriptors(CompanionContextCategory category) const;
    // Starts the clip on the base track, no overlays, restarting an identical playback.
    void playActivityClip(const QString& animationName, bool loops,
                          std::vector<NativeSpineQueuedAnimation> queued);

    Parts m_parts;
    DesktopActivityClips m_clips;
    DesktopCleaningActivity m_cleaning;
};

} // namespace plumora
