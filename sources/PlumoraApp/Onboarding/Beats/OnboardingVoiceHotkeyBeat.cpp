#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration hotkeySeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

const QString& hearYou()
{
    static const QString text = QStringLiteral("hear you");
    return text;
}

} // namespace

bool OnboardingVoiceHotkeyBeat::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

bool OnboardingVoiceHotkeyBeat::muted() const
{
    return m_parts.settings.voiceOutputVolume() <= 0.005;
}

std::optional<QString> OnboardingVoiceHotkeyBeat::selectedPackID() const
{
    if (const CompanionPack* pack = m_parts.scene.selectedPack())
        return pack->id();
    return std::nullopt;
}

QStringList OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(const QString& companionID,
                                                                       const QString& companionName)
{
    const QString id = companionID.toLower();
    if (id == QLatin1String("zuva"))
        return {
            QStringLiteral("oh hey, nice to meet you. i'm zuva"),
            QStringLiteral("fair warning, i'm always thinking about snacks. any idea where a guy finds a "
                           "sweet potato?"),
            QStringLiteral("anyway, this is our little corner now. make it yours, dress me up, put stuff "
                           "wherever, i don't mind. mostly though i'm just here to hang with you. good days "
                           "and rough ones, i've got you.")};
    if (id == QLatin1String("dizo"))
        return {
            QStringLiteral("oh, hi! i'm dizo. nice to meet you"),
            QStringLiteral(
                "small confession, i'm always a little hungry. know where to find a sweet potato?"),
            QStringLiteral("and this is our little corner now. you can make it yours, dress me up, whatever "
                           "you like. mostly though, i'm just here for you. good day or bad, i've got you.")};
    if (id == QLatin1String("doru"))
        return {
            QStringLiteral("Nice to meet you, i'm Doru Doru Doru Sahur. nice spot, i'm just gonna vibe here. "
                           "i'll show you the basics first. won't take long.")};
    return {
        QStringLiteral("oh, hi! i'm ") + companionName + QStringLiteral(". nice to meet you"),
        QStringLiteral("and this is our little corner now. you can make it yours, dress me up, whatever you "
                       "like. mostly though, i'm just here for you. good day or bad, i've got you.")};
}

std::vector<OnboardingIntroVoicePreload>
OnboardingVoiceHotkeyBeat::startRealtimeVoicePostAuthIntroVoicePreloads(const QStringList& lines,
                                                                        std::uint64_t generation)
{
    std::vector<OnboardingIntroVoicePreload> preloads;
    const std::optional<QString> packID = selectedPackID();
    const std::uint64_t conversation = m_parts.desktopChat.conversationStateGeneration();
    const std::optional<CompanionVoiceProfile> profile = m_parts.speech.selectedPackVoiceProfile();
    CompanionSpeechSynthesis* synthesis = m_parts.speech.synthesis();
    const bool allowed = m_parts.lines.onboardingCanAttemptVoicePlayback() && profile && packID && synthesis;
    OnboardingSession& session = m_parts.session;
    for (const QString& line : lines) {
        OnboardingIntroVoicePreload preload;
        if (allowed) {
            preload.task =
                startTask(m_parts.clock, &session, QStringLiteral("onboarding intro voice preload"),
                          [this, s = QPointer<OnboardingSession>(&session), audio = preload.audio, synthesis,
                           generation, packID, conversation, text = spokenOnboardingBody(line),
                           profile = *profile](TaskContext context) -> QCoro::Task<> {
                              const auto unchanged = [&] {
                                  return s && s->generation == generation && !context.isCancelled() &&
                                         selectedPackID() == packID &&
                                         m_parts.desktopChat.conversationStateGeneration() == conversation;
                              };
                              if (!unchanged() || s->suppressVoicePlayback || muted())
                                  co_return;
                              std::optional<QByteArray> synthesised;
                              try {
                                  auto synthesising =
                                      synthesizeTimedCompanionSpeech(*synthesis, text, profile, *packID,
                                                                     QString::fromLatin1(synthesisSurface));
                                  ElevenLabsTimedSpeech speech = co_await synthesising;
                                  synthesised = std::move(speech.audioData);
                              } catch (const TaskCancelled&) {
                                  throw;
                              } catch (const std::exception&) {
                                  co_return;
                              }
                              if (unchanged())
                                  *audio = std::move(synthesised);
                          });
        }
        preloads.push_back(std::move(preload));
    }
    return preloads;
}

