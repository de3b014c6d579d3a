#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

constexpr double kNotchAwayTickSeconds = 0.5;
constexpr double kNotchSuspendedTickSeconds = 1.0;
constexpr double kNotchBeatAfterSittingChance = 0.25;
// A pending greeting comes soon after arrival, but not at once.
constexpr double kNotchGreetingGapFactor = 0.12;
constexpr double kNotchGreetingGapMinimum = 1.1;
constexpr double kNotchGreetingGapMaximum = 2.4;

} // namespace

void DesktopAutonomyController::startNotchPresenceLoop()
{
    m_notchAmbientTask.start(
        [this](TaskContext context) { return runNotchPresenceLoop(std::move(context)); });
}

QCoro::Task<> DesktopAutonomyController::runNotchPresenceLoop(TaskContext context)
{
    CompanionNotchActivities* notch = m_notchRest.notch;
    NotchAmbientBeats* beats = m_notchRest.placement ? &m_notchRest.placement->notchAmbient() : nullptr;
    if (notch)
        notch->setNotchActivityPhase(NotchActivityPhase::jumpToCouch());
    const auto mustLeaveCouch = [this] {
        return m_parts.scene.activePlacement() != CompanionPlacement::notch ||
               m_parts.scene.state().queuedReminder.has_value() || shouldSuspendNotchPresenceLoop();
    };

    while (!context.isCancelled()) {
        if (m_parts.scene.activePlacement() != CompanionPlacement::notch) {
            if (notch)
                notch->resetNotchActivity();
            quietNotchSpeech(false);
            co_await context.sleep(seconds(kNotchAwayTickSeconds));
            continue;
        }
        const bool restQueued = m_parts.scene.state().queuedReminder.has_value();
        if (restQueued || shouldSuspendNotchPresenceLoop()) {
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
            const bool nooksOff = m_notchRest.settings && m_notchRest.settings->featureFlags().nooks ==
                                                              PlumoraFeatureAvailability::off;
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

QCoro::Task<> DesktopAutonomyController::performNotchAmbientBeat(TaskContext context)
{
    NotchAmbientBeats& beats = m_notchRest.placement->notchAmbient();
    const NotchAmbientBeat beat = beats.nextNotchAmbientBeat();
    std::uint64_t requestGeneration = 0;
    if (beat.shouldSpeakAloud) {
        m_parts.chat.invalidateNotchSpeech();
        requestGeneration = m_parts.chat.notchSpeechGeneration();
    }
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> requestPackID = pack ? std::optional<QString>(pack->id()) : std::nullopt;

    setNotchPresence(beat.presenceState, beat.message, true, false, std::nullopt, true);
    if (beat.message && m_notchRest.status)
        m_notchRest.status->setStatusMessage(*beat.message);
    if (beat.message && beat.shouldSpeakAloud && m_notchRest.speaker) {
        // Not awaited: the hold runs on, and a later generation makes the phrase stale.
        startTask(m_parts.clock, this, QStringLiteral("notch-phrase"),
                  [speaker = QPointer<CompanionSpeechController>(m_notchRest.speaker), line = *beat.message,
                   requestGeneration, requestPackID](TaskContext) -> QCoro::Task<> {
                      if (speaker)
                          co_await speaker->speakNotchPhraseIfAvailable(line, requestGeneration,
                                                                        requestPackID, true);
                  });
    }
    co_await context.sleep(seconds(beat.holdDuration));

    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        co_return;
    quietNotchSpeech(true);
    const NotchActivityPlan plan =
        m_notchRest.notch ? m_notchRest.notch->currentNotchActivityPlan() : NotchActivityPlan::empty();
    if (plan.sittingLoop && !plan.activities.empty())
        m_notchRest.notch->setNotchActivityPhase(NotchActivityPhase::sitting());
    else
        setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
}

} // namespace plumora
