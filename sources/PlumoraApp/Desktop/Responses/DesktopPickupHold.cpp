#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/PickupThrowGlide.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace {

constexpr auto kFallPhaseOne = "picking_up_A_fall_phase1";

// The folder part of a clip name ("pick/fall" gives "pick"); empty without one.
QString clipFolder(const QString& name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QDateTime swingSecondsAfter(const QDateTime& start, double seconds)
{
    return start.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

DesktopPickupHold::DesktopPickupHold(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene), m_playback(parts.playback),
      m_resolution(parts.resolution), m_rest(parts.rest), m_accessibility(parts.accessibility)
{
}

DesktopPickupHold::~DesktopPickupHold() = default;

const CompanionPickupVariantManifest* DesktopPickupHold::firstPickupVariant() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    if (!pack || !pack->animations() || pack->animations()->pickup.empty())
        return nullptr;
    return &pack->animations()->pickup.front();
}

std::optional<DesktopPickupDirectionalClips> DesktopPickupHold::resolvedPickupDirectionalClips() const
{
    const auto* variant = firstPickupVariant();
    const auto scene = m_scene.companionScene();
    if (!variant || !scene || !variant->left || !variant->right)
        return std::nullopt;
    if (!scene->containsAnimation(*variant->left) || !scene->containsAnimation(*variant->right))
        return std::nullopt;
    return DesktopPickupDirectionalClips{*variant->left, *variant->right};
}

std::optional<QString> DesktopPickupHold::resolvedPickupMoveClip() const
{
    const auto* variant = firstPickupVariant();
    const auto scene = m_scene.companionScene();
    if (!variant || !scene || !variant->move || !scene->containsAnimation(*variant->move))
        return std::nullopt;
    return variant->move;
}

void DesktopPickupHold::startPickupHoldAnimation()
{
    m_rest.cancelDesktopSleepTransition();
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("pickup"); });

    ++m_dragEpoch;
    m_direction = DesktopPickupHoldDirection::neutral;
    m_swingEndsAt.reset();
    m_reactionHoldUntil.reset();
    m_directionalClips = resolvedPickupDirectionalClips();
    m_moveClip = resolvedPickupMoveClip();

    if (const auto* variant = firstPickupVariant()) {
        // The lift plays once and the hold loops after it.
        m_playback.setCompanionPlayback(variant->up, false, {}, {{variant->idle, true, 0.0f}}, true, 1.0f);
        return;
    }
    m_playback.setCompanionPlayback(m_playback.randomIdleAnimationName(nullptr, false), true, {}, {}, true,
                                    1.0f);
}

std::optional<DesktopPickupHoldDirection> DesktopPickupHold::wantedSide(double velocityX)
{
    if (velocityX > swingVelocityThreshold)
        return DesktopPickupHoldDirection::right;
    if (velocityX < -swingVelocityThreshold)
        return DesktopPickupHoldDirection::left;
    return std::nullopt;
}

bool DesktopPickupHold::swingsSuppressed() const
{
    if (!m_stage.desktopIsDragging())
        return true;
    return m_reactionHoldUntil && m_stage.clock().now() < *m_reactionHoldUntil;
}

void DesktopPickupHold::updatePickupHoldDirection(double velocityX)
{
    if (swingsSuppressed() || !m_directionalClips || !firstPickupVariant())
        return;
    const auto side = wantedSide(velocityX);
    if (!side)
        return;
    swing(*side,
          *side == DesktopPickupHoldDirection::right ? m_directionalClips->right : m_directionalClips->left);
}

void DesktopPickupHold::updatePickupMoveAnimation(double velocityX)
{
    if (swingsSuppressed() || !m_moveClip || !firstPickupVariant())
        return;
    if (const auto side = wantedSide(velocityX))
        swing(*side, *m_moveClip);
}

void DesktopPickupHold::swing(DesktopPickupHoldDirection side, const QString& clip)
{
    const QDateTime now = m_stage.clock().now();
    if (side == m_direction && m_swingEndsAt && now < *m_swingEndsAt)
        return;
    m_direction = side;
    m_playback.setCompanionPlayback(clip, false, {}, {{firstPickupVariant()->idle, true, 0.0f}}, true, 1.0f);
    const auto scene = m_scene.companionScene();
    m_swingEndsAt = swingSecondsAfter(now, scene ? scene->duration(clip) : swingSecondsWithoutScene);
}

