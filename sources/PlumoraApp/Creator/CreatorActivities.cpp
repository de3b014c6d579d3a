#include "PlumoraApp/Creator/CreatorActivities.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

CreatorActivities::CreatorActivities(const CreatorFigure& figure, QObject* parent)
    : QObject(parent), m_figure(figure)
{
}

CreatorActivities::~CreatorActivities() = default;

void CreatorActivities::creatorStartActivity(const QString& familyID)
{
    const CreatorFigure& figure = m_figure;
    if (!figure.onDesktop()) {
        figure.setStatus(QStringLiteral("Move ") + figure.companionName() +
                         QStringLiteral(" to the desktop to start activities"));
        return;
    }
    if (figure.draggedOrAirborne())
        return;
    const auto found = figure.choices.creatorActivityDescriptor(familyID);
    if (!found) {
        figure.setStatus(figure.companionName() + QStringLiteral(" has no ") + familyID +
                         QStringLiteral(" activity"));
        return;
    }
    const std::uint64_t sequenceID = figure.claimSequence();
    figure.locomotion.holdDesktopPosition();
    figure.releaseReactiveState();
    figure.setStatus(found->status);
    const QString emote = found->emote;
    figure.scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    figure.run().dropCreatorQueue();
    figure.setCreatorSequenceID(sequenceID);
    figure.run().setCreatorActivityFamilyID(familyID);

    // Held until it is stopped: the routine ends through its sequence, not a cancellation.
    ReviewedBriskoDesktopActivityDescriptor descriptor = *found;
    descriptor.holdRange = {phasedHoldSeconds, phasedHoldSeconds};
    descriptor.interruptsForConversationReply = false;
    startTask(figure.clock, this, QStringLiteral("creator-activity"),
              [this, descriptor = std::move(descriptor), sequenceID](TaskContext context) -> QCoro::Task<> {
                  co_await runActivity(std::move(context), std::move(descriptor), sequenceID);
              });
}

QCoro::Task<> CreatorActivities::runActivity(TaskContext context,
                                             ReviewedBriskoDesktopActivityDescriptor descriptor,
                                             std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    bool mayPerform = true;
    if (descriptor.requiredFacing && *descriptor.requiredFacing != figure.stage.desktopCompanionFacing())
        mayPerform = co_await figure.locomotion.turn().performDesktopTurn(context, *descriptor.requiredFacing,
                                                                          sequenceID);
    else
        figure.stage.setDesktopIsTurning(false);
    if (mayPerform &&
        figure.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false)) {
        const bool phased = descriptor.phase1 || !descriptor.phase2Loops.empty() || descriptor.phase3;
        if (phased)
            co_await figure.autonomy.reviewedActivities().performReviewedBriskoDesktopPhasedActivity(
                context, descriptor, sequenceID);
        else
            co_await performReviewedBriskoDesktopActivityOneShotFallback(context, descriptor, sequenceID);
    }
    if (figure.creatorOwns(sequenceID)) {
        figure.setCreatorSequenceID(std::nullopt);
        figure.run().setCreatorActivityFamilyID(std::nullopt);
    }
}

QCoro::Task<bool> CreatorActivities::performReviewedBriskoDesktopActivityOneShotFallback(
    TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    if (!descriptor.oneShotAnimationName)
        co_return false;
    figure.playOnce(*descriptor.oneShotAnimationName);
    co_await context.sleepTolerant(seconds(figure.clipWait(*descriptor.oneShotAnimationName, oneShotShortest,
                                                           oneShotLongest, oneShotWithoutScene)));
    const bool mayContinue =
        figure.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false);
    if (mayContinue)
        figure.restoreIdle();
    co_return mayContinue;
}

} // namespace plumora
