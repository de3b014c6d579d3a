#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsModel;
class AppStatusModel;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopInteractionController;
class SpeechCaptureSession;

// The parts the desktop chat's routing reads and writes; all outlive the bridge.
struct DesktopChatRoutingParts
{
    AccessModel& access;
    AccountModel& account;
    AppSettingsModel& settings;
    AppStatusModel& status;
    DesktopChatModel& chat;
    // The composer's toggles and the action menu.
    DesktopInteractionController& turn;
    // The chat turn, whose running reply the send button stops.
    DesktopChatTurnController& chatTurn;
    // Speech input: whether it listens and how loud.
    const SpeechCaptureSession& capture;
};

// The desktop chat router's model side over the hub's parts and the composer's interaction
// side; speech input comes from the speech capture.
class DesktopChatRoutingBridge final : public DesktopChatModelPort, public DesktopChatComposerInteraction
{
public:
    explicit DesktopChatRoutingBridge(const DesktopChatRoutingParts& parts) : m_parts(parts) {}

    // Model
    std::optional<QString> userProfileID() const override;
    QString userProfileDisplayName() const override;
    bool companionFeaturesUnlocked() const override;
    void presentRegistrationGate(const QString& message, bool revealMenu,
                                 bool dismissDesktopControls) override;
    bool chatAttachmentsEnabled() const override;
    QList<DesktopChatAttachment> desktopChatAttachments() const override;
    void setDesktopChatAttachments(const QList<DesktopChatAttachment>& attachments) override;
    void setStatusMessage(const QString& message) override;

    // Speech input and the interaction controller
    bool desktopIsListening() const override;
    bool desktopContinuousListening() const override;
    double desktopSpeechInputLevel() const override;
    bool desktopSpeechCapturePaused() const override;
    void toggleDesktopChatComposer() override;
    QCoro::Task<> toggleSpeechInput() override;
    void stopDesktopChatGeneration() override;

private:
    DesktopChatRoutingParts m_parts;
};

} // namespace plumora
