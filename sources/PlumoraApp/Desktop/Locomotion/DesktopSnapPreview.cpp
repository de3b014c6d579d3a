#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/WindowSnapHoverDetector.h"
#include "PlumoraPlatformKit/Logging.h"

#include <cmath>

namespace plumora {

DesktopSnapPreview::DesktopSnapPreview(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene)
{
}

DesktopSnapPreview::~DesktopSnapPreview() = default;

void DesktopSnapPreview::evaluateSpatialSnapPreview(const QPointF& cursorStagePoint,
                                                    const QPointF& gripStageOffset, const QSizeF& stageSize,
                                                    const QSizeF& avatarSize)
{
    const auto& platforms = m_stage.desktopWalkablePlatforms();
    if (!m_stage.desktopIsDragging() || platforms.empty()) {
        m_stage.setDesktopActiveSnapPreviewPlatformID(std::nullopt);
        return;
    }
    const QPointF grip(gripXShare * avatarSize.width(), gripYShare * avatarSize.height());
    std::optional<QString> packID;
    if (const auto* pack = m_scene.selectedPack())
        packID = pack->id();
    const double floorOriginY = DesktopStageMath::standingOriginY(
        stageSize, avatarSize, 0, m_stage.figureFloorOffset(packID, avatarSize));
    const auto current = m_stage.desktopActiveSnapPreviewPlatformID();
    const auto hover = WindowSnapHoverDetector::hoverTarget(
        cursorStagePoint, gripStageOffset, grip, stageSize, avatarSize, platforms, current, floorOriginY);
    const std::optional<QString> next = hover ? std::optional<QString>(hover->platform.id) : std::nullopt;
    if (next == current)
        return;
    m_stage.setDesktopActiveSnapPreviewPlatformID(next);
    if (next)
        qCInfo(lcSpatial).noquote() << "Snap preview ON:" << *next;
    else
        qCInfo(lcSpatial) << "Snap preview OFF";
}

void DesktopSnapPreview::applySnapMagnetismIfNeeded(const QSizeF&, const QSizeF&)
{
    const auto& preview = m_stage.desktopActiveSnapPreviewPlatformID();
    if (!m_stage.desktopIsDragging() || !preview)
        return;
    for (const auto& platform : m_stage.desktopWalkablePlatforms()) {
        if (platform.id != *preview)
            continue;
        const double lift = m_stage.desktopCompanionLift();
        const double distance = std::abs(platform.height - lift);
        if (!(distance < magnetRange))
            return;
        const double strength = magnetStrength * (1 - distance / magnetRange);
        m_stage.setDesktopCompanionLift(lift + (platform.height - lift) * strength);
        return;
    }
}

std::optional<QString> DesktopSnapPreview::takeSnapPreviewForRelease()
{
    auto preview = m_stage.desktopActiveSnapPreviewPlatformID();
    m_stage.setDesktopActiveSnapPreviewPlatformID(std::nullopt);
    return preview;
}

} // namespace plumora
