#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

namespace plumora {

void DesktopInteractionController::updateDesktopCursorAttention(std::optional<QPointF> stagePoint,
                                                                QSizeF stageSize, QSizeF avatarSize)
{
    if (m_cursorAttention)
        m_cursorAttention->updateDesktopCursorAttention(stagePoint, stageSize, avatarSize);
}

} // namespace plumora
