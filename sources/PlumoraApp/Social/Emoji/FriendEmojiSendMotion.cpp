#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"

#include "PlumoraApp/Social/Emoji/FriendEmojiClipLengths.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionTimes.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/UserState/FriendStateLoaders.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
using SendPhase = PlumoraFriendEmojiSendPhase;
namespace Times = FriendEmojiSendMotionTimes;

DesktopCompanionFacing opposite(DesktopCompanionFacing facing)
{
    return facing == DesktopCompanionFacing::left ? DesktopCompanionFacing::right
                                                  : DesktopCompanionFacing::left;
}
} // namespace

FriendEmojiSendMotion::FriendEmojiSendMotion(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

FriendEmojiSendMotion::~FriendEmojiSendMotion()
{
    m_motionTask.cancel();
}

std::optional<QString> FriendEmojiSendMotion::userKey() const
{
    if (!m_parts.access.isAuthenticated())
        return std::nullopt;
    return resolveV1StateUserKey(m_parts.access.userProfile());
}

void FriendEmojiSendMotion::persistPendingFriendEmojiSendMotions()
{
    const std::optional<QString> key = userKey();
    if (!key)
        return;
    PerUserStore<std::vector<Json>> store(m_parts.defaults, UserStateKeys::pendingFriendEmojiSendMotions);
    auto byUser = store.load();
    if (m_queue.empty()) {
        byUser.erase(*key);
    } else {
        std::vector<Json> records;
        records.reserve(m_queue.size());
        for (const PlumoraFriendEmojiSendRequest& request : m_queue)
            records.push_back(request.toJson());
        byUser[*key] = std::move(records);
    }
    if (byUser.empty())
        store.remove();
    else
        store.write(byUser);
}

void FriendEmojiSendMotion::enqueueFriendEmojiSendMotion(const PlumoraFriendEmojiSendRequest& request)
{
    m_queue.push_back(request);
    persistPendingFriendEmojiSendMotions();
    // A motion held back until later finds its sender measured by then.
    if (const CompanionPack* pack = packWithID(request.senderCompanionID); pack && !liveSceneOf(pack))
        m_parts.clipLengths.prepare(*pack);
    beginNextFriendEmojiSendMotionIfPossible();
}

std::optional<QString> FriendEmojiSendMotion::pendingFriendEmojiSendMotionDeferralReason() const
{
    const OverlayLayerSlots::RootFacts& root = m_parts.overlayRoot.facts();
    const std::pair<bool, const char*> checks[] = {
        {m_active.has_value(), "active"},
        {!root.placementIsDesktop, "notch"},
        {root.placementTransitionPresent, "placement-transition"},
        {!root.overlayShouldBeVisible, "overlay-hidden"},
        {root.screensaverSystemActive, "screensaver"},
        {root.selectorPresented || root.selectorOverlayPromoted, "companion-selector"},
        {root.giftDeliveryPresented, "gift-delivery"},
        {root.cameraCapturePresented, "camera-capture"},
        {root.cameraReviewPresent, "camera-review"},
        {root.cameraRecordingPresent, "camera-recording"},
    };
    for (const auto& [holds, reason] : checks)
        if (holds)
            return QString::fromLatin1(reason);
    return m_parts.windDown.friendChoreographyActivityWindDownReason();
}

void FriendEmojiSendMotion::beginNextFriendEmojiSendMotionIfPossible()
{
    if (m_active || m_queue.empty())
        return;
    if (const auto reason = pendingFriendEmojiSendMotionDeferralReason()) {
        // The wind-down's end tries again; the request stays at the head meanwhile.
        if (*reason == QLatin1String("activity-wind-down"))
            m_parts.windDown.beginFriendChoreographyActivityWindDownIfNeeded();
        return;
    }
    const PlumoraFriendEmojiSendRequest request = m_queue.front();
    m_queue.erase(m_queue.begin());
    persistPendingFriendEmojiSendMotions();
    m_parts.movement.pauseDesktopMovement(false, false, false);
    const PlumoraFriendEmojiSendMotionState state = makeFriendEmojiSendMotionState(request);
    setActive(state);
    m_motionTask.cancel();
    m_motionTask = {};
    m_parts.stage.setDesktopActionMenuVisible(false);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    const std::optional<QDateTime>& hold = m_parts.stage.desktopInteractionHoldUntil();
    if (!hold || *hold < state.interactionHoldUntil)
        m_parts.stage.setDesktopInteractionHoldUntil(state.interactionHoldUntil);
    const quint64 user = m_parts.generation.counter.current();
    m_motionTask =
        startTask(m_parts.clock, this, QStringLiteral("friendEmojiSendMotion"),
                  [this, state, user](TaskContext context) { return runMotion(context, state, user); });
}

const CompanionPack* FriendEmojiSendMotion::packWithID(const QString& packID) const
{
    for (const CompanionPack& pack : m_parts.companionScene.packs())
        if (pack.id() == packID)
            return &pack;
    return nullptr;
}

std::shared_ptr<NativeSpineScene> FriendEmojiSendMotion::liveSceneOf(const CompanionPack* pack) const
{
    const CompanionPack* selected = m_parts.companionScene.selectedPack();
    const bool samePack = (!pack && !selected) || (pack && selected && pack->id() == selected->id());
    return samePack ? m_parts.companionScene.companionScene() : nullptr;
}

PlumoraFriendEmojiSendMotionState
FriendEmojiSendMotion::makeFriendEmojiSendMotionState(const PlumoraFriendEmojiSendRequest& request)
{
    const CompanionPack* pack = packWithID(request.senderCompanionID);
    const std::shared_ptr<NativeSpineScene> liveScene = liveSceneOf(pack);
    const QDateTime now = m_parts.clock.now();
    const double home = m_parts.stage.currentDesktopProgress(now);
    const DesktopCompanionFacing initial = m_parts.stage.desktopCompanionFacing();
    const DesktopCompanionFacing exit = Times::exitFacing(home);
    // The live scene measures the companion shown; another sender is measured from its skeleton
    // once that is parsed (none until then: the fallback times serve).
    const auto clipLength = [&](const std::optional<QString>& clip) -> std::optional<double> {
        if (liveScene)
            return liveScene->duration(clip);
        if (!pack || !m_parts.clipLengths.isMeasured(pack->id()))
            return std::nullopt;
        return clip ? m_parts.clipLengths.clipLength(pack->id(), *clip).value_or(0) : 0.0;
    };

    std::optional<QString> turnClip;
    if (initial != exit && pack && pack->animations()) {
        const auto& turns = pack->animations()->turn;
        if (const auto chosen = weightedChoice(
                turns, [](const auto& variant) { return variant.weight; }, m_parts.random))
            turnClip = chosen->animation;
    }
    const double turn =
        Times::turnDuration(turnClip.has_value(), turnClip ? clipLength(*turnClip) : std::nullopt);

    const QString& emojiID = request.emoji.id;
    const auto departingClip = PlumoraFriendEmojiPackRouting::senderDepartingClipName(pack, emojiID);
    auto variant = Times::travelVariant(pack, departingClip);
    if (!variant)
        variant = PlumoraFriendEmojiPackRouting::preferredTravelVariant(pack);
    const double departure = Times::departureDuration(variant, home);

    const std::optional<NativeSpinePlayback> pickupPlayback =
        PlumoraFriendEmojiPackRouting::senderPickupPlayback(pack, emojiID);
    std::optional<double> longestTrack;
    if (pickupPlayback) {
        for (const NativeSpineTrackPlayback& track : pickupPlayback->tracks) {
            const std::optional<double> length = clipLength(track.animationName);
            if (!length) {
                longestTrack.reset();
                break;
            }
            longestTrack = std::max(longestTrack.value_or(0), *length);
        }
    }
    const double pickup = Times::pickupDuration(longestTrack);

    std::optional<QString> departureClip =
        PlumoraFriendEmojiPackRouting::senderDepartureAnimationName(pack, emojiID);
    if (!departureClip && variant)
        departureClip = variant->second.animation;
    const QDateTime holdUntil =
        now.addMSecs(qint64(std::llround(Times::holdSeconds(turn, pickup, departure) * 1000)));
    return {.id = request.id,
            .request = request,
            .phase = turn > 0 ? SendPhase::turning : SendPhase::pickup,
            .phaseStartedAt = now,
            .initialFacing = initial,
            .exitFacing = exit,
            .homeProgress = home,
            .turnDuration = turn,
            .pickupDuration = pickup,
            .departureDuration = departure,
            .awayDuration = Times::awayDuration,
            .returnDuration = departure,
            .interactionHoldUntil = holdUntil,
            .turnAnimationName = turnClip,
            .departureAnimationName = departureClip,
            .returnAnimationName = variant ? std::optional<QString>(variant->second.animation) : std::nullopt,
            .pickupPlayback = pickupPlayback,
            .companionScene = liveScene,
            .companionPreviewImage = pack ? CompanionPreviewAssetLoader::loadImage(pack) : QImage()};
}

QCoro::Task<> FriendEmojiSendMotion::runMotion(TaskContext context, PlumoraFriendEmojiSendMotionState state,
                                               quint64 user)
{
    QPointer<FriendEmojiSendMotion> alive(this);
    const auto current = [&] {
        return alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user);
    };
    if (state.turnDuration > 0) {
        co_await context.sleep(nonNegativeSeconds(state.turnDuration));
        if (!current())
            co_return;
        // The figure turns at once: its turn clip has played, so the views do not swing it.
        m_parts.settling.withoutAnimation([&] { m_parts.stage.setDesktopCompanionFacing(state.exitFacing); });
        updateActiveFriendEmojiSendMotionPhase(state.id, SendPhase::pickup);
    }
    const std::pair<double, std::optional<SendPhase>> steps[] = {
        {state.pickupDuration, SendPhase::departing},
        {state.departureDuration, SendPhase::away},
        {state.awayDuration, SendPhase::returning},
        {state.returnDuration, std::nullopt},
    };
    for (const auto& [duration, next] : steps) {
        co_await context.sleep(nonNegativeSeconds(duration));
        if (!current())
            co_return;
        if (next)
            updateActiveFriendEmojiSendMotionPhase(state.id, *next);
        else
            completeActiveFriendEmojiSendMotion(state.id);
    }
}

