#include "PlumoraApp/Creator/CreatorQueuePlayer.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorMoves.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Creator/CreatorWindowJumps.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

CreatorQueuePlayer::CreatorQueuePlayer(Parts parts, QObject* parent)
    : QObject(parent), m_figure(parts.figure), m_moves(parts.moves), m_windowJumps(parts.windowJumps)
{
}

CreatorQueuePlayer::~CreatorQueuePlayer() = default;

void CreatorQueuePlayer::creatorPlayQueue(std::vector<CreatorQueueEntry> queue)
{
    const CreatorFigure& figure = m_figure;
    if (queue.empty())
        return;
    if (!figure.onDesktop()) {
        figure.setStatus(QStringLiteral("Move ") + figure.companionName() +
                         QStringLiteral(" to the desktop to play the queue"));
        return;
    }
    if (figure.draggedOrAirborne())
        return;
    DesktopCreatorRun& run = figure.run();
    const std::uint64_t sequenceID = figure.claimSequence();
    figure.locomotion.holdDesktopPosition();
    figure.releaseReactiveState();
    figure.setCreatorSequenceID(sequenceID);
    run.setCreatorActivityFamilyID(std::nullopt);
    run.setCreatorQueueIsPlaying(true);
    // A cancelled task resumes at once: cancelled only now, the old queue's clean-up finds the
    // new sequence and leaves it, and the playing flag stays up throughout.
    run.cancelCreatorQueueTask();
    run.setCreatorQueueTask(
        startTask(figure.clock, this, QStringLiteral("creator-queue"),
                  [this, queue = std::move(queue), sequenceID](TaskContext context) mutable -> QCoro::Task<> {
                      co_await playQueue(std::move(context), std::move(queue), sequenceID);
                  }));
}

QCoro::Task<> CreatorQueuePlayer::playQueue(TaskContext context, std::vector<CreatorQueueEntry> queue,
                                            std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    bool finished = true;
    for (const CreatorQueueEntry& entry : queue) {
        if (!figure.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false)) {
            finished = false;
            break;
        }
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> performing = performEntry(context, entry, sequenceID);
        if (!co_await std::move(performing)) {
            finished = false;
            break;
        }
    }
    // A figure perched by a last window jump stays on its window.
    if (finished &&
        figure.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false) &&
        !figure.perched())
        figure.restoreIdle();
    if (figure.creatorOwns(sequenceID)) {
        figure.setCreatorSequenceID(std::nullopt);
        figure.run().setCreatorQueueIsPlaying(false);
    }
}

QCoro::Task<bool> CreatorQueuePlayer::performEntry(TaskContext context, const CreatorQueueEntry& entry,
                                                   std::uint64_t& sequenceID)
{
    const CreatorFigure& figure = m_figure;
    using Entry = CreatorQueueEntry;
    if (const auto* animation = std::get_if<Entry::Animation>(&entry.kind)) {
        if (figure.sceneContains(animation->name))
            co_await playClip(context, animation->name, animationShortest, animationWithoutScene);
        co_return true;
    }
    if (const auto* event = std::get_if<Entry::Event>(&entry.kind)) {
        if (figure.sceneContains(event->clip)) {
            figure.scene.updateState(
                [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("playful"); });
            co_await playClip(context, event->clip, eventShortest, eventWithoutScene);
        }
        co_return true;
    }
    if (const auto* activity = std::get_if<Entry::Activity>(&entry.kind)) {
        auto descriptor = figure.choices.creatorActivityDescriptor(activity->familyID);
        if (!descriptor)
            co_return true;
        descriptor->holdRange = {activityHoldSeconds, activityHoldSeconds};
        descriptor->interruptsForConversationReply = false;
        if (descriptor->requiredFacing &&
            *descriptor->requiredFacing != figure.stage.desktopCompanionFacing()) {
            QCoro::Task<bool> turning =
                figure.locomotion.turn().performDesktopTurn(context, *descriptor->requiredFacing, sequenceID);
            if (!co_await std::move(turning))
                co_return false;
        }
        co_return co_await figure.autonomy.reviewedActivities().performReviewedBriskoDesktopPhasedActivity(
            context, *descriptor, sequenceID);
    }
    if (const auto* move = std::get_if<Entry::Move>(&entry.kind))
        co_return co_await m_moves.performCreatorQueuedMove(context, move->style, move->direction,
                                                            move->distance, sequenceID);
    const auto& jump = std::get<Entry::Jump>(entry.kind);
    const std::optional<std::uint64_t> next = co_await m_windowJumps.performCreatorQueuedWindowJump(
        context, jump.style, jump.platformID, sequenceID);
    if (!next)
        co_return false;
    sequenceID = *next;
    co_return true;
}

QCoro::Task<> CreatorQueuePlayer::playClip(TaskContext context, QString clip, double shortest,
                                           double withoutScene)
{
    // No scene at that moment: the clip cannot show, so the queue waits the fallback time.
    const double wait = m_figure.clipWait(clip, shortest, clipLongest, withoutScene);
    m_figure.playOnce(clip);
    co_await context.sleepTolerant(seconds(wait));
}

} // namespace plumora
