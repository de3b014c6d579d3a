#include "PlumoraApp/Onboarding/Beats/OnboardingWakeGreeting.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration greetingSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

} // namespace

std::optional<QString> OnboardingWakeGreeting::preAuthWakeGreetingAudioPath(const CompanionPack& pack)
{
    // A fixed name under the pack's own folder: nothing from outside steers the path.
    if (!pack.rootURL().isLocalFile())
        return std::nullopt;
    const QString path = QDir(pack.rootURL().toLocalFile()).filePath(QLatin1String(recordingFile));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

bool OnboardingWakeGreeting::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

OnboardingWakeGreeting::PoseTimes OnboardingWakeGreeting::poseTimes() const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double wakeOffset =
        scene ? std::max(scene->duration(QString::fromLatin1(wakingAnimation)) - 0.18, 0.0) : 1.42;
    const double happy = scene ? scene->duration(QString::fromLatin1(happyAnimation)) : 1.2;
    const double scared = scene ? scene->duration(QString::fromLatin1(scaredAnimation)) : 1.57;
    return {.happy = wakeOffset, .scared = wakeOffset + happy, .handOnChin = wakeOffset + happy + scared};
}

QCoro::Task<> OnboardingWakeGreeting::stagePreAuthWakeGreetingOpening(TaskContext context,
                                                                      std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopIsAirborne(false);
    m_parts.choreography.settleCompanionOntoOnboardingSurface();
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
    co_await context.sleepTolerant(greetingSeconds(m_parts.session.suppressVoicePlayback ? 0.03 : 0.18));
}

void OnboardingWakeGreeting::applyPreAuthWakeGreetingSpeechPlayback(
    const TaskContext& context, const CompanionAnimationPlayback& playback, std::uint64_t generation)
{
    if (!current(context, generation))
        return;
    // The pose is the base the speaking mouth shows over.
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    m_parts.conversation.setActiveSpeechBasePlayback(playback);
    m_parts.conversation.applyConversationComposite();
}

QCoro::Task<bool> OnboardingWakeGreeting::waitDuringPreAuthWakeGreeting(TaskContext context, double seconds,
                                                                        std::uint64_t generation)
{
    Clock& clock = context.clock();
    const Duration deadline =
        clock.monotonicNow() +
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    while (true) {
        if (!current(context, generation))
            co_return false;
        const double left = std::chrono::duration<double>(deadline - clock.monotonicNow()).count();
        if (left <= 0)
            co_return true;
        co_await context.sleepTolerant(greetingSeconds(std::min(left, pollSeconds)));
    }
}

QCoro::Task<> OnboardingWakeGreeting::runPreAuthWakeGreetingSpeechChoreography(TaskContext context,
                                                                               std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    Clock& clock = context.clock();
    const QDateTime opened = m_parts.session.wakeGreetingOpeningStartedAt.value_or(clock.now());
    const PoseTimes times = poseTimes();
    // Each deadline counts from the opening: a late start shortens the wait, a passed one none.
    const auto untilOpeningPlus = [&](double seconds) {
        return double(clock.now().msecsTo(opened.addMSecs(qint64(seconds * 1000)))) / 1000.0;
    };
    auto toHappy = waitDuringPreAuthWakeGreeting(context, untilOpeningPlus(times.happy), generation);
    if (!co_await toHappy)
        co_return;
    applyPreAuthWakeGreetingSpeechPlayback(context,
                                           {.animationName = QString::fromLatin1(happyAnimation),
                                            .loops = false,
                                            .emote = QStringLiteral("happy")},
                                           generation);
    auto toScared = waitDuringPreAuthWakeGreeting(context, untilOpeningPlus(times.scared), generation);
    if (!co_await toScared)
        co_return;
    applyPreAuthWakeGreetingSpeechPlayback(context, m_parts.helpers.preAuthWakeGreetingScaredPlayback(),
                                           generation);
    auto toChin = waitDuringPreAuthWakeGreeting(context, untilOpeningPlus(times.handOnChin), generation);
    if (!co_await toChin)
        co_return;
    applyPreAuthWakeGreetingSpeechPlayback(context, m_parts.helpers.preAuthWakeGreetingHandOnChinPlayback(),
                                           generation);
}

QCoro::Task<> OnboardingWakeGreeting::holdPreAuthWakeGreetingHandOnChin(TaskContext context, double seconds,
                                                                        std::uint64_t generation)
{
    const CompanionAnimationPlayback pose = m_parts.helpers.preAuthWakeGreetingHandOnChinPlayback();
    applyPreAuthWakeGreetingSpeechPlayback(context, pose, generation);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(seconds + 0.3);
    const double hold = onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
    Clock& clock = context.clock();
    const Duration deadline =
        clock.monotonicNow() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(hold));
    while (current(context, generation)) {
        const double left = std::chrono::duration<double>(deadline - clock.monotonicNow()).count();
        if (left <= 0)
            co_return;
        // Anything that took the base over gives it back.
        if (pose.animationName && m_parts.locomotion.currentDesktopBaseAnimationName() != pose.animationName)
            applyPreAuthWakeGreetingSpeechPlayback(context, pose, generation);
        co_await context.sleepTolerant(greetingSeconds(std::min(left, pollSeconds)));
    }
}

} // namespace plumora