void DesktopPickupHold::endPickupHoldDirection()
{
    m_direction = DesktopPickupHoldDirection::neutral;
    m_directionalClips.reset();
    m_moveClip.reset();
    m_swingEndsAt.reset();
    m_reactionHoldUntil.reset();
}

std::optional<QString> DesktopPickupHold::pickupThrowGlideAnimationName() const
{
    return plumora::pickupThrowGlideAnimationName(m_scene, &m_resolution);
}

std::optional<QString> DesktopPickupHold::pickupThrowLaunchAnimationName() const
{
    using namespace CompanionAnimationNamePrefixes;
    const auto scene = m_scene.companionScene();
    const auto* variant = firstPickupVariant();
    if (variant && scene) {
        const QString candidate = inFolder(clipFolder(variant->fall), QString::fromLatin1(kFallPhaseOne));
        if (scene->containsAnimation(candidate))
            return candidate;
    }
    const CompanionPack* pack = m_scene.selectedPack();
    if (!usesCanonicalSpineSourceLane(pack)) {
        if (auto found = m_resolution.firstAvailableAnimation(
                {QString::fromLatin1(kFallPhaseOne)},
                {animationCategoryPrefixes(AnimationCategory::interactions, pack)}))
            return found;
    }
    if (variant && scene && scene->containsAnimation(variant->fall))
        return variant->fall;
    using Role = CompanionAnimationSemanticRole;
    return m_resolution.semanticAnimationName({{Role::pickupFall}, {Role::jumpAirborne}}, std::nullopt,
                                              CompanionAnimationSemanticRoleSet());
}

void DesktopPickupHold::playHeldSadExpressionIfAvailable()
{
    if (!m_stage.desktopIsDragging())
        return;
    if (m_accessibility && m_accessibility->reduceMotion())
        return;
    const auto sad = m_resolution.packExpressionAnimationName(CompanionPackExpressionKey::sad);
    if (!sad)
        return;
    const auto& current = m_scene.companionPlayback();
    if (!current)
        return;
    const auto base = std::find_if(current->tracks.begin(), current->tracks.end(),
                                   [](const auto& track) { return track.trackIndex == 0; });
    if (base == current->tracks.end() || !base->animationName)
        return;
    const NativeSpineTrackPlayback baseTrack = *base;

    Clock& clock = m_stage.clock();
    m_scene.updateState([&](CompanionRuntimeState& state) {
        state.lastEmote = QStringLiteral("sad");
        state.emotion = CompanionPlaybackRules::emotionFromEmote(QStringLiteral("sad"), clock);
    });
    m_playback.setCompanionPlayback(baseTrack.animationName, baseTrack.loops,
                                    {NativeSpineTrackPlayback{4, sad, true, 1.0f, {}}}, baseTrack.queued,
                                    false, 1.0f);
    const QDateTime holdUntil = clock.now().addMSecs(qint64(heldSadSeconds * 1000));
    m_reactionHoldUntil = holdUntil;
    const std::uint64_t epoch = m_dragEpoch;

    // Not kept: the task checks the drag instead of being cancelled from outside.
    startTask(clock, this, QStringLiteral("held-pickup-sad"),
              [this, holdUntil, epoch](TaskContext context) -> QCoro::Task<> {
                  co_await context.sleepTolerant(seconds(heldSadSeconds));
                  removeHeldSadOverlay(holdUntil, epoch);
              });
}

void DesktopPickupHold::removeHeldSadOverlay(const QDateTime& holdUntil, std::uint64_t dragEpoch)
{
    if (m_dragEpoch != dragEpoch || !m_stage.desktopIsDragging())
        return;
    if (m_reactionHoldUntil && *m_reactionHoldUntil > holdUntil)
        return;
    const auto& current = m_scene.companionPlayback();
    if (!current)
        return;
    for (const auto& track : current->tracks) {
        if (track.trackIndex != 0)
            continue;
        if (track.animationName)
            m_playback.setCompanionPlayback(track.animationName, track.loops, {}, track.queued, false, 1.0f);
        return;
    }
}

} // namespace plumora
