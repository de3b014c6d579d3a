#include "PlumoraApp/Onboarding/Runs/OnboardingRuns.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruPostAuthContinuation.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingReplayRun.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <chrono>

namespace plumora {

namespace {

// The pack whose script after the sign-in is its own.
const QString doruFamily = QStringLiteral("doru");

} // namespace

OnboardingRuns::OnboardingRuns(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

bool OnboardingRuns::isCurrent(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

bool OnboardingRuns::isSameUser(const QString& userKey) const
{
    return m_parts.userState.stateUserKey() == userKey;
}

bool OnboardingRuns::companionReady(const QString& packID) const
{
    const CompanionSceneModel& scene = m_parts.scene;
    return scene.selectedPack() && scene.selectedPack()->id() == packID &&
           !scene.companionSceneLoadPending() && scene.companionScene() &&
           scene.activePlacement() == CompanionPlacement::desktop && !m_parts.placement.placementTransition();
}

void OnboardingRuns::endWithMessage(const QString& title, const QString& body, const QString& status)
{
    m_parts.session.setPresentation({.phase = PlumoraOnboardingPhase::idle, .title = title, .body = body});
    m_parts.status.setStatusMessage(status);
    m_parts.session.task = {};
}

void OnboardingRuns::prepareDesktop(const CompanionPack& pack)
{
    Q_EMIT menuPanelCloseRequested();
    m_parts.interaction.dismissDesktopActionMenu(false);
    m_parts.companionActivation.dismissCompanionSelector();
    // A recording or a video being saved keeps its overlay; the run goes on either way.
    m_parts.camera.closeDesktopCameraCapture(false);
    DesktopChatModel& chat = m_parts.desktopChat;
    chat.setDesktopChatExpanded(false);
    chat.setDesktopChatDraft(QString());
    chat.setDesktopChatAttachments({});
    m_parts.chatRouter.setDesktopChatTarget(DesktopChatTarget::companion());
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    chat.setDesktopReplyPreviewMessage(std::nullopt);
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.stage.clock().now().addSecs(desktopHoldSeconds));
    m_parts.speech.stopCompanionSpeechPlayback(false);
    const CompanionPack* selected = m_parts.scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        m_parts.packSelection.setSelectedPack(pack, std::nullopt, true);
    if (m_parts.scene.activePlacement() == CompanionPlacement::notch)
        m_parts.placement.togglePlacement();
}

QCoro::Task<OnboardingRuns::CompanionWait> OnboardingRuns::waitForCompanion(TaskContext context,
                                                                            QString packID,
                                                                            QString companionName,
                                                                            std::uint64_t generation)
{
    Clock& clock = context.clock();
    const QDateTime started = clock.now();
    while (true) {
        if (!isCurrent(context, generation))
            co_return CompanionWait::superseded;
        if (companionReady(packID))
            co_return CompanionWait::ready;
        if (started.msecsTo(clock.now()) >= qint64(setupTimeoutSeconds * 1000)) {
            m_parts.session.setHighlightTarget(std::nullopt);
            m_parts.session.suppressVoicePlayback = false;
            endWithMessage(companionName + QStringLiteral(" setup timed out"),
                           QStringLiteral("Try restarting onboarding once the companion is visible."),
                           companionName + QStringLiteral(" onboarding setup timed out"));
            co_return CompanionWait::timedOut;
        }
        co_await context.sleepTolerant(
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(readinessPollSeconds)));
    }
}

QCoro::Task<> OnboardingRuns::runCompanionOnboarding(TaskContext context, PlumoraOnboardingTrigger trigger,
                                                     std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        endWithMessage(QStringLiteral("Onboarding needs sign in"),
                       QStringLiteral("Sign in first, then restart onboarding."),
                       QStringLiteral("Sign in to test onboarding"));
        co_return;
    }
    const CompanionPack* selected = m_parts.scene.selectedPack();
    if (!selected) {
        endWithMessage(QStringLiteral("Companion unavailable"),
                       QStringLiteral("Enable a companion pack before running onboarding."),
                       QStringLiteral("Companion is unavailable for onboarding"));
        co_return;
    }
    const CompanionPack pack = *selected;
    const QString companionName = CompanionOnboardingScript::script(pack).companionName;
    session.setPresentation({.phase = PlumoraOnboardingPhase::preparing,
                             .title = QStringLiteral("Preparing ") + companionName,
                             .body = QStringLiteral("Loading the onboarding run.")});
    session.suppressVoicePlayback = trigger == PlumoraOnboardingTrigger::automationSmoke;
    if (!session.suppressVoicePlayback)
        m_parts.movement.restoreVoiceOutputForOnboardingReplayIfNeeded();
    session.setHighlightTarget(std::nullopt);
    m_parts.status.setStatusMessage(QStringLiteral("Preparing ") + companionName +
                                    QStringLiteral(" onboarding"));
    prepareDesktop(pack);

