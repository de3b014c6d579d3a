#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora {

namespace {

// The clip on the figure's base track now, else the requested base animation.
std::optional<QString> currentDesktopBaseAnimationName(const CompanionSceneModel& scene)
{
    if (const auto& playback = scene.companionPlayback()) {
        for (const auto& track : playback->tracks)
            if (track.trackIndex == 0 && track.animationName)
                return track.animationName;
    }
    return scene.companionAnimationName();
}

} // namespace

CompanionSpeechController::SpeechPose CompanionSpeechController::beginDesktopConversationSpeechPose(
    const QString& response, const std::optional<CompanionAnimationPlayback>& basePlayback,
    const std::optional<CompanionConversationState>& conversationState)
{
    m_parts.state.setDesktopIsSpeaking(true);
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    const QString lastEmote = m_parts.scene.state().lastEmote;

    // A gag that owns the base keeps it; the mouth is laid over what it plays.
    if (beats.conversationBaseIsExternallyOwned()) {
        if (const auto current = currentDesktopBaseAnimationName(m_parts.scene)) {
            const CompanionAnimationPlayback held{current, true, {}, {}, lastEmote};
            beats.setActiveSpeechBasePlayback(held);
            beats.applyConversationComposite();
            return {held, false};
        }
    }
    const auto liveBase = beats.conversationLiveBasePlayback(lastEmote);
    // An activity with a closing phase keeps running under the mouth.
    if (const auto activity = activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3 && liveBase) {
        beats.setActiveSpeechBasePlayback(liveBase);
        beats.applyConversationComposite();
        return {*liveBase, true};
    }
    CompanionAnimationPlayback base =
        liveBase ? *liveBase : (basePlayback ? *basePlayback : m_parts.resolution.speakingPlayback());
    if (conversationState && beats.startConversationOverlayBeat(*conversationState, response))
        return {base, false};
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = base.emote; });
    beats.setActiveSpeechBasePlayback(base);
    beats.applyConversationComposite();
    return {base, false};
}

void CompanionSpeechController::stopConversationOverlayBeat()
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    beats.stopConversationOverlayBeat();
    beats.setActiveSpeechBasePlayback(std::nullopt);
}

void CompanionSpeechController::restoreCompanionPoseAfterSpeechIfPossible(
    std::optional<CompanionSpeechSurface> surface,
    const std::optional<CompanionAnimationPlayback>& restorePlayback)
{
    if (!surface)
        return;
    CompanionDesktopFigure* figure = m_figure;
    const bool replyPending = m_parts.chat.desktopConversationPending();
    const bool reminderQueued = m_parts.scene.state().queuedReminder.has_value();
    const bool held = figure && (figure->isDragging() || figure->isAirborne());
    const bool desktopBusy = replyPending || reminderQueued || held;
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    // Applying a playback records its emote as the last one first.
    const auto applyWithEmote = [this](const CompanionAnimationPlayback& playback) {
        m_parts.playback.applyCompanionPlayback(playback, true);
    };

    switch (*surface) {
    case CompanionSpeechSurface::desktopConversation: {
        if (desktopBusy || m_holdsPoseAcrossSpeechCompletion)
            return;
        if (m_autonomyContext && m_autonomyContext->creatorActivitySequenceID())
            return;
        if (const auto activity = activities.currentDesktopPhasedActivityDescriptor();
            activity && activity->phase3)
            return;
        if (activities.currentDesktopBaseIsPhasedActivityWindDown())
            return;
        if (const auto sitLoop = activities.currentDesktopSettledSitLoopAnimationName()) {
            m_parts.playback.applyCompanionPlayback(
                CompanionAnimationPlayback{sitLoop, true, {}, {}, QStringLiteral("rest")}, false);
            return;
        }
        if (figure && figure->activePerchPlatformID())
            return;
        if (figure)
            figure->restoreDesktopIdlePose(false, false);
        return;
    }
    case CompanionSpeechSurface::desktopStagedLine:
        if (!desktopBusy)
            activities.settleDesktopPoseAfterStagedLine();
        return;
    case CompanionSpeechSurface::desktopThought: {
        const int depth = m_autonomy ? m_autonomy->inPlaceActivityMenuToleranceDepth() : 0;
        if (depth > 0 || m_parts.scene.activePlacement() != CompanionPlacement::desktop || desktopBusy)
            return;
        if (restorePlayback)
            applyWithEmote(*restorePlayback);
        else if (figure)
            figure->restoreDesktopIdlePose(false, false);
        return;
    }
    case CompanionSpeechSurface::notchPresence: {
        const bool transition = m_placement && m_placement->placementTransitionActive();
        if (m_parts.scene.activePlacement() != CompanionPlacement::notch || transition || reminderQueued)
            return;
        const NotchPresenceState presence =
            m_autonomy ? m_autonomy->notchPresenceState() : NotchPresenceState::crown;
        applyWithEmote(m_parts.animation.notch()->notchPresencePlayback(presence));
        return;
    }
    }
}

} // namespace plumora
