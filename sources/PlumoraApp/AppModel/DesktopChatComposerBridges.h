#pragma once

#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsModel;
class AppStatusModel;
class CompanionChatSessionController;
class CommunityChatStateModel;
class CompanionSceneModel;
class DesktopChatComposerModel;
class DesktopChatModel;
class DesktopChatRouter;
class DesktopCompanionStageState;

// The parts the desktop chat's routing reads and writes; all outlive the bridge.
struct DesktopChatRoutingParts
{
    AccessModel& access;
    AccountModel& account;
    AppSettingsModel& settings;
    AppStatusModel& status;
    DesktopChatModel& chat;
    // The open conversation; null without the chat history's secrets (no send then).
    CompanionChatSessionController* session = nullptr;
};

// The desktop chat router's model, companion and friends sides over the hub's parts, and the
// shell's chat toggle (Alt double tap, the panel's chat button) over the chat model. The
// companion's submit goes to the chat turn once it is handed in; friends have no controller yet,
// so the roster is empty and nothing is sent to a friend.
class DesktopChatRoutingBridge final : public DesktopChatModelPort,
                                       public DesktopChatCompanionPort,
                                       public DesktopChatFriendsPort,
                                       public DesktopChatNookControls
{
public:
    explicit DesktopChatRoutingBridge(const DesktopChatRoutingParts& parts) : m_parts(parts) {}

    // The chat turn that streams the companion's reply; unset: a submit sends nothing.
    void setChatTurn(DesktopChatCompanionPort* turn) { m_turn = turn; }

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

    // Companion
    QString companionName() const override;
    QList<DesktopChatBubble> desktopChatBubbles() const override;
    QString desktopChatDraft() const override;
    bool desktopConversationPending() const override;
    bool realtimeVoiceSessionActive() const override;
    bool isChatSessionSendEnabled() const override;
    QCoro::Task<> submitDesktopChat() override;

    // Friends
    QList<PlumoraMenuFriend> menuFriends() const override { return {}; }
    QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString&) const override { return {}; }
    QString friendChatDraft() const override { return {}; }
    void openFriendChat(const QString&) override {}
    void sendFriendMessage(const QString&, const QString&) override {}

    // The shell's chat toggle
    bool desktopChatExpanded() const override;
    void dismissDesktopActionMenu(bool preservingChatComposer) override;
    void openDesktopChatComposer() override;
    quint64 desktopChatFocusToken() const override;
    void setDesktopChatFocusToken(quint64 token) override;

private:
    DesktopChatRoutingParts m_parts;
    DesktopChatCompanionPort* m_turn = nullptr;
};

// What the composer follows: the chat model and the router keep one current target between them,
// the feature flags say whether attachments are offered, and every state it shows refreshes it.
struct DesktopChatComposerSources
{
    DesktopChatModel& chat;
    DesktopChatRouter& router;
    AppSettingsModel& settings;
    CommunityChatStateModel& community;
    AccessModel& access;
    CompanionSceneModel& scene;
    CompanionChatSessionController* session = nullptr;
    // The stage mounts the composer's layer while the chat is expanded.
    DesktopCompanionStageState& stage;
};
void wireDesktopChatComposer(DesktopChatComposerModel& composer, const DesktopChatComposerSources& sources);

} // namespace plumora
