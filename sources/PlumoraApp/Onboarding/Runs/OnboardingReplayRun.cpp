#include "PlumoraApp/Onboarding/Runs/OnboardingReplayRun.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingNarratorArrival.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingPostAuthIntro.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingRuns.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration replaySeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

constexpr double replayStartLift = 620;

} // namespace

bool OnboardingReplayRun::isCurrent(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

bool OnboardingReplayRun::isCurrentFor(const TaskContext& context, const std::optional<QString>& forUser,
                                       std::uint64_t generation) const
{
    return isCurrent(context, generation) && (!forUser || m_parts.userState.stateUserKey() == forUser);
}

bool OnboardingReplayRun::sceneHasIntroPoses() const
{
    return m_parts.helpers.onboardingSceneContains(QStringLiteral("zuva_0_idle_A")) &&
           m_parts.helpers.onboardingSceneContains(QStringLiteral("zuva_1_body_looking_user"));
}

QCoro::Task<bool> OnboardingReplayRun::presentIntroLinesOneByOne(
    TaskContext context, QStringList lines, std::vector<OnboardingIntroVoicePreload> preloads,
    QString companionName, std::optional<QString> forUser, std::uint64_t generation)
{
    OnboardingCompanionMovement& movement = m_parts.movement;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        std::optional<QByteArray> preload;
        if (std::size_t(i) < preloads.size()) {
            auto awaiting = OnboardingVoiceHotkeyBeat::awaitPreload(context, preloads[std::size_t(i)]);
            preload = co_await awaiting;
        }
        const QString line = lines[i];
        if (i == lines.size() - 1)
            m_parts.hotkey.scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(line, companionName,
                                                                               generation);
        OnboardingLine shown;
        shown.phase = PlumoraOnboardingPhase::chatHandoff;
        shown.title = companionName;
        shown.body = line;
        shown.highlight = PlumoraOnboardingHighlightTarget::desktopCompanion;
        shown.playback = movement.onboardingTalkPlayback(movement.onboardingTalkAnimationName(int(i) + 1),
                                                         QStringLiteral("talk"));
        shown.minimumDuration = estimatedOnboardingSpeechDuration(line);
        shown.preloadedVoiceAudioData = preload;
        shown.postLinePause = 0.12;
        shown.generation = generation;
        auto presenting = m_parts.lines.presentOnboardingLine(context, shown);
        if (!co_await presenting || !isCurrentFor(context, forUser, generation))
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> OnboardingReplayRun::speakIntroLines(TaskContext context, QStringList lines,
                                                       QString companionName, std::optional<QString> forUser,
                                                       std::uint64_t generation)
{
    // Every line's voice is asked for at once; each line waits only for its own.
    std::vector<OnboardingIntroVoicePreload> preloads =
        m_parts.hotkey.startRealtimeVoicePostAuthIntroVoicePreloads(lines, generation);
    if (sceneHasIntroPoses()) {
        auto performing = m_parts.postAuthIntro.runPostAuthIntroChoreography(
            context, lines, std::move(preloads), companionName, generation);
        co_return co_await performing;
    }
    if (forUser) {
        auto staging = m_parts.hotkey.stageCompanionForChatHandoff(context, generation);
        co_await staging;
        if (!isCurrentFor(context, forUser, generation))
            co_return false;
    }
    auto presenting =
        presentIntroLinesOneByOne(context, lines, std::move(preloads), companionName, forUser, generation);
    co_return co_await presenting;
}

QCoro::Task<bool> OnboardingReplayRun::parkOnVoiceHotkeyHint(TaskContext context, QString companionName,
                                                             std::optional<QString> lastLine,
                                                             std::optional<QString> forUser,
                                                             std::uint64_t generation)
{
    auto asking = m_parts.hotkey.requestRealtimeVoicePermissionForOnboarding(context, generation);
    co_await asking;
    if (!isCurrentFor(context, forUser, generation))
        co_return false;
    m_parts.hotkey.presentRealtimeVoiceHotkeyOnboardingHint(context, companionName, lastLine, generation);
    OnboardingSession& session = m_parts.session;
    session.suppressVoicePlayback = false;
    // No run is left: the onboarding is parked until the user first talks.
    session.task = {};
    m_parts.wakeWord.scheduleWakeWordSync();
    co_return true;
}

QCoro::Task<bool> OnboardingReplayRun::runOnboardingV2(TaskContext context, std::uint64_t generation)
{
    if (!isCurrent(context, generation))
        co_return false;
    OnboardingSession& session = m_parts.session;
    DesktopStageModel& stage = m_parts.stage;
    m_parts.viewTransaction.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(0.15);
        stage.setDesktopCompanionLift(replayStartLift);
        stage.setDesktopIsAirborne(true);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    });
    session.setCloudPerchLift(replayStartLift);
    m_parts.helpers.fadeExtendedOnboardingCloudsIn(1.45);
    session.setCloudsParted(false);
    session.setArrivalCompanionVisible(false);
    session.setHighlightTarget(std::nullopt);
    stage.setDesktopInteractionHoldUntil(context.clock().now().addSecs(OnboardingRuns::desktopHoldSeconds));

    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (pack && OnboardingCompanionMovement::extendedOnboardingCompanionIDs().contains(pack->id())) {
        m_parts.movement.applyOnboardingPlayback(m_parts.movement.onboardingPlayback(
            QStringLiteral("zuva_onboarding_sitting_asleep"), true, QStringLiteral("sleep"), {}));
        const QString name = CompanionOnboardingScript::nameForPack(pack->id(), pack->displayName());
        const CompanionExtendedOnboardingCopy copy =
            extendedOnboardingCopy(pack->id(), name, pack->rootURL());
        auto arrival = m_parts.narrator.playExtendedNarratorArrival(context, copy, copy.narratorLines,
                                                                    PlumoraOnboardingPhase::extendedArrival,
                                                                    std::nullopt, true, true, generation);
        if (!co_await arrival)
            co_return false;
    } else {
        co_await context.sleepTolerant(replaySeconds(session.suppressVoicePlayback ? 0.096 : 1.2));
        if (!isCurrent(context, generation))
            co_return false;
    }

    m_parts.viewTransaction.withoutAnimation([&] {
        session.setCloudsVisible(false);
        session.setCloudOpacity(0);
    });
    session.setCloudsParted(false);
    session.setArrivalCompanionVisible(true);
    stage.setDesktopIsAirborne(false);
    m_parts.choreography.settleCompanionOntoOnboardingSurface();

    pack = m_parts.scene.selectedPack();
    const QString companionName = m_parts.speech.companionName();
    const QStringList lines = OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(
        pack ? pack->id() : QString(), companionName);
    auto speaking = speakIntroLines(context, lines, companionName, std::nullopt, generation);
    if (!co_await speaking)
        co_return false;
    const std::optional<QString> lastLine =
        lines.isEmpty() ? std::nullopt : std::optional<QString>(lines.last());
    auto parking = parkOnVoiceHotkeyHint(context, companionName, lastLine, std::nullopt, generation);
    co_return co_await parking;
}

} // namespace plumora
