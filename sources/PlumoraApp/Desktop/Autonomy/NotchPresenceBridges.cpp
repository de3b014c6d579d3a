#include "PlumoraApp/Desktop/Autonomy/NotchPresenceBridges.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"

namespace plumora {

namespace {

CompanionAmbientCommentaryKind notchBridgeCommentaryKind(NotchCommentaryKind kind)
{
    switch (kind) {
    case NotchCommentaryKind::notchGreeting:
        return CompanionAmbientCommentaryKind::notchGreeting;
    case NotchCommentaryKind::notchWatch:
        return CompanionAmbientCommentaryKind::notchWatch;
    case NotchCommentaryKind::notchGlance:
        break;
    }
    return CompanionAmbientCommentaryKind::notchGlance;
}

NotchPresenceState notchBridgeState(CompanionNotchPresenceState state)
{
    switch (state) {
    case CompanionNotchPresenceState::peek:
        return NotchPresenceState::peek;
    case CompanionNotchPresenceState::speaking:
        return NotchPresenceState::speaking;
    case CompanionNotchPresenceState::crown:
        break;
    }
    return NotchPresenceState::crown;
}

} // namespace

NotchPresenceState NotchPresenceBridge::notchPresenceState() const
{
    return m_parts.autonomy.notchPresenceState();
}

NotchShoulder NotchPresenceBridge::notchInteractionShoulder() const
{
    return m_parts.autonomy.notchInteractionShoulder();
}

QDateTime NotchPresenceBridge::notchPresenceTransitionStartedAt() const
{
    return m_parts.autonomy.notchPresenceTransitionStartedAt();
}

std::optional<QString> NotchPresenceBridge::notchPresenceMessage() const
{
    return m_parts.autonomy.notchPresenceMessage();
}

void NotchPresenceBridge::setNotchPresence(NotchPresenceState state, bool syncPlayback)
{
    m_parts.autonomy.setNotchPresence(state, std::nullopt, syncPlayback, false, std::nullopt, true);
}

void NotchPresenceBridge::startNotchPresenceLoop()
{
    // A wake from a rest in the notch marks its greeting on the rest; the loop reads the beats'.
    if (m_parts.rest && m_parts.placement && m_parts.rest->notchGreetingPending()) {
        m_parts.rest->setNotchGreetingPending(false);
        m_parts.placement->notchAmbient().setNotchGreetingPending(true);
    }
    m_parts.autonomy.startNotchPresenceLoop();
}

std::optional<QString> NotchPresenceBridge::contextCue(const ContextSnapshot& context) const
{
    return m_parts.context ? m_parts.context->contextCue(context) : std::nullopt;
}

CompanionContextCategory NotchPresenceBridge::currentContextCategory() const
{
    return m_parts.autonomy.currentContextCategory();
}

std::pair<double, double> NotchPresenceBridge::notchQuietGapRange(CompanionTalkativenessLevel level,
                                                                  CompanionContextCategory category) const
{
    const BehaviorSecondsRange range = CompanionAutonomyBehaviorPolicy::notchQuietGapRange(level, category);
    return {range.lower, range.upper};
}

std::optional<QString> NotchPresenceBridge::resolvedAmbientCommentary(const std::optional<QString>& line,
                                                                      NotchCommentaryKind kind)
{
    return m_parts.commentary.resolvedAmbientCommentary(line, notchBridgeCommentaryKind(kind));
}

bool NotchPresenceBridge::shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                                       NotchCommentaryKind kind) const
{
    return m_parts.commentary.shouldSpeakAmbientCommentary(line, notchBridgeCommentaryKind(kind));
}

bool NotchPresenceBridge::canStartAmbientNotchSpeech(const std::optional<QString>& line) const
{
    return m_parts.commentary.canStartAmbientNotchSpeech(line);
}

void NotchPresenceBridge::setNotchPresenceSpeaking(const QString& message)
{
    m_parts.autonomy.setNotchPresence(NotchPresenceState::speaking, message, true, false, std::nullopt, true);
}

void NotchPresenceBridge::setNotchPresenceCrown()
{
    m_parts.autonomy.setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt,
                                      true);
}

bool NotchPresenceBridge::notchIsSpeaking() const
{
    return m_parts.speech.notchIsSpeaking();
}

void NotchPresenceBridge::queueNotchPhrase(const QString& phrase)
{
    m_parts.chat.queueNotchPhraseIfAvailable(phrase);
}

void NotchPresenceBridge::clearNotchSleepCommentaryCycle()
{
    m_parts.autonomy.clearNotchSleepCommentaryCycle();
}

void NotchPresenceBridge::clearDesktopSleepCommentaryCycle()
{
    m_parts.autonomy.clearDesktopSleepCommentaryCycle();
}

void NotchPresenceBridge::cancelScreensaverTasks()
{
    m_parts.autonomy.cancelScreensaverTasks();
}

QCoro::Task<> NotchPresenceBridge::handleScreensaverActivated()
{
    return m_parts.autonomy.handleScreensaverActivated();
}

QCoro::Task<> NotchPresenceBridge::handleScreensaverDeactivated()
{
    return m_parts.autonomy.handleScreensaverDeactivated();
}

CompanionNotchPresenceState CompanionNotchPresenceBridge::notchPresenceState() const
{
    switch (m_autonomy.notchPresenceState()) {
    case NotchPresenceState::peek:
        return CompanionNotchPresenceState::peek;
    case NotchPresenceState::speaking:
        return CompanionNotchPresenceState::speaking;
    case NotchPresenceState::crown:
        break;
    }
    return CompanionNotchPresenceState::crown;
}

void CompanionNotchPresenceBridge::setNotchPresence(CompanionNotchPresenceState state,
                                                    const std::optional<QString>& message, bool syncPlayback,
                                                    bool preserveShoulder, bool restartTransition)
{
    m_autonomy.setNotchPresence(notchBridgeState(state), message, syncPlayback, preserveShoulder,
                                std::nullopt, restartTransition);
}

QCoro::Task<bool> QueuedRestRemindersBridge::maybePerformProactiveCheckIn(TaskContext)
{
    co_return false;
}

QCoro::Task<bool> QueuedRestRemindersBridge::maybePerformStretchReminder(TaskContext)
{
    co_return false;
}

bool QueuedRestRemindersBridge::applyQueuedReminderRestIfNeeded()
{
    return m_rest.applyQueuedReminderRestIfNeeded();
}

void wireNotchPresence(const NotchPresenceWiring& wiring)
{
    // A reminders part, once built, takes the loop's rest hold over with the rest of its port.
    if (!wiring.autonomy.neighbours().reminders)
        wiring.autonomy.neighbours().reminders = &wiring.reminders;
    wiring.autonomy.setNotchRestParts(wiring.parts);
    wiring.placement.setNotchPresence(wiring.bridge);
    wiring.rest.setRestCycles(&wiring.bridge);
    wiring.community.setNotch(wiring.bridge);
    wiring.swap.neighbours().notchPresence = &wiring.companionPresence;
    wiring.removal.neighbours().notchPresence = &wiring.companionPresence;
}

} // namespace plumora