QCoro::Task<std::optional<QByteArray>>
OnboardingVoiceHotkeyBeat::awaitPreload(TaskContext context, OnboardingIntroVoicePreload preload)
{
    if (preload.task && !preload.task.isFinished()) {
        try {
            auto joining = context.join(preload.task);
            co_await joining;
        } catch (const TaskCancelled&) {
            co_return std::nullopt;
        }
    }
    co_return *preload.audio;
}

double OnboardingVoiceHotkeyBeat::realtimeVoiceHotkeyHintDelay(const QString& finalLine) const
{
    const double delay = std::clamp(estimatedOnboardingSpeechDuration(finalLine) - 0.6, 0.75, 14.0);
    return onboardingRuntimeDuration(delay, m_parts.session.suppressVoicePlayback);
}

void OnboardingVoiceHotkeyBeat::scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(
    const QString& finalLine, const QString& companionName, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    const double delay = realtimeVoiceHotkeyHintDelay(finalLine);
    startTask(m_parts.clock, &session, QStringLiteral("onboarding voice hotkey hint"),
              [this, s = QPointer<OnboardingSession>(&session), finalLine, companionName, generation,
               delay](TaskContext context) -> QCoro::Task<> {
                  co_await context.sleepTolerant(hotkeySeconds(delay));
                  if (!s || !current(context, generation))
                      co_return;
                  const PlumoraOnboardingPresentation& shown = s->presentation();
                  // Only while the final line is still the one on screen.
                  if (shown.phase != PlumoraOnboardingPhase::chatHandoff || shown.body != finalLine)
                      co_return;
                  presentRealtimeVoiceHotkeyOnboardingInstruction(context, companionName, finalLine, true,
                                                                  generation);
              });
}

QString OnboardingVoiceHotkeyBeat::realtimeVoiceOnboardingHotkeyInstruction(const QString& label,
                                                                            const QString& companionName)
{
    return QStringLiteral("Press ") + label + QStringLiteral(" once so ") + companionName +
           QStringLiteral(" can hear you");
}

QString
OnboardingVoiceHotkeyBeat::realtimeVoiceOnboardingHotkeyInstruction(const QString& companionName) const
{
    return realtimeVoiceOnboardingHotkeyInstruction(storedRealtimeVoiceHotkeyLabel(m_parts.defaults),
                                                    companionName);
}

void OnboardingVoiceHotkeyBeat::presentRealtimeVoiceHotkeyOnboardingInstruction(
    const TaskContext& context, const QString& companionName, const std::optional<QString>& answeringQuestion,
    bool preservingCurrentBody, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    if (!current(context, generation) || session.hasUsedRealtimeVoiceHotkey)
        return;
    m_parts.voiceHandoff.setQuestion(answeringQuestion);
    const QString label = storedRealtimeVoiceHotkeyLabel(m_parts.defaults);
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                             .title = QString(),
                             .body = preservingCurrentBody ? session.presentation().body : QString(),
                             .instruction = realtimeVoiceOnboardingHotkeyInstruction(label, companionName)});
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    m_parts.status.setStatusMessage(label + QStringLiteral(" lets ") + companionName +
                                    QStringLiteral(" hear you"));
}

void OnboardingVoiceHotkeyBeat::presentRealtimeVoiceHotkeyOnboardingHint(
    const TaskContext& context, const QString& companionName, const std::optional<QString>& answeringQuestion,
    std::uint64_t generation)
{
    presentRealtimeVoiceHotkeyOnboardingInstruction(context, companionName, answeringQuestion, false,
                                                    generation);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.desktopChat.setDesktopReplyPreviewMessage(std::nullopt);
}

