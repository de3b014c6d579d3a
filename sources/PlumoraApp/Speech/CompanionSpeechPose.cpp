#include "PlumoraApp/Speech/CompanionSpeechPose.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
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

CompanionSpeechPose::CompanionSpeechPose(Parts parts) : m_parts(parts) {}

CompanionDesktopFigure* CompanionSpeechPose::joinedFigure() const
{
    return m_parts.animation.neighbours().figure.ifJoined();
}

CompanionSpeechPose::SpeechPose CompanionSpeechPose::beginDesktopConversationSpeechPose(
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

void CompanionSpeechPose::stopConversationOverlayBeat()
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    beats.stopConversationOverlayBeat();
    beats.setActiveSpeechBasePlayback(std::nullopt);
}

void CompanionSpeechPose::restoreCompanionPoseAfterSpeechIfPossible(
    std::optional<CompanionSpeechSurface> surface,
    const std::optional<CompanionAnimationPlayback>& restorePlayback)
{
    if (!surface)
        return;
    CompanionDesktopFigure* figure = joinedFigure();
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
        if (m_parts.autonomy.creatorActivitySequenceID())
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
        const int depth = m_parts.autonomy.inPlaceActivityMenuToleranceDepth();
        if (depth > 0 || m_parts.scene.activePlacement() != CompanionPlacement::desktop || desktopBusy)
            return;
        if (restorePlayback)
            applyWithEmote(*restorePlayback);
        else if (figure)
            figure->restoreDesktopIdlePose(false, false);
        return;
    }
    case CompanionSpeechSurface::notchPresence: {
        const bool transition = m_parts.placement.placementTransitionActive();
        if (m_parts.scene.activePlacement() != CompanionPlacement::notch || transition || reminderQueued)
            return;
        const NotchPresenceState presence = m_parts.autonomy.notchPresenceState();
        applyWithEmote(m_parts.animation.notch()->notchPresencePlayback(presence));
        return;
    }
    }
}

void CompanionSpeechPose::applyDesktopThoughtPose(const QString& text,
                                                  const CompanionAnimationPlayback& snapshot)
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const bool hasConversationOverlays =
        pack && pack->animations() && pack->animations()->conversationOverlays;
    if (!beats.conversationBaseIsExternallyOwned() && hasConversationOverlays) {
        CompanionDesktopFigure* figure = joinedFigure();
        const bool still = figure && !figure->isDragging() && !figure->isAirborne() && !figure->isWalking() &&
                           !figure->hasMotionSegment();
        if (beats.conversationBaseMode() == ConversationBaseMode::live && still &&
            !beats.conversationLiveBaseIsSeated()) {
            const auto activity = activities.currentDesktopPhasedActivityDescriptor();
            const bool closingPhase = activity && activity->phase3;
            if (!closingPhase && !activities.currentDesktopBaseIsPhasedActivityWindDown())
                figure->restoreDesktopIdlePose(false, false);
        }
        const auto state = CompanionConversationStates::conversationTalkingState(QString(), text);
        if (beats.startConversationOverlayBeat(state, text)) {
            // The beat owns the pose and its end.
            m_parts.state.setActiveSpeechRestorePlayback(std::nullopt);
            return;
        }
    }
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.speechPlayback(snapshot, std::nullopt), true);
}

} // namespace plumora
