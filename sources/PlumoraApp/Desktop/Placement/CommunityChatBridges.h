#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

class AccountModel;
class CommunityChatController;
class CommunityChatStateModel;
class CompanionAnimationResolution;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class DesktopChatModel;
class DesktopResponseController;
class DesktopStageModel;
class MenuRoutingModel;
class PlacementModel;

// The community chat page's place in the menu panel, and the sign-in gate it sends guests to.
class CommunityChatMenuBridge final : public CommunityChatPage
{
public:
    CommunityChatMenuBridge(MenuRoutingModel& menu, AccountModel& account) : m_menu(menu), m_account(account)
    {
    }

    bool communityChatPresented() const override;
    void setCommunityChatPresented(bool presented) override;
    void hideReleaseNotesAndIntegrations() override;
    void presentRegistrationGate(const QString& message, bool revealMenu,
                                 bool dismissDesktopControls) override;

private:
    MenuRoutingModel& m_menu;
    AccountModel& m_account;
};

// The parts a mention reads the companion's activity from, and says it through.
struct CommunityChatCompanionParts
{
    CompanionSceneModel& scene;
    PlacementModel& placement;
    DesktopChatModel& desktopChat;
    DesktopStageModel& stage;
    CompanionSpeechStateModel& speech;
    // Absent without audio or recognition.
    CompanionSpeechPlaybackController* speechPlayback = nullptr;
    CompanionSpeechRecognizer* recognizer = nullptr;
    DesktopResponseController& responses;
    CompanionAnimationResolution& animations;
};

class CommunityChatCompanionBridge final : public CommunityChatCompanion
{
public:
    explicit CommunityChatCompanionBridge(const CommunityChatCompanionParts& parts) : m_parts(parts) {}

    QString companionName() const override;
    CommunityChatCompanionActivity companionActivity() const override;
    bool companionLivesOnDesktop() const override;
    void presentDesktopMention(const QString& phrase, const QString& status, double holdSeconds) override;

private:
    CommunityChatCompanionParts m_parts;
};

// The sign-in flow's steps on the community chat.
class CommunityChatAccountBridge final : public AccountCommunityChatSteps
{
public:
    CommunityChatAccountBridge(CommunityChatController& controller, CommunityChatStateModel& state)
        : m_controller(controller), m_state(state)
    {
    }

    void dismissCommunityChat(bool clearMessages) override;
    QCoro::Task<> syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile) override;
    bool communityChatPresented() const override;
    void setCommunityChatStatusMessage(const QString& message) override;
    void startCommunityChatMonitoring(bool forceRestart) override;
    void refreshCurrentUserCommunityChatMessages() override;
    void clearSynchronizedCommunityChatProfileSnapshot() override;
    void clearCommunityChatDraft() override;

private:
    CommunityChatController& m_controller;
    CommunityChatStateModel& m_state;
};

// The desktop chat composer's community targets (for its router).
class CommunityChatDesktopChatBridge final : public DesktopChatCommunityPort
{
public:
    CommunityChatDesktopChatBridge(CommunityChatController& controller, CommunityChatStateModel& state)
        : m_controller(controller), m_state(state)
    {
    }

    QList<PlumoraCommunityChatMessage>
    communityChatMessages(PlumoraCommunityChatChannel channel) const override;
    QString communityChatDraft() const override;
    void setCommunityChatDraft(const QString& draft) override;
    bool communityChatSending() const override;
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const override;
    void selectCommunityChatChannel(PlumoraCommunityChatChannel channel) override;
    QCoro::Task<> submitCommunityChatMessage() override;

private:
    CommunityChatController& m_controller;
    CommunityChatStateModel& m_state;
};

} // namespace plumora
