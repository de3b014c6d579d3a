#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace plumora {

namespace {

constexpr auto kIdle = "idle";
constexpr double kReplayVolume = 0.82;

double secondsBetween(Duration from, Duration to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

const QSet<QString>& OnboardingCompanionMovement::extendedOnboardingCompanionIDs()
{
    static const QSet<QString> ids{QStringLiteral("dizo"), QStringLiteral("zuva")};
    return ids;
}

bool OnboardingCompanionMovement::runIsCurrent(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled() &&
           !m_parts.session.task.isCancelled();
}

bool OnboardingCompanionMovement::sceneHas(const QString& name) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene && scene->containsAnimation(name);
}

void OnboardingCompanionMovement::apply(const CompanionAnimationPlayback& playback)
{
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    m_parts.playback.applyCompanionPlayback(playback, true);
}

std::optional<QString>
OnboardingCompanionMovement::onboardingAnimationName(const std::optional<QString>& name) const
{
    if (!m_parts.scene.companionScene())
        return std::nullopt;
    if (name && sceneHas(*name))
        return name;
    const QString fallback = onboardingFallbackLoopAnimationName();
    return sceneHas(fallback) ? std::optional<QString>(fallback) : std::nullopt;
}

CompanionAnimationPlayback OnboardingCompanionMovement::onboardingPlayback(
    const std::optional<QString>& name, bool loops, const QString& emote,
    const std::vector<NativeSpineQueuedAnimation>& queuedAnimations) const
{
    std::vector<NativeSpineQueuedAnimation> queue;
    std::copy_if(queuedAnimations.begin(), queuedAnimations.end(), std::back_inserter(queue),
                 [this](const NativeSpineQueuedAnimation& queued) { return sceneHas(queued.animationName); });
    return {.animationName = onboardingAnimationName(name),
            .loops = loops,
            .queuedAnimations = std::move(queue),
            .overlayTracks = {},
            .emote = emote};
}

QString OnboardingCompanionMovement::onboardingFallbackLoopAnimationName() const
{
    if (std::optional<QString> name =
            m_parts.playback.randomIdleAnimationName(m_parts.scene.selectedPack(), false))
        return *name;
    if (std::optional<QString> name = m_parts.playback.randomIdleAnimationName(nullptr, false))
        return *name;
    return QString::fromLatin1(kIdle);
}

QString OnboardingCompanionMovement::onboardingTalkAnimationName(int variant) const
{
    QStringList names;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (pack && pack->animations())
        for (const CompanionIdleVariantManifest& idle : pack->animations()->idle)
            if (idle.loops.value_or(true))
                names.append(idle.animation);
    if (names.isEmpty())
        return onboardingFallbackLoopAnimationName();
    return names.at(int(std::abs(qint64(variant)) % names.size()));
}

CompanionAnimationPlayback OnboardingCompanionMovement::onboardingTalkPlayback(const QString& name,
                                                                               const QString& emote) const
{
    return onboardingPlayback(sceneHas(name) ? name : onboardingFallbackLoopAnimationName(), true, emote, {});
}

QString OnboardingCompanionMovement::onboardingMovementAnimationName(OnboardingMovementKind kind) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || !pack->animations())
        return onboardingFallbackLoopAnimationName();
    const CompanionMovementAnimationsManifest& movement = pack->animations()->movement;
    const auto order = kind == OnboardingMovementKind::run
                           ? std::array{&movement.run, &movement.trot, &movement.walk}
                           : std::array{&movement.walk, &movement.trot, &movement.run};
    for (const std::vector<CompanionMovementVariantManifest>* list : order)
        if (!list->empty())
            return list->front().animation;
    return onboardingFallbackLoopAnimationName();
}

QCoro::Task<> OnboardingCompanionMovement::moveOnboardingCompanion(TaskContext context, double to,
                                                                   double duration, QString animationName,
                                                                   QString emote,
                                                                   std::optional<double> settleLeadTime,
                                                                   std::uint64_t generation)
{
    if (!runIsCurrent(context, generation))
        co_return;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    const double start = stage.currentDesktopProgress(clock.now());
    stage.setDesktopCompanionFacing(to >= start ? DesktopCompanionFacing::right
                                                : DesktopCompanionFacing::left);
    // This move places the companion itself: no held response, no flight, no segment to follow.
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopMotionSegment(std::nullopt);
    stage.setDesktopIsWalking(true);

    const CompanionAnimationPlayback walking = onboardingPlayback(animationName, true, emote, {});
    apply(walking);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(duration + 0.4);

    const double effective = onboardingRuntimeDuration(duration, m_parts.session.suppressVoicePlayback);
    const std::optional<double> lead =
        settleLeadTime ? std::optional<double>(std::min(effective, std::max(0.0, *settleLeadTime)))
                       : std::nullopt;
    const Duration began = clock.monotonicNow();
    bool settled = false;
    while (runIsCurrent(context, generation)) {
        const double elapsed = secondsBetween(began, clock.monotonicNow());
        const double t = std::clamp(elapsed / std::max(effective, 0.001), 0.0, 1.0);
        const double eased = t * t * (3 - 2 * t);
        stage.setDesktopCompanionProgress(start + (to - start) * eased);
        if (!settled) {
            if (lead && effective - elapsed <= *lead) {
                apply(onboardingPlayback(onboardingFallbackLoopAnimationName(), true,
                                         QString::fromLatin1(kIdle), {}));
                settled = true;
            } else if (t < 1 && walking.animationName &&
                       m_parts.locomotion.currentDesktopBaseAnimationName() != walking.animationName) {
                // Something else took the figure's base track: walk on.
                apply(walking);
            }
        }
        if (t >= 1)
            break;
        co_await context.sleepTolerant(
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(frameSeconds)));
    }
    stage.setDesktopCompanionProgress(to);
    stage.setDesktopIsWalking(false);
}

void OnboardingCompanionMovement::restoreVoiceOutputForOnboardingReplayIfNeeded()
{
    if (m_parts.settings.voiceOutputVolume() <= CompanionSpeechController::silentVolume)
        m_parts.voiceOutput.setVoiceOutputVolume(kReplayVolume);
    if (!m_parts.settings.voiceResponsesEnabled())
        m_parts.voiceOutput.setVoiceResponsesEnabled(true);
    if (!m_parts.speechPlayer)
        return;
    const auto volume = float(std::clamp(m_parts.settings.voiceOutputVolume(), 0.32, 1.0));
    m_parts.speechPlayer->setOutputVolume(volume);
    if (SpeechClipPlayer* clip = m_parts.speechPlayer->audioPlayer())
        clip->setVolume(volume);
}

} // namespace plumora
