#include "PlumoraApp/Voice/RealtimeVoiceMouth.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <cmath>

namespace plumora {

RealtimeVoiceMouth::RealtimeVoiceMouth(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs))
{
}

void RealtimeVoiceMouth::schedule(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt)
{
    if (!m_needs.conversation.isActive())
        return;
    const CompanionPack* pack = m_needs.scene.selectedPack();
    if (!pack || m_needs.conversation.isPartnerPack(pack->id()) || !pack->manifest().mouth)
        return;
    std::optional<CompanionMouthTimeline> timeline =
        CompanionMouthTimelineBuilder::build(alignment, *pack->manifest().mouth);
    if (!timeline || timeline->cues.empty())
        return;
    // Never cancelled: the conversation ending stops each walk at its next cue.
    startTask(m_needs.clock, this, QStringLiteral("realtime voice mouth cues"),
              [this, cues = std::move(timeline->cues), startsAt](TaskContext context) -> QCoro::Task<> {
                  QCoro::Task<> walking = walk(context, cues, startsAt);
                  co_await std::move(walking);
              });
}

QCoro::Task<> RealtimeVoiceMouth::walk(TaskContext context, std::vector<CompanionMouthCue> cues,
                                       QDateTime startsAt)
{
    for (const CompanionMouthCue& cue : cues) {
        const QDateTime due = startsAt.addMSecs(std::llround(cue.startTimeSeconds * 1000.0));
        if (const QDateTime now = m_needs.clock.now(); due > now)
            co_await context.sleepTolerant(std::chrono::milliseconds(now.msecsTo(due)));
        if (!m_needs.conversation.isActive())
            co_return;
        apply(cue.animationName.value_or(QString()));
    }
}

void RealtimeVoiceMouth::apply(const QString& name)
{
    CompanionConversationBeats& beats = m_needs.beats;
    if (!beats.conversationBeatState()) {
        if (name == m_mouthAnimationName)
            return;
        m_mouthAnimationName = name;
        const CompanionAnimationPlayback shown =
            m_needs.playback.currentCompanionPlaybackSnapshot(QStringLiteral("talk"));
        m_needs.playback.applyCompanionPlayback(
            m_needs.resolution.speechPlayback(shown, name.isEmpty() ? std::nullopt : std::optional(name)),
            true);
        return;
    }
    if (name == m_needs.speechState.activeSpeechMouthAnimationName())
        return;
    m_needs.speechState.setActiveSpeechMouthAnimationName(name);
    const std::optional<CompanionAnimationPlayback> base = beats.activeSpeechBasePlayback();
    if (!base)
        return;
    if (!name.isEmpty()) {
        m_needs.playback.applyCompanionPlayback(m_needs.resolution.speechPlayback(*base, name), false);
        return;
    }
    if (m_needs.scene.state().lastEmote != base->emote)
        m_needs.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = base->emote; });
    m_needs.playback.setCompanionPlayback(base->animationName, base->loops, base->overlayTracks,
                                          base->queuedAnimations, false, 1.0f);
}

void RealtimeVoiceMouth::clear()
{
    if (m_mouthAnimationName.isEmpty())
        return;
    m_mouthAnimationName.clear();
    const CompanionAnimationPlayback shown =
        m_needs.playback.currentCompanionPlaybackSnapshot(QStringLiteral("talk"));
    m_needs.playback.applyCompanionPlayback(m_needs.resolution.speechPlayback(shown, std::nullopt), true);
}

} // namespace plumora
