#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
constexpr double kHoldMargin = 6.0;
constexpr double kCourierEdgeMargin = 24;
constexpr double kHandoffOverlap = 0.58;
constexpr double kExtraRunInset = 12;
constexpr double kMinimumInsetShare = 0.2;
constexpr double kMinimumRunDistance = 0.06;
// The resting pose's exit without a scene to time it, and the bounds of the wait for it.
constexpr double kWindDownWithoutScene = 0.82;
constexpr double kShortestWindDown = 0.24;
constexpr double kLongestWindDown = 20.0;
} // namespace

FriendGiftReceiverChoreography::FriendGiftReceiverChoreography(const Parts& parts) : m_parts(parts) {}

bool FriendGiftReceiverChoreography::friendGiftReceiverCanChoreograph() const
{
    // Without a laid-out stage (no overlay yet) there is no floor to run along.
    return !m_parts.stageState.stageViewport().isEmpty() &&
           m_parts.companionScene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.placement.placementTransition() && !m_parts.stage.desktopIsDragging() &&
           !m_parts.stage.desktopIsAirborne();
}

DesktopCompanionFacing FriendGiftReceiverChoreography::facingTowardSender(double stageWidth,
                                                                          double receiverCenterX,
                                                                          double avatarWidth,
                                                                          double courierWidth)
{
    const double gap = kHandoffOverlap * (avatarWidth / 2 + courierWidth / 2);
    const double leftEntry = courierWidth / 2 + kCourierEdgeMargin;
    const double rightEntry = std::max(leftEntry, stageWidth - courierWidth / 2 - kCourierEdgeMargin);
    const bool fromLeft = receiverCenterX < stageWidth / 2 ? receiverCenterX - gap >= leftEntry
                                                           : receiverCenterX + gap > rightEntry;
    return fromLeft ? DesktopCompanionFacing::left : DesktopCompanionFacing::right;
}

double FriendGiftReceiverChoreography::runInset(double stageWidth, double avatarWidth, double courierWidth)
{
    return std::max(kMinimumInsetShare * stageWidth,
                    courierWidth / 2 + kCourierEdgeMargin +
                        kHandoffOverlap * (avatarWidth / 2 + courierWidth / 2) + kExtraRunInset);
}

bool FriendGiftReceiverChoreography::runsToward(bool fromLeft, double current, double target)
{
    const bool fartherThanTarget = fromLeft ? current > target : target > current;
    return fartherThanTarget && std::abs(target - current) >= kMinimumRunDistance;
}

DesktopCompanionFacing FriendGiftReceiverChoreography::facingTowardSender(QSizeF courierSize) const
{
    const double width = m_parts.stageState.stageViewport().width();
    const QSizeF avatar = m_parts.stageState.avatarSize();
    return facingTowardSender(width, m_parts.stageState.figureOrigin().x() + avatar.width() / 2,
                              avatar.width(), courierSize.width());
}

void FriendGiftReceiverChoreography::holdAutonomyUntil(const QDateTime& until)
{
    const std::optional<QDateTime>& held = m_parts.stage.desktopInteractionHoldUntil();
    if (!held || *held < until)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
}

DesktopTravelPace FriendGiftReceiverChoreography::greetingPace() const
{
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    if (!pack || !pack->animations())
        return DesktopTravelPace::walk;
    const auto& movement = pack->animations()->movement;
    if (!movement.run.empty())
        return DesktopTravelPace::run;
    return movement.trot.empty() ? DesktopTravelPace::walk : DesktopTravelPace::trot;
}

QCoro::Task<bool> FriendGiftReceiverChoreography::turnTowardSender(TaskContext context, QSizeF courierSize)
{
    const DesktopCompanionFacing wanted = facingTowardSender(courierSize);
    if (m_parts.stage.desktopCompanionFacing() == wanted)
        co_return true;
    const std::uint64_t sequence = m_parts.stage.beginDesktopMotionSequence();
    co_return co_await m_parts.locomotion.turn().performDesktopTurn(context, wanted, sequence);
}

QCoro::Task<> FriendGiftReceiverChoreography::runTowardEntryEdge(TaskContext context, QSizeF courierSize)
{
    const DesktopCompanionFacing toward = facingTowardSender(courierSize);
    const QSizeF stage = m_parts.stageState.stageViewport().size();
    const QSizeF avatar = m_parts.stageState.avatarSize();
    const double inset = runInset(stage.width(), avatar.width(), courierSize.width());
    const bool left = toward == DesktopCompanionFacing::left;
    const double target = DesktopStageMath::progress(left ? inset : stage.width() - inset, stage, avatar);
    const double current = m_parts.stage.currentDesktopProgress(m_parts.clock.now());
    if (!runsToward(left, current, target))
        co_return;
    const DesktopTravelPlan plan = m_parts.planner.desktopTravelPlan(target, greetingPace(), {0.82, 1.22});
    holdAutonomyUntil(m_parts.clock.now().addMSecs(qint64((plan.duration + kHoldMargin) * 1000)));
    co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
}

QCoro::Task<> FriendGiftReceiverChoreography::windDownRestingPose(TaskContext context)
{
    const std::optional<QString> exit =
        m_parts.figure ? m_parts.figure->restingPoseExitAnimationName() : std::nullopt;
    if (!exit)
        co_return;
    const std::shared_ptr<NativeSpineScene> scene = m_parts.companionScene.companionScene();
    const double wait = std::clamp(scene ? scene->duration(exit) : kWindDownWithoutScene, kShortestWindDown,
                                   kLongestWindDown);
    holdAutonomyUntil(m_parts.clock.now().addMSecs(qint64((wait + kHoldMargin) * 1000)));
    m_parts.figure->windDownDesktopPhasedActivity();
    // A cancelled delivery only cuts the wait short.
    co_await context.sleepTolerant(seconds(wait));
}

QSizeF FriendGiftReceiverChoreography::courierSize(const QString& packID) const
{
    const CompanionPack* courier = nullptr;
    for (const CompanionPack& pack : m_parts.companionScene.packs())
        if (pack.id() == packID)
            courier = &pack;
    const std::optional<QString> id = courier ? std::optional(courier->id()) : std::nullopt;
    return CourierFigurePlacement::place(id, m_parts.placement.desktopAvatarSize(courier), QSizeF(),
                                         CourierFigurePlacement::Role::courier, 0, 0, {})
        .figureSize;
}

void FriendGiftReceiverChoreography::settleFriendGiftReceiverOnDock()
{
    if (m_parts.snapPerch)
        m_parts.snapPerch->cancelActiveSnapPerch(SnapPerchExitReason::replaced);
    m_parts.stage.setDesktopCompanionLift(0);
    m_parts.stage.setDesktopIsAirborne(false);
}

QCoro::Task<bool> FriendGiftReceiverChoreography::prepareFriendGiftReceiverForDelivery(TaskContext context,
                                                                                       QString courierPackID)
{
    if (!friendGiftReceiverCanChoreograph())
        co_return true;
    const QSizeF courierSize = this->courierSize(courierPackID);
    if (m_parts.accessibility && m_parts.accessibility->reduceMotion())
        co_return co_await turnTowardSender(context, courierSize);
    co_await windDownRestingPose(context);
    if (!friendGiftReceiverCanChoreograph())
        co_return true;
    co_await runTowardEntryEdge(context, courierSize);
    if (!friendGiftReceiverCanChoreograph())
        co_return true;
    co_await turnTowardSender(context, courierSize);
    holdAutonomyUntil(m_parts.clock.now().addMSecs(qint64(kHoldMargin * 1000)));
    co_return true;
}

} // namespace plumora