    auto waiting = waitForCompanion(context, pack.id(), companionName, generation);
    if (co_await waiting != CompanionWait::ready)
        co_return;
    if (pack.id() == doruFamily) {
        auto replayingDoru = m_parts.doru.runDoruOnboardingReplay(context, pack, generation);
        co_await replayingDoru;
        co_return;
    }
    auto replaying = m_parts.replay.runOnboardingV2(context, generation);
    co_await replaying;
}

QCoro::Task<> OnboardingRuns::runPostAuthOnboardingContinuation(TaskContext context, CompanionPack pack,
                                                                QString userKey, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    const QString companionName = CompanionOnboardingScript::script(pack).companionName;
    session.hasUsedRealtimeVoiceHotkey = false;
    session.setPresentation({.phase = PlumoraOnboardingPhase::preparing,
                             .title = QStringLiteral("Preparing ") + companionName,
                             .body = QString()});
    session.suppressVoicePlayback = false;
    m_parts.movement.restoreVoiceOutputForOnboardingReplayIfNeeded();
    session.setHighlightTarget(std::nullopt);
    m_parts.status.setStatusMessage(companionName + QStringLiteral(" is ready to talk"));
    prepareDesktop(pack);
    // The intro before the sign-in has done its part; a later launch does not start from it again.
    session.setPersistedPreAuthCompletedIntroCompanionID(std::nullopt);

    auto waiting = waitForCompanion(context, pack.id(), companionName, generation);
    const CompanionWait waited = co_await waiting;
    if (waited == CompanionWait::timedOut)
        m_parts.wakeWord.scheduleWakeWordSync();
    if (waited != CompanionWait::ready || !isCurrent(context, generation) || !isSameUser(userKey))
        co_return;
    // Whatever the user opened during the wait is closed again.
    DesktopChatModel& chat = m_parts.desktopChat;
    chat.setDesktopChatExpanded(false);
    chat.setDesktopChatDraft(QString());
    chat.setDesktopChatAttachments({});
    chat.setDesktopReplyPreviewMessage(std::nullopt);
    session.preAuthCompletedIntroCompanionID.reset();
    session.preAuthSelectedCompanionID.reset();
    session.seededChatPrompt.reset();
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    if (pack.id() == doruFamily) {
        auto continuing = m_parts.doru.runDoruPostAuthContinuation(context, pack, userKey, generation);
        co_await continuing;
        co_return;
    }
    const QString name = m_parts.speech.companionName();
    const QStringList lines = OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(pack.id(), name);
    auto speaking = m_parts.replay.speakIntroLines(context, lines, name, userKey, generation);
    if (!co_await speaking || !isSameUser(userKey))
        co_return;
    const std::optional<QString> lastLine =
        lines.isEmpty() ? std::nullopt : std::optional<QString>(lines.last());
    auto parking = m_parts.replay.parkOnVoiceHotkeyHint(context, name, lastLine, userKey, generation);
    co_await parking;
}

} // namespace plumora
