#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

namespace plumora {

DesktopInteractionController::DesktopInteractionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    setUpTapHandling();
    refreshRadialFacts();
}

DesktopInteractionController::~DesktopInteractionController() = default;

QString DesktopInteractionController::companionName() const
{
    return m_parts.chat.companionName();
}

void DesktopInteractionController::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopInteractionController::setPresenceMessage(const std::optional<QString>& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopInteractionController::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

} // namespace plumora