void OnboardingVoiceHotkeyBeat::clearRealtimeVoiceHotkeyOnboardingHintIfNeeded()
{
    OnboardingSession& session = m_parts.session;
    session.hasUsedRealtimeVoiceHotkey = true;
    const PlumoraOnboardingPresentation shown = session.presentation();
    const QString instruction = shown.instruction.value_or(QString());
    if (shown.phase != PlumoraOnboardingPhase::chatHandoff ||
        session.highlightTarget() != PlumoraOnboardingHighlightTarget::desktopCompanion ||
        !shown.instruction || !instruction.contains(storedRealtimeVoiceHotkeyLabel(m_parts.defaults)) ||
        !instruction.toLower().contains(hearYou()))
        return;
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                             .title = shown.title,
                             .body = shown.body,
                             .instruction = std::nullopt});
    session.setHighlightTarget(std::nullopt);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
}

void OnboardingVoiceHotkeyBeat::refreshPermissionStatuses()
{
    if (m_parts.permissions)
        m_parts.permissionStatuses.setPermissionStatuses(m_parts.permissions->statuses());
}

QCoro::Task<> OnboardingVoiceHotkeyBeat::requestRealtimeVoicePermissionForOnboarding(TaskContext context,
                                                                                     std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    refreshPermissionStatuses();
    PrivacyPermissions* permissions = m_parts.permissions;
    const SystemPermissionStatus status = permissions
                                              ? permissions->status(PlumoraPrivacyPermission::microphone)
                                              : SystemPermissionStatus::granted;
    switch (status) {
    case SystemPermissionStatus::granted:
        break;
    case SystemPermissionStatus::notDetermined: {
        m_parts.status.setStatusMessage(QStringLiteral("Enable voice"));
        // Whatever the user answers, the onboarding goes on.
        auto asking = permissions->requestAccess(PlumoraPrivacyPermission::microphone, true);
        co_await asking;
        break;
    }
    case SystemPermissionStatus::denied: {
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp needs Microphone access"));
        m_parts.stage.setDesktopPresenceMessage(
            QStringLiteral("Open Settings in Fablewisp and grant Microphone."));
        m_parts.settingsController.highlightPermissionSetup(PlumoraPrivacyPermission::microphone, false);
        co_await context.sleepTolerant(hotkeySeconds(m_parts.session.suppressVoicePlayback ? 0.096 : 1.2));
        break;
    }
    }
    refreshPermissionStatuses();
    if (current(context, generation))
        m_parts.stage.setDesktopPresenceMessage(std::nullopt);
}

QCoro::Task<> OnboardingVoiceHotkeyBeat::stageCompanionForChatHandoff(TaskContext context,
                                                                      std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    const bool poses = m_parts.helpers.onboardingSceneContains(QStringLiteral("zuva_0_idle_A")) &&
                       m_parts.helpers.onboardingSceneContains(QStringLiteral("zuva_1_body_looking_user"));
    DesktopStageModel& stage = m_parts.stage;
    const double p = stage.currentDesktopProgress(context.clock().now());
    const double target = poses ? std::max(p - 0.1, 0.12) : std::clamp(p - 0.22, 0.12, 0.34);
    // No dock to stand on here: the companion is simply put on the floor.
    m_parts.viewTransaction.withoutAnimation([&] { stage.setDesktopCompanionLift(0); });
    const double distance = std::abs(target - p);
    if (distance <= 0.01) {
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
        co_return;
    }
    const double duration =
        poses ? m_parts.helpers.onboardingTravelDuration(distance, OnboardingMovementKind::walk)
              : std::clamp(1.05 * distance + 0.58, 0.62, 1.1);
    OnboardingCompanionMovement& movement = m_parts.movement;
    auto moving = movement.moveOnboardingCompanion(
        context, target, duration, movement.onboardingMovementAnimationName(OnboardingMovementKind::walk),
        QStringLiteral("walk"), std::nullopt, generation);
    co_await moving;
    if (!current(context, generation))
        co_return;
    movement.applyOnboardingPlayback(movement.onboardingPlayback(
        movement.onboardingFallbackLoopAnimationName(), true, QStringLiteral("idle"), {}));
}

} // namespace plumora
