#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"

namespace plumora {

struct CompanionConversationBeats::SilentBeatTeardown
{
    double holdSeconds = 0;
    bool beatStarted = false;
    CompanionConversationState state = CompanionConversationState::talkingNeutral;
    std::uint64_t sequenceID = 0;
    bool staged = false;
    bool activityExit = false;
    bool settledSit = false;
};

bool CompanionConversationBeats::startSilentDesktopConversationTalkingBeat(const QString& response,
                                                                           CompanionConversationState state,
                                                                           bool staged)
{
    auto& figure = m_services.neighbours.figure;
    if (!figure.isPresent() || !m_services.isDesktopPlacement() || conversationBaseIsExternallyOwned())
        return false;

    bool activityExit = false;
    bool holds = false;
    bool settledSit = false;
    bool moving = false;
    if (const auto activity = m_activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3) {
        activityExit = holds = true;
        settledSit = m_activities.currentDesktopSettledSitLoopAnimationName().has_value();
    } else if (m_activities.currentDesktopSettledSitLoopAnimationName()) {
        holds = settledSit = true;
    } else if (m_services.neighbours.autonomy.creatorActivitySequenceID() ||
               (staged && figure.activePerchPlatformID())) {
        holds = true;
    } else if (m_activities.currentDesktopBaseIsPhasedActivityWindDown()) {
        holds = true;
    } else if (figure.isTurning() || figure.isWalking() || figure.hasMotionSegment()) {
        moving = true;
    } else {
        figure.restoreDesktopIdlePose(false, false);
    }

    const bool beatStarted = startConversationOverlayBeat(state, response);
    const QString emote = CompanionConversationStates::conversationEmote(state);
    auto fallbackBase = conversationLiveBasePlayback(emote);
    if (!fallbackBase)
        fallbackBase = m_services.resolution.speakingPlayback();
    const bool lipSyncStarted = m_services.neighbours.speech.startSilentConversationLipSync(
        response, *fallbackBase,
        staged ? CompanionSpeechSurface::desktopStagedLine : CompanionSpeechSurface::desktopConversation);
    if (!beatStarted && !lipSyncStarted)
        return false;
    if (!holds && !moving)
        figure.beginMotionSequence();

    const SilentBeatTeardown teardown{estimatedCompanionSpeechDuration(response),
                                      beatStarted,
                                      state,
                                      figure.motionSequenceID(),
                                      staged,
                                      activityExit,
                                      settledSit};
    m_silentTeardownTask.start(
        [this, teardown](TaskContext context) { return runSilentTeardown(context, teardown); });
    return true;
}

QCoro::Task<> CompanionConversationBeats::runSilentTeardown(TaskContext context, SilentBeatTeardown teardown)
{
    co_await context.sleep(seconds(teardown.holdSeconds));
    m_services.neighbours.speech.endSilentConversationSpeechIfActive();
    auto& figure = m_services.neighbours.figure;
    if (!figure.isPresent())
        co_return;
    if (teardown.beatStarted && m_state != teardown.state)
        co_return;
    if (figure.motionSequenceID() != teardown.sequenceID || figure.isDragging() || figure.isAirborne())
        co_return;
    // Stopping the beat cancels this very task; what follows still runs, as nothing here waits.
    stopConversationOverlayBeat();
    const bool creatorActivity = m_services.neighbours.autonomy.creatorActivitySequenceID().has_value();
    if (teardown.staged || creatorActivity || teardown.activityExit || teardown.settledSit) {
        m_activities.settleDesktopPoseAfterStagedLine();
        co_return;
    }
    if (m_activities.currentDesktopBaseIsPhasedActivityWindDown())
        co_return;
    if (!figure.isTurning() && !figure.isWalking() && !figure.hasMotionSegment())
        figure.restoreDesktopIdlePose(false, false);
}

} // namespace plumora
