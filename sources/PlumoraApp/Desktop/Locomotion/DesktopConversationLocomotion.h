#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <vector>

namespace plumora {

class Clock;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionDesktopActivityQueries;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionActivityPerformer;
class DesktopLocomotionController;
class DesktopLocomotionRequestAutonomy;
class DesktopStageModel;
class DesktopTravelChooser;
class InputIdleSource;
class RandomSource;
struct BehaviorCandidate;

// The companion's movement while the user talks with it: on each ambient pass of a conversation
// the roaming loop asks for one move that keeps the figure alive without leaving the talk: a
// walk to the next display when one is due, now and then a hobby it can do on the spot, else a
// short walk, a trot or a fresh idle pose. Main thread.
class DesktopConversationLocomotion : public QObject
{
    Q_OBJECT

public:
    static constexpr double hobbyChance = 0.35;
    static constexpr double idleVariationWeight = 0.62;
    static constexpr double walkWeight = 0.28;
    static constexpr double trotWeight = 0.1;
    // A figure this far or farther from both stage ends counts as central.
    static constexpr double centralMargin = 0.18;

    struct Parts
    {
        DesktopLocomotionController& locomotion;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        const CompanionAnimationResolution& resolution;
        const CompanionDesktopActivityQueries& activities;
        DesktopTravelChooser& travelChooser;
        RandomSource& random;
        Clock& clock;
        // The conversation composite an idle variation refreshes.
        CompanionConversationComposite& conversationComposite;
        // Autonomy, built after this, for the context, the drive and the cooldowns (a relay it
        // joins), and its activities, which perform the hobbies.
        DesktopLocomotionRequestAutonomy& autonomy;
        DesktopLocomotionActivityPerformer& performer;
        // How long the user has been away; none on a platform without one (then the user counts
        // as present).
        const InputIdleSource* inputIdle = nullptr;
    };

    // All parts outlive it.
    explicit DesktopConversationLocomotion(Parts parts, QObject* parent = nullptr);

    // One conversation move; returns when it has ended.
    QCoro::Task<> performNextDesktopConversationLocomotion(TaskContext context);

    // The reviewed activities that can be done on the spot while talking, as candidates in the
    // order the pack's table lists them.
    std::vector<BehaviorCandidate> conversationHobbyCandidates() const;

private:
    bool responseAnimationPlaying() const;
    bool activityOwnsTheFigure() const;
    bool hobbyIsEligible(const ReviewedBriskoDesktopActivityDescriptor& descriptor, bool central) const;
    QCoro::Task<bool> startConversationInPlaceHobbyIfEligible(TaskContext context);

    Parts m_parts;
};

} // namespace plumora
