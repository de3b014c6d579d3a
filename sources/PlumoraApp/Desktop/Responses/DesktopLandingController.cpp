#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionLandingChoices.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopFlightRunner.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowClips.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Stage/DesktopResponseTiming.h"

namespace plumora {

namespace {

QDateTime landingSecondsAfter(const QDateTime& start, double secondsLater)
{
    return start.addMSecs(qint64(std::llround(secondsLater * 1000)));
}

constexpr auto kHighFallClip = "picking_up_A_fall_down_high";

} // namespace

DesktopLandingController::DesktopLandingController(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomy(parts.autonomy),
      m_autonomyRequests(parts.autonomyRequests), m_scene(parts.scene), m_chat(parts.chat),
      m_playback(parts.playback), m_responses(parts.responses), m_status(parts.status),
      m_random(parts.random), m_landingChoices(parts.landingChoices),
      m_conversationComposite(parts.conversationComposite), m_settling(parts.settling), m_clips(parts.clips),
      m_flight(parts.flight), m_physicsTask(parts.stage.clock(), this, QStringLiteral("desktop flight"))
{
}

DesktopLandingController::~DesktopLandingController() = default;

void DesktopLandingController::cancelDesktopPhysics()
{
    m_physicsTask.cancel();
    m_stage.setDesktopIsAirborne(false);
    m_settling.settleLiftAfterFlight();
}

void DesktopLandingController::startDesktopPhysics(TaskBody body)
{
    m_physicsTask.start(std::move(body));
}

void DesktopLandingController::launchDesktopThrow(const DesktopThrowRelease& release)
{
    Clock& clock = m_stage.clock();
    const std::uint64_t sequenceID = m_stage.beginDesktopMotionSequence();
    const QDateTime now = clock.now();
    const double startProgress = m_stage.currentDesktopProgress(now);
    const double lift = m_stage.desktopCompanionLift();
    const auto facing = m_stage.desktopCompanionFacing();

    cancelDesktopPhysics();
    m_stage.setDesktopCompanionPlace(startProgress, lift);
    m_stage.setDesktopCompanionFacing(facing);
    m_stage.setDesktopIsAirborne(true);
    m_stage.clearCursorAttention();
    m_stage.setDesktopInteractionHoldUntil(
        landingSecondsAfter(now, DesktopThrowLaunch::interactionHoldSeconds(release.thrown)));

    const std::optional<QString> launchName = m_clips.pickupThrowLaunchAnimationName();
    const std::optional<QString> glideName = m_clips.pickupThrowGlideAnimationName();
    const auto scene = m_scene.companionScene();
    const std::optional<double> launchDuration =
        scene ? std::optional<double>(scene->duration(launchName)) : std::nullopt;

    std::optional<QString> baseName =
        release.thrown ? (launchName ? launchName : glideName) : (glideName ? glideName : launchName);
    if (!baseName)
        baseName = m_landingChoices.runtimeAnimationName(QStringLiteral("jump"));
    // A throw plays its launch once; a drop glides until it lands.
    m_playback.setCompanionPlayback(baseName, !release.thrown, {}, {}, true, 1.0f);

    DesktopFlight flight;
    flight.launch = DesktopThrowLaunch::plan(release, startProgress, lift, launchDuration);
    flight.thrown = release.thrown;
    flight.glideAnimationName = glideName;
    flight.sequenceID = sequenceID;

    m_physicsTask.start([this, flight](TaskContext context) -> QCoro::Task<> {
        const DesktopFlightOutcome outcome = co_await m_flight.flyDesktopFlight(context, flight);
        context.checkCancellation();
        if (!outcome.landed || m_stage.desktopMotionSequenceID() != flight.sequenceID)
            co_return;
        const auto landing = outcome.hardLanding ? DesktopLandingResponseContext::hardImpact
                             : flight.thrown     ? DesktopLandingResponseContext::toss
                                                 : DesktopLandingResponseContext::gentle;
        triggerLandingResponse(landing, true);
        const auto presence = m_stage.desktopPresenceMessage();
        if (landing == DesktopLandingResponseContext::hardImpact && presence &&
            m_autonomy.allowsAmbientSpeech(*presence))
            m_responses.queueDesktopThoughtSpeechIfAvailable(presence, true);
    });
}

void DesktopLandingController::triggerLandingResponse(DesktopLandingResponseContext context,
                                                      bool touchdownAnimationPlayed)
{
    const QDateTime now = m_stage.clock().now();
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    const bool fromNotch = context == DesktopLandingResponseContext::notchDrop;
    if (!fromNotch)
        m_autonomyRequests.setUserHotspotProgress(m_stage.currentDesktopProgress(now));
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_stage.setDesktopPendingFullBodyIdleRecovery(true);
    m_stage.clearCursorAttention();
    m_stage.setDesktopActionMenuVisible(false);

    const auto quietHoldUntil =
        landingSecondsAfter(now, DesktopLandingResponseContexts::quietRecoveryHoldSeconds);
    if (!fromNotch && m_conversationComposite.desktopConversationEngaged()) {
        // A conversation keeps the stage: settle into an idle and let it go on.
        m_settling.restoreDesktopIdlePose(false, true);
        m_conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
        m_stage.setDesktopInteractionHoldUntil(quietHoldUntil);
        return;
    }
    m_chat.setDesktopChatExpanded(false);

    if (context == DesktopLandingResponseContext::hardImpact) {
        reactToHardLanding(touchdownAnimationPlayed);
        return;
    }
    if (DesktopLandingResponseContexts::mayRecoverQuietly(context) &&
        m_random.nextUnit() >= DesktopLandingResponseContexts::quietRecoveryThreshold) {
        m_status.setStatusMessage(QString());
        Clock& clock = m_stage.clock();
        m_scene.updateState([&clock](CompanionRuntimeState& state) {
            state.emotion = CompanionPlaybackRules::emotionFromEmote(QStringLiteral("idle"), clock);
        });
        m_settling.restoreDesktopIdlePose(true, true);
        m_stage.setDesktopInteractionHoldUntil(quietHoldUntil);
        return;
    }
    reactToLanding(context);
}

void DesktopLandingController::setEmote(const QString& emote)
{
    Clock& clock = m_stage.clock();
    m_scene.updateState([&](CompanionRuntimeState& state) {
        state.lastEmote = emote;
        state.emotion = CompanionPlaybackRules::emotionFromEmote(emote, clock);
    });
}

std::optional<QString> DesktopLandingController::landingLine(DesktopLandingResponseContext context)
{
    const QStringList pool = m_autonomy.landingReactionCandidates(context);
    std::optional<QString> line;
    if (!pool.isEmpty())
        line = pool.at(int(m_random.uniformInt(0, pool.size() - 1)));
    return m_autonomy.resolvedLandingCommentary(line);
}

void DesktopLandingController::applyLandingTiming(const CompanionAnimationPlayback& playback,
                                                  double holdSeconds)
{
    const QDateTime now = m_stage.clock().now();
    const auto timing = DesktopResponseTiming::landingReaction(
        m_playback.pickupLandingReactionExpirationDuration(playback, holdSeconds), holdSeconds);
    m_stage.setDesktopInteractionHoldUntil(landingSecondsAfter(now, timing.interactionHoldSeconds));
    m_stage.setDesktopResponseAnimationExpiresAt(landingSecondsAfter(now, timing.responseSeconds));
}

void DesktopLandingController::reactToLanding(DesktopLandingResponseContext context)
{
    const CompanionAnimationPlayback playback = m_landingChoices.landingReactionPlayback(context);
    const auto line = landingLine(context);
    setEmote(playback.emote);
    m_playback.applyCompanionPlayback(playback, true);
    m_stage.setDesktopPresenceMessage(line);
    m_status.setStatusMessage(
        line.value_or(DesktopLandingResponseContexts::statusFallback(context, m_chat.companionName())));
    applyLandingTiming(playback, DesktopLandingResponseContexts::holdSeconds(context));
}

std::optional<QString> DesktopLandingController::highFallClipName() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    const auto scene = m_scene.companionScene();
    if (!pack || !scene || !pack->manifest().animations || pack->manifest().animations->pickup.empty())
        return std::nullopt;
    const QString& fallDown = pack->manifest().animations->pickup.front().fallDown;
    const int slash = fallDown.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : fallDown.left(slash);
    const QString candidate = folder.isEmpty() ? QString::fromLatin1(kHighFallClip)
                                               : folder + QLatin1Char('/') + QLatin1String(kHighFallClip);
    if (!scene->containsAnimation(candidate))
        return std::nullopt;
    return candidate;
}

std::optional<QString> DesktopLandingController::hardLandingAnimationName(bool touchdownAnimationPlayed) const
{
    std::optional<QString> name;
    if (touchdownAnimationPlayed) {
        name = m_landingChoices.fullBodyUpsetAnimationName(true);
    } else {
        name = highFallClipName();
        if (!name)
            name = m_landingChoices.pickupImpactAnimationName();
        if (!name) {
            const CompanionPack* pack = m_scene.selectedPack();
            if (pack && pack->manifest().animations && !pack->manifest().animations->pickup.empty() &&
                !pack->manifest().animations->pickup.front().fallDown.isEmpty())
                name = pack->manifest().animations->pickup.front().fallDown;
        }
        if (!name)
            name = m_landingChoices.fullBodyUpsetAnimationName(true);
    }
    if (!name)
        name = m_landingChoices.fullBodyIdleAnimationName();
    return name;
}

void DesktopLandingController::reactToHardLanding(bool touchdownAnimationPlayed)
{
    const QString emote = m_landingChoices.hardLandingReactionEmote();
    setEmote(emote);
    const CompanionAnimationPlayback playback{
        hardLandingAnimationName(touchdownAnimationPlayed), false, {}, {}, emote};
    if (playback.animationName)
        m_playback.applyCompanionPlayback(playback, true);
    else
        m_playback.setCompanionPlayback(m_playback.randomIdleAnimationName(nullptr, false), true, {}, {},
                                        true, 1.0f);

    const auto line = landingLine(DesktopLandingResponseContext::hardImpact);
    m_stage.setDesktopPresenceMessage(line);
    m_status.setStatusMessage(line.value_or(DesktopLandingResponseContexts::statusFallback(
        DesktopLandingResponseContext::hardImpact, m_chat.companionName())));
    applyLandingTiming(playback, DesktopLandingResponseContexts::hardImpactHoldSeconds);
}

} // namespace plumora
