#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"

namespace plumora {

namespace {

// Tried in this order, not by where they stand in the name: "_phase2_" must win over a
// "_phase1" that comes earlier.
constexpr const char16_t* kNotchPhaseMarkers[] = {u"_phase2_", u"_phase2", u"_phase1", u"_phase3"};
const QString kNotchEntrySuffix = QStringLiteral("_phase1");
const QString kNotchExitSuffix = QStringLiteral("_phase3");
const QString kNotchIdleEmote = QStringLiteral("notch-idle");

// The clip name up to its first phase marker, none when it carries no marker.
std::optional<QString> notchPhasePrefix(const QString& name)
{
    for (const char16_t* marker : kNotchPhaseMarkers) {
        const qsizetype at = name.indexOf(QStringView(marker));
        if (at >= 0)
            return name.left(at);
    }
    return std::nullopt;
}

} // namespace

bool DesktopAutonomyController::currentNotchPackContainsAnimation(const QString& name) const
{
    if (const auto scene = m_parts.scene.companionScene(); scene && scene->containsAnimation(name))
        return true;
    const auto& catalog = m_parts.scene.companionAnimationSemantics();
    if (!catalog)
        return false;
    for (const auto& entry : catalog->entries)
        if (entry.animationName == name)
            return true;
    return catalog->unmappedAnimationNames.contains(name);
}

std::optional<CompanionAnimationPlayback>
DesktopAutonomyController::notchExitPlayback(NotchPresenceState oldState) const
{
    if (oldState == NotchPresenceState::crown ||
        (m_notchRest.placement && m_notchRest.placement->placementTransition()))
        return std::nullopt;
    const auto& current = m_parts.scene.companionPlayback();
    if (!current)
        return std::nullopt;
    for (const NativeSpineTrackPlayback& track : current->tracks) {
        if (track.trackIndex != 0)
            continue;
        if (!track.animationName)
            return std::nullopt;
        const auto prefix = notchPhasePrefix(*track.animationName);
        if (!prefix)
            return std::nullopt;
        const QString exit = *prefix + kNotchExitSuffix;
        if (!currentNotchPackContainsAnimation(exit))
            return std::nullopt;
        return CompanionAnimationPlayback{exit, false, {}, {}, kNotchIdleEmote};
    }
    return std::nullopt;
}

CompanionAnimationPlayback
DesktopAutonomyController::notchEntryPlayback(CompanionAnimationPlayback presence) const
{
    if (!presence.animationName)
        return presence;
    const auto prefix = notchPhasePrefix(*presence.animationName);
    if (!prefix)
        return presence;
    const QString entry = *prefix + kNotchEntrySuffix;
    if (!currentNotchPackContainsAnimation(entry))
        return presence;
    return CompanionAnimationPlayback{
        entry, false, {{*presence.animationName, true, 0.0f}}, {}, presence.emote};
}

void DesktopAutonomyController::setNotchPresence(NotchPresenceState state,
                                                 const std::optional<QString>& message, bool syncPlayback,
                                                 bool preserveShoulder,
                                                 std::optional<NotchShoulder> preferredShoulder,
                                                 bool restartTransition)
{
    const NotchPresenceState oldState = m_notchPresence;
    NotchPresenceState effective = state;
    std::optional<QString> line = message;
    // The nook under the notch leaves no room for a lean-out or a line.
    if (m_notchRest.notchSurface && m_notchRest.notchSurface->shouldRenderActiveNookSurface() &&
        state != NotchPresenceState::crown) {
        effective = NotchPresenceState::crown;
        line.reset();
    }
    const bool changed = oldState != effective || m_notchPresenceMessage != line;
    const bool inNotch = m_parts.scene.activePlacement() == CompanionPlacement::notch;
    const bool moving = m_notchRest.placement && m_notchRest.placement->placementTransition().has_value();
    NotchAmbientBeats* beats = m_notchRest.placement ? &m_notchRest.placement->notchAmbient() : nullptr;

    if (effective == NotchPresenceState::crown) {
        if (changed && oldState != NotchPresenceState::crown && inNotch && !moving && beats)
            beats->beginNotchAmbientRetreat(oldState, syncPlayback);
    } else {
        if (beats)
            beats->clearNotchAmbientRetreatState();
        if (oldState == NotchPresenceState::crown) {
            if (preferredShoulder)
                setNotchInteractionShoulder(*preferredShoulder);
            else if (!preserveShoulder)
                setNotchInteractionShoulder(m_parts.random.nextUnit() < 0.5 ? NotchShoulder::left
                                                                            : NotchShoulder::right);
            if (restartTransition)
                restartNotchPresenceTransition();
        }
    }
    setNotchPresenceState(effective);
    m_notchPresenceMessage = line;
    if (effective == NotchPresenceState::crown || !line)
        if (CompanionSpeechControl* speech = m_parts.stage.neighbours().speech)
            speech->clearNotchConversationBubbles();

    // A rest owns the sleeping figure's playback.
    if (!syncPlayback || !inNotch || m_parts.scene.state().queuedReminder ||
        (!changed && m_parts.scene.companionPlayback()) || !m_notchRest.playback)
        return;
    if (oldState != NotchPresenceState::crown && state == NotchPresenceState::crown && !moving) {
        // Without an exit clip the retreat's slide carries the figure back; nothing is applied.
        if (const auto exit = notchExitPlayback(oldState))
            m_notchRest.playback->applyCompanionPlayback(*exit, true);
        return;
    }
    if (!m_notchRest.notch)
        return;
    CompanionAnimationPlayback playback = m_notchRest.notch->notchPresencePlayback(effective);
    if (oldState == NotchPresenceState::crown && state != NotchPresenceState::crown)
        playback = notchEntryPlayback(std::move(playback));
    m_notchRest.playback->applyCompanionPlayback(playback, true);
}

void DesktopAutonomyController::quietNotchSpeech(bool restoreVisualState)
{
    m_parts.chat.invalidateNotchSpeech();
    if (m_parts.speech.activeSpeechSurface() == CompanionSpeechSurface::notchPresence ||
        m_parts.speech.notchIsSpeaking())
        m_parts.speech.stopCompanionSpeechPlayback(restoreVisualState);
}

void DesktopAutonomyController::suspendNotchPresenceIfNeeded()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        return;
    if (m_notchRest.notch)
        m_notchRest.notch->resetNotchActivity();
    quietNotchSpeech(true);
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
}

void DesktopAutonomyController::showNotchPresenceCrown()
{
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, false);
}

} // namespace plumora
