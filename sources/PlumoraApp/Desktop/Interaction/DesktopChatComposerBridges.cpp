#include "PlumoraApp/Desktop/Interaction/DesktopChatComposerBridges.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

std::optional<QString> DesktopChatRoutingBridge::userProfileID() const
{
    return m_parts.access.userProfile().id;
}

QString DesktopChatRoutingBridge::userProfileDisplayName() const
{
    return m_parts.access.userProfile().displayName;
}

bool DesktopChatRoutingBridge::companionFeaturesUnlocked() const
{
    return m_parts.access.companionFeaturesUnlocked();
}

void DesktopChatRoutingBridge::presentRegistrationGate(const QString& message, bool revealMenu,
                                                       bool dismissDesktopControls)
{
    m_parts.account.presentRegistrationGate(std::optional<QString>(message), revealMenu,
                                            dismissDesktopControls);
}

bool DesktopChatRoutingBridge::chatAttachmentsEnabled() const
{
    return m_parts.settings.featureFlags().chatAttachments == PlumoraFeatureAvailability::enabled;
}

QList<DesktopChatAttachment> DesktopChatRoutingBridge::desktopChatAttachments() const
{
    const std::vector<DesktopChatAttachment>& attachments = m_parts.chat.desktopChatAttachments();
    return QList<DesktopChatAttachment>(attachments.begin(), attachments.end());
}

void DesktopChatRoutingBridge::setDesktopChatAttachments(const QList<DesktopChatAttachment>& attachments)
{
    m_parts.chat.setDesktopChatAttachments({attachments.begin(), attachments.end()});
}

void DesktopChatRoutingBridge::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopChatRoutingBridge::toggleDesktopChatComposer()
{
    m_parts.turn.toggleDesktopChatComposer();
}

bool DesktopChatRoutingBridge::desktopIsListening() const
{
    return m_parts.capture.desktopIsListening();
}

bool DesktopChatRoutingBridge::desktopContinuousListening() const
{
    return m_parts.capture.desktopContinuousListening();
}

double DesktopChatRoutingBridge::desktopSpeechInputLevel() const
{
    return m_parts.capture.desktopSpeechInputLevel();
}

bool DesktopChatRoutingBridge::desktopSpeechCapturePaused() const
{
    return m_parts.turn.desktopSpeechCapturePaused();
}

QCoro::Task<> DesktopChatRoutingBridge::toggleSpeechInput()
{
    co_await m_parts.turn.toggleSpeechInput(SpeechCaptureFocusSurface::overlay,
                                            SpeechCapturePresentation::composer);
}

void DesktopChatRoutingBridge::stopDesktopChatGeneration()
{
    m_parts.chatTurn.stopDesktopChatGeneration();
}

} // namespace plumora
