#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"

namespace plumora {

void DesktopInteractionController::handleDesktopCompanionTap()
{
    if (m_parts.stage.desktopIsDragging())
        return;
    Q_EMIT desktopCompanionPrimaryTapped();
    handleDesktopPrimaryTap();
}

void DesktopInteractionController::handleDesktopCompanionSecondaryTap()
{
    if (m_parts.stage.desktopIsDragging())
        return;
    Q_EMIT desktopCompanionSecondaryTapped();
    handleDesktopSecondaryTap();
}

void DesktopInteractionController::beginDesktopDrag(const DesktopCompanionDragState& state,
                                                    const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.beginDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::updateDesktopDrag(const DesktopCompanionDragState& state,
                                                     const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.updateDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::endDesktopDrag(const DesktopCompanionDragState& state,
                                                  const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.endDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::cancelDesktopDrag(bool restoringIdlePose)
{
    m_desktopDrag.cancelDesktopDrag(restoringIdlePose);
}

std::optional<QRectF> DesktopInteractionController::desktopFigureNormalizedBounds() const
{
    const NativeSpineCompanionView* view = m_parts.scene.desktopCompanionMaskRenderView();
    if (!view || !view->liveHitMask())
        return std::nullopt;
    return topLeftUnitBounds(view->liveHitMask()->normalizedOccupiedBounds());
}

} // namespace plumora
