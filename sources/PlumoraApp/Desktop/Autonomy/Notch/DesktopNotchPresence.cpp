#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchRestParts.h"
#include "PlumoraApp/Desktop/Autonomy/SleepZFloatSchedule.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <QPointer>
#include <algorithm>

namespace plumora {

DesktopNotchPresence::DesktopNotchPresence(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_transitionStartedAt(parts.clock.now()),
      m_ambientTask(parts.clock, this, QStringLiteral("notch-presence"))
{
    // The companion's return to the notch restarts a loop that waits for it.
    connect(&m_parts.scene, &CompanionSceneModel::stateChanged, this, [this] {
        if (m_waitsForNotchReturn && m_ambientTask.isRunning() &&
            m_parts.scene.activePlacement() == CompanionPlacement::notch) {
            m_waitsForNotchReturn = false;
            restartNotchPresenceLoop();
        }
    });
}

DesktopNotchPresence::~DesktopNotchPresence() = default;

void DesktopNotchPresence::setNotchPresenceState(NotchPresenceState state)
{
    if (published::assignValue(m_state, state))
        Q_EMIT notchPresenceStateChanged();
}

void DesktopNotchPresence::setNotchInteractionShoulder(NotchShoulder shoulder)
{
    if (published::assignValue(m_shoulder, shoulder))
        Q_EMIT notchInteractionShoulderChanged();
}

void DesktopNotchPresence::restartNotchPresenceTransition()
{
    if (published::assignValue(m_transitionStartedAt, m_parts.clock.now()))
        Q_EMIT notchPresenceTransitionStartedAtChanged();
}

namespace {

constexpr double kNotchAwayTickSeconds = 0.5;
constexpr double kNotchSuspendedTickSeconds = 1.0;
// Away from the notch the loop is woken by the companion's return; this only backs that up.
constexpr double kNotchAwayRecheckSeconds = 30.0;
constexpr double kNotchBeatAfterSittingChance = 0.25;
// A pending greeting comes soon after arrival, but not at once.
constexpr double kNotchGreetingGapFactor = 0.12;
constexpr double kNotchGreetingGapMinimum = 1.1;
constexpr double kNotchGreetingGapMaximum = 2.4;

} // namespace

void DesktopNotchPresence::startNotchPresenceLoop()
{
    CompanionRestController* rest = m_parts.notchRest.rest;
    if (m_parts.notchRest.placement && rest && rest->notchGreetingPending()) {
        rest->setNotchGreetingPending(false);
        m_parts.notchRest.placement->notchAmbient().setNotchGreetingPending(true);
    }
    restartNotchPresenceLoop();
}

void DesktopNotchPresence::restartNotchPresenceLoop()
{
    m_ambientTask.start([this](TaskContext context) { return runNotchPresenceLoop(std::move(context)); });
}

QCoro::Task<> DesktopNotchPresence::runNotchPresenceLoop(TaskContext context)
{
    CompanionNotchActivities* notch = m_parts.notchRest.notch;
    NotchAmbientBeats* beats =
        m_parts.notchRest.placement ? &m_parts.notchRest.placement->notchAmbient() : nullptr;
    if (notch)
        notch->setNotchActivityPhase(NotchActivityPhase::jumpToCouch());
    const auto mustLeaveCouch = [this] {
        return m_parts.scene.activePlacement() != CompanionPlacement::notch ||
               m_parts.scene.state().queuedReminder.has_value() ||
               m_parts.gates.shouldSuspendNotchPresenceLoop();
    };

    while (!context.isCancelled()) {
        if (m_parts.scene.activePlacement() != CompanionPlacement::notch) {
            if (notch)
                notch->resetNotchActivity();
            quietNotchSpeech(false);
            m_waitsForNotchReturn = true;
            co_await context.sleep(seconds(kNotchAwayRecheckSeconds));
            m_waitsForNotchReturn = false;
            continue;
        }
        const bool restQueued = m_parts.scene.state().queuedReminder.has_value();
        if (restQueued || m_parts.gates.shouldSuspendNotchPresenceLoop()) {
            if (notch)
                notch->resetNotchActivity();
            // The loop holds back for the companion's own speech: that speech plays on, only
            // phrases not yet started go stale. A rest silences the notch.
            if (restQueued)
                quietNotchSpeech(false);
            else
                m_parts.chat.invalidateNotchSpeech();
            if (restQueued)
                applyNotchSleepPresence(false);
            else
                setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
            const double tick = restQueued ? nextNotchSleepPresenceRefreshDelay(m_parts.clock.now())
                                           : kNotchSuspendedTickSeconds;
            co_await context.sleep(seconds(tick));
            continue;
        }

        const std::optional<NotchActivityStep> step =
            notch ? notch->advanceNotchActivityStep() : std::nullopt;
        if (step) {
            co_await context.sleep(seconds(step->delaySeconds));
            if (mustLeaveCouch() || !step->isSittingStep)
                continue;
            // The nook's own room keeps the couch calm: only a due greeting interrupts it.
            bool beatAllowed = false;
            const bool nooksOff =
                m_parts.notchRest.settings &&
                m_parts.notchRest.settings->featureFlags().nooks == PlumoraFeatureAvailability::off;
            if (nooksOff)
                beatAllowed = m_parts.random.nextUnit() < kNotchBeatAfterSittingChance;
            if (!beatAllowed && !(beats && beats->notchGreetingPending()))
                continue;
        } else {
            setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
            double gap = beats ? beats->nextNotchQuietGapDuration() : 0;
            if (beats && beats->notchGreetingPending())
                gap = std::clamp(gap * kNotchGreetingGapFactor, kNotchGreetingGapMinimum,
                                 kNotchGreetingGapMaximum);
            co_await context.sleep(seconds(std::max(gap, kNotchAwayTickSeconds)));
            if (mustLeaveCouch())
                continue;
        }
        if (!beats) {
            co_await context.sleep(seconds(kNotchSuspendedTickSeconds));
            continue;
        }
        co_await performNotchAmbientBeat(context);
    }
}

QCoro::Task<> DesktopNotchPresence::performNotchAmbientBeat(TaskContext context)
{
    NotchAmbientBeats& beats = m_parts.notchRest.placement->notchAmbient();
    const NotchAmbientBeat beat = beats.nextNotchAmbientBeat();
    std::uint64_t requestGeneration = 0;
    if (beat.shouldSpeakAloud) {
        m_parts.chat.invalidateNotchSpeech();
        requestGeneration = m_parts.chat.notchSpeechGeneration();
    }
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> requestPackID = pack ? std::optional<QString>(pack->id()) : std::nullopt;

    setNotchPresence(beat.presenceState, beat.message, true, false, std::nullopt, true);
    if (beat.message && m_parts.notchRest.status)
        m_parts.notchRest.status->setStatusMessage(*beat.message);
    if (beat.message && beat.shouldSpeakAloud && m_parts.notchRest.speaker) {
        // Not awaited: the hold runs on, and a later generation makes the phrase stale.
        startTask(m_parts.clock, this, QStringLiteral("notch-phrase"),
                  [speaker = QPointer<CompanionSpeechController>(m_parts.notchRest.speaker),
                   line = *beat.message, requestGeneration, requestPackID](TaskContext) -> QCoro::Task<> {
                      if (speaker)
                          co_await speaker->speakNotchPhraseIfAvailable(line, requestGeneration,
                                                                        requestPackID, true);
                  });
    }
    co_await context.sleep(seconds(beat.holdDuration));

    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        co_return;
    quietNotchSpeech(true);
    const NotchActivityPlan plan = m_parts.notchRest.notch
                                       ? m_parts.notchRest.notch->currentNotchActivityPlan()
                                       : NotchActivityPlan::empty();
    if (plan.sittingLoop && !plan.activities.empty()) {
        // Back to the couch in the same pose; the line has had its hold and goes, or it would
        // stay under the band for the whole couch routine.
        setNotchPresence(m_state, std::nullopt, false, true, std::nullopt, false);
        m_parts.notchRest.notch->setNotchActivityPhase(NotchActivityPhase::sitting());
    } else
        setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
}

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

bool DesktopNotchPresence::currentNotchPackContainsAnimation(const QString& name) const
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
DesktopNotchPresence::notchExitPlayback(NotchPresenceState oldState) const
{
    if (oldState == NotchPresenceState::crown ||
        (m_parts.notchRest.placement && m_parts.notchRest.placement->placementTransition()))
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

CompanionAnimationPlayback DesktopNotchPresence::notchEntryPlayback(CompanionAnimationPlayback presence) const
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

void DesktopNotchPresence::setNotchPresence(NotchPresenceState state, const std::optional<QString>& message,
                                            bool syncPlayback, bool preserveShoulder,
                                            std::optional<NotchShoulder> preferredShoulder,
                                            bool restartTransition)
{
    const NotchPresenceState oldState = m_state;
    NotchPresenceState effective = state;
    std::optional<QString> line = message;
    // Under the notch the companion is in its room: it leans out for nobody and says nothing.
    if (m_parts.notchRest.placement && m_parts.notchRest.placement->shouldRenderActiveNookSurface()) {
        effective = NotchPresenceState::crown;
        line.reset();
    }
    const bool changed = oldState != effective || m_message != line;
    const bool inNotch = m_parts.scene.activePlacement() == CompanionPlacement::notch;
    const bool moving =
        m_parts.notchRest.placement && m_parts.notchRest.placement->placementTransition().has_value();
    NotchAmbientBeats* beats =
        m_parts.notchRest.placement ? &m_parts.notchRest.placement->notchAmbient() : nullptr;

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
    m_message = line;

    // A rest owns the sleeping figure's playback.
    if (!syncPlayback || !inNotch || m_parts.scene.state().queuedReminder ||
        (!changed && m_parts.scene.companionPlayback()) || !m_parts.notchRest.playback)
        return;
    if (oldState != NotchPresenceState::crown && state == NotchPresenceState::crown && !moving) {
        // Without an exit clip the retreat's slide carries the figure back; nothing is applied.
        if (const auto exit = notchExitPlayback(oldState))
            m_parts.notchRest.playback->applyCompanionPlayback(*exit, true);
        return;
    }
    if (!m_parts.notchRest.notch)
        return;
    CompanionAnimationPlayback playback = m_parts.notchRest.notch->notchPresencePlayback(effective);
    if (oldState == NotchPresenceState::crown && state != NotchPresenceState::crown)
        playback = notchEntryPlayback(std::move(playback));
    m_parts.notchRest.playback->applyCompanionPlayback(playback, true);
}

void DesktopNotchPresence::quietNotchSpeech(bool restoreVisualState)
{
    m_parts.chat.invalidateNotchSpeech();
    if (m_parts.speech.activeSpeechSurface() == CompanionSpeechSurface::notchPresence ||
        m_parts.speech.notchIsSpeaking())
        m_parts.speech.stopCompanionSpeechPlayback(restoreVisualState);
}

void DesktopNotchPresence::suspendNotchPresenceIfNeeded()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        return;
    if (m_parts.notchRest.notch)
        m_parts.notchRest.notch->resetNotchActivity();
    quietNotchSpeech(true);
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
}

void DesktopNotchPresence::showNotchPresenceCrown()
{
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, false);
}

void DesktopNotchPresence::applyNotchSleepPresence(bool syncPlayback)
{
    const SleepCommentaryCycleState step = PlumoraSleepPresenceCopy::nextNotchSleepCycle(
        m_message, m_lastSleepCommentary, m_sleepCommentaryVisibleUntil, m_sleepCommentaryNextShowAt,
        m_parts.clock.now(), m_parts.random);
    m_lastSleepCommentary = step.lastMessage;
    m_sleepCommentaryVisibleUntil = step.visibleUntil;
    m_sleepCommentaryNextShowAt = step.nextShowAt;
    setNotchPresence(NotchPresenceState::crown, step.message, syncPlayback, false, std::nullopt, false);
    advanceSleepZFloat(m_sleepZFloatNextAt, true, m_parts.clock, m_parts.random, m_parts.notchRest.floats);
}

void DesktopNotchPresence::clearNotchSleepCommentaryCycle()
{
    m_lastSleepCommentary.reset();
    m_sleepCommentaryVisibleUntil.reset();
    m_sleepCommentaryNextShowAt.reset();
    m_sleepZFloatNextAt.reset();
}

double DesktopNotchPresence::nextNotchSleepPresenceRefreshDelay(const QDateTime& referenceDate) const
{
    if (m_sleepCommentaryVisibleUntil && PlumoraSleepPresenceCopy::isSleepSound(m_message) &&
        *m_sleepCommentaryVisibleUntil > referenceDate)
        return std::clamp(secondsBetween(referenceDate, *m_sleepCommentaryVisibleUntil), 0.25, 0.75);
    if (m_sleepCommentaryNextShowAt && *m_sleepCommentaryNextShowAt > referenceDate)
        return std::clamp(secondsBetween(referenceDate, *m_sleepCommentaryNextShowAt), 1.0, 5.0);
    return 0.25;
}

CompanionNotchPresenceState DesktopNotchPresence::notchPresenceState() const
{
    switch (m_state) {
    case NotchPresenceState::peek:
        return CompanionNotchPresenceState::peek;
    case NotchPresenceState::speaking:
        return CompanionNotchPresenceState::speaking;
    case NotchPresenceState::crown:
        break;
    }
    return CompanionNotchPresenceState::crown;
}

void DesktopNotchPresence::setNotchPresence(CompanionNotchPresenceState state,
                                            const std::optional<QString>& message, bool syncPlayback,
                                            bool preserveShoulder, bool restartTransition)
{
    NotchPresenceState presence = NotchPresenceState::crown;
    if (state == CompanionNotchPresenceState::peek)
        presence = NotchPresenceState::peek;
    else if (state == CompanionNotchPresenceState::speaking)
        presence = NotchPresenceState::speaking;
    setNotchPresence(presence, message, syncPlayback, preserveShoulder, std::nullopt, restartTransition);
}

void DesktopNotchPresence::setNotchPresenceSpeaking(const QString& message)
{
    setNotchPresence(NotchPresenceState::speaking, message, true, false, std::nullopt, true);
}

void DesktopNotchPresence::setNotchPresenceCrown()
{
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
}

bool DesktopNotchPresence::notchIsSpeaking() const
{
    return m_parts.speech.notchIsSpeaking();
}

void DesktopNotchPresence::queueNotchPhrase(const QString& phrase)
{
    m_parts.chat.queueNotchPhraseIfAvailable(phrase);
}

} // namespace plumora