void FriendEmojiSendMotion::setActive(std::optional<PlumoraFriendEmojiSendMotionState> state)
{
    m_active = std::move(state);
    Q_EMIT activeFriendEmojiSendMotionChanged();
}

void FriendEmojiSendMotion::updateActiveFriendEmojiSendMotionPhase(const QUuid& id,
                                                                   PlumoraFriendEmojiSendPhase phase)
{
    if (!m_active || m_active->id != id)
        return;
    PlumoraFriendEmojiSendMotionState changed = *m_active;
    changed.phase = phase;
    changed.phaseStartedAt = m_parts.clock.now();
    setActive(std::move(changed));
}

void FriendEmojiSendMotion::completeActiveFriendEmojiSendMotion(const QUuid& id)
{
    if (!m_active || m_active->id != id)
        return;
    const PlumoraFriendEmojiSendMotionState ended = *m_active;
    m_parts.stage.setDesktopCompanionFacing(opposite(ended.exitFacing));
    // A later hold that something else set stays.
    const std::optional<QDateTime>& hold = m_parts.stage.desktopInteractionHoldUntil();
    if (hold && *hold <= ended.interactionHoldUntil.addMSecs(qint64(Times::holdReleaseMargin * 1000)))
        m_parts.stage.setDesktopInteractionHoldUntil(std::nullopt);
    const std::optional<QDateTime>& response = m_parts.stage.desktopResponseAnimationExpiresAt();
    if (!response || *response <= m_parts.clock.now())
        m_parts.settling.restoreDesktopIdlePose(false, false);
    setActive(std::nullopt);
    m_motionTask.cancel();
    m_motionTask = {};
    beginNextFriendEmojiSendMotionIfPossible();
}

void FriendEmojiSendMotion::reset()
{
    m_motionTask.cancel();
    m_motionTask = {};
    if (m_active)
        setActive(std::nullopt);
    m_queue = PlumoraFriendEmojiSendRequest::decodeQueue(
        loadPendingFriendEmojiSendMotions(m_parts.defaults, userKey()));
}

} // namespace plumora
