#include "PlumoraApp/Desktop/Placement/MenuCloseResponseSettling.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

MenuCloseResponseSettling::MenuCloseResponseSettling(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void MenuCloseResponseSettling::settleDesktopResponseAfterSuspendedPoll()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return;
    const std::optional<QDateTime>& expiresAt = m_parts.stage.desktopResponseAnimationExpiresAt();
    if (!expiresAt || *expiresAt <= m_parts.clock.now())
        return;
    if (m_parts.scene.state().queuedReminder)
        return;
    m_parts.settling.restoreDesktopIdlePose(false, false);
}

} // namespace plumora
