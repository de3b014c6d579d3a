#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora {

DesktopStageModel::DesktopStageModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_overlay(parts.overlay), m_settings(parts.settings),
      m_access(parts.access), m_position(new DesktopCompanionPositionModel(this, this)),
      m_renderPlayback(new DesktopCompanionRenderPlaybackState(this)),
      m_progress(DesktopCompanionPositionModel::initialProgress)
{
}

DesktopStageModel::~DesktopStageModel() = default;

void DesktopStageModel::measureFeetOf(const CompanionSceneModel& scene)
{
    m_feetScene = &scene;
    connect(&scene, &CompanionSceneModel::companionSceneChanged, this,
            &DesktopStageModel::figureFloorChanged);
    connect(&scene, &CompanionSceneModel::selectedPackChanged, this, &DesktopStageModel::figureFloorChanged);
    Q_EMIT figureFloorChanged();
}

double DesktopStageModel::figureFloorOffset(const std::optional<QString>& packID,
                                            const QSizeF& avatarSize) const
{
    // The fixed offsets were set for other art; the scene of the pack on stage knows where its own
    // feet are in a frame of this size.
    if (m_feetScene && packID) {
        const CompanionPack* pack = m_feetScene->selectedPack();
        const auto scene = m_feetScene->companionScene();
        if (scene && pack && pack->id() == *packID && avatarSize.height() > 0)
            return scene->footBaselineMargin(avatarSize);
    }
    return DesktopStageMath::floorVisualOffset(packID);
}

std::optional<QRectF> DesktopStageModel::figureRestingRect(const std::optional<QString>& packID,
                                                           const QSizeF& avatarSize) const
{
    if (!m_feetScene || !packID)
        return std::nullopt;
    const CompanionPack* pack = m_feetScene->selectedPack();
    const auto scene = m_feetScene->companionScene();
    if (!scene || !pack || pack->id() != *packID)
        return std::nullopt;
    return scene->restingContentRect(avatarSize);
}

void DesktopStageModel::setDesktopCompanionProgress(double progress)
{
    m_progress = progress;
    Q_EMIT desktopCompanionProgressChanged();
    Q_EMIT desktopCompanionPlaceChanged();
    m_position->setProgress(progress);
}

void DesktopStageModel::setDesktopCompanionLift(double lift)
{
    m_lift = lift;
    Q_EMIT desktopCompanionLiftChanged();
    Q_EMIT desktopCompanionPlaceChanged();
    m_position->setLift(lift);
}

void DesktopStageModel::setDesktopCompanionPlace(double progress, double lift)
{
    m_progress = progress;
    m_lift = lift;
    Q_EMIT desktopCompanionProgressChanged();
    Q_EMIT desktopCompanionLiftChanged();
    Q_EMIT desktopCompanionPlaceChanged();
    m_position->setPlace(progress, lift);
}

void DesktopStageModel::setDesktopCompanionFacing(DesktopCompanionFacing facing)
{
    m_facing = facing;
    Q_EMIT desktopCompanionFacingChanged();
    m_position->setFacing(facing);
}

void DesktopStageModel::setDesktopCompanionScale(double scale)
{
    if (published::assignValue(m_scale, scale))
        Q_EMIT desktopCompanionScaleChanged();
}

void DesktopStageModel::setDesktopActionMenuVisible(bool visible)
{
    if (published::assignValue(m_actionMenuVisible, visible))
        Q_EMIT desktopActionMenuVisibleChanged();
}

void DesktopStageModel::setDesktopPresenceMessage(const std::optional<QString>& message)
{
    if (published::assignValue(m_presenceMessage, message))
        Q_EMIT desktopPresenceMessageChanged();
}

void DesktopStageModel::setDesktopIsWalking(bool walking)
{
    if (published::assignValue(m_isWalking, walking))
        Q_EMIT desktopIsWalkingChanged();
}

void DesktopStageModel::setDesktopIsTurning(bool turning)
{
    if (published::assignValue(m_isTurning, turning))
        Q_EMIT desktopIsTurningChanged();
}

void DesktopStageModel::setDesktopIsDragging(bool dragging)
{
    if (published::assignValue(m_isDragging, dragging))
        Q_EMIT desktopIsDraggingChanged();
}

void DesktopStageModel::setDesktopIsAirborne(bool airborne)
{
    if (published::assignValue(m_isAirborne, airborne))
        Q_EMIT desktopIsAirborneChanged();
}

void DesktopStageModel::setDesktopWalkablePlatforms(std::vector<WalkablePlatform> platforms)
{
    if (published::assignValue(m_walkablePlatforms, std::move(platforms)))
        Q_EMIT desktopWalkablePlatformsChanged();
}

void DesktopStageModel::setDesktopActiveSnapPreviewPlatformID(const std::optional<QString>& id)
{
    if (published::assignValue(m_snapPreviewPlatformID, id))
        Q_EMIT desktopActiveSnapPreviewPlatformIDChanged();
}

void DesktopStageModel::setDesktopActivePerchPlatformID(const std::optional<QString>& id)
{
    if (published::assignValue(m_perchPlatformID, id))
        Q_EMIT desktopActivePerchPlatformIDChanged();
}

void DesktopStageModel::setDesktopRenderClockPowerSavingEnabled(bool enabled)
{
    if (published::assignValue(m_renderClockPowerSaving, enabled))
        Q_EMIT desktopRenderClockPowerSavingEnabledChanged();
}

double DesktopStageModel::currentDesktopProgress(const QDateTime& at) const
{
    if (!m_segment)
        return m_progress;
    return m_segment->progress(at, &DesktopStageModel::trapezoidalEase);
}

double DesktopStageModel::trapezoidalEase(double fraction)
{
    // Share of the move spent speeding up, and again slowing down.
    constexpr double ramp = 0.15;
    const double peak = 1.0 / (1.0 - ramp);
    if (fraction <= 0)
        return 0;
    if (fraction < ramp)
        return peak * fraction * fraction / (2 * ramp);
    if (fraction <= 1 - ramp)
        return peak * (fraction - ramp / 2);
    if (fraction <= 1) {
        const double rest = 1 - fraction;
        return 1 - peak * rest * rest / (2 * ramp);
    }
    return 1;
}

bool DesktopStageModel::companionFeaturesUnlocked() const
{
    return !m_access || m_access->companionFeaturesUnlocked();
}

void DesktopStageModel::stageDesktopCursorAttentionPose(DesktopCursorAttentionPose pose, const QDateTime& at)
{
    m_attentionStagedPose = pose;
    m_attentionStagedAt = at;
}

void DesktopStageModel::clearCursorAttention()
{
    m_attentionPose.reset();
    m_attentionStagedPose.reset();
    m_attentionStagedAt.reset();
}

} // namespace plumora
